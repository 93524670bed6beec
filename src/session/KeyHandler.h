// The main window's keyboard: it sees every key before the window's
// controls do and turns the navigation keys into scrolling, edge steps,
// zoom steps and one-pixel moves of the mouse. The keys of the numeric
// keypad are told apart from the dedicated arrow and page keys (Qt marks
// them with the keypad modifier), with Num Lock on or off alike.
#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

namespace krvvu {

class ViewNavigator;

// The keys the handler tells apart.
enum class NavKey {
    Other,
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    NumpadAdd,
    NumpadSubtract,
    NumpadDecimal,
    Left,
    Up,
    Right,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Escape,
    Tab,
    Z,
    F7,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F8,
    F9,
};

// A Qt key with its modifiers as the handler sees it.
NavKey ClassifyKey(int qtKey, Qt::KeyboardModifiers modifiers);

// What the keys act on besides the navigator.
class KeyHost {
public:
    virtual ~KeyHost() = default;
    // The mouse in plan-image client pixels.
    virtual QPoint MousePoint() const = 0;
    virtual bool MouseInside() const = 0;
    virtual void SetMousePoint(QPoint p) = 0;
    virtual QSize DrawingArea() const = 0;
    // A left click on the plan image at p.
    virtual void ClickAt(QPoint p) = 0;
    virtual void EscapePressed() = 0;
    virtual void CycleFormat() = 0;
    // A key that keeps the next dimension end free.
    virtual void SetNoSnap() = 0;
};

class KeyHandler {
public:
    KeyHandler(ViewNavigator& nav, KeyHost& host) : nav_(nav), host_(host) {}

    // A key went down; true when the key was used and goes no further.
    bool KeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    // 90 right after a Z, else 0.
    int LastKey() const { return lastKey_; }

private:
    // Edge step on a numeric-keypad diagonal: first direction, then second.
    bool DiagonalStep(NavKey k);

    ViewNavigator& nav_;
    KeyHost& host_;
    int lastKey_ = 0;
};

}  // namespace krvvu
