/*
 * Maps Qt key codes and modifiers to NavKey values, then dispatches one key press to the navigator
 * (scrolling, paging, edge steps, zoom, panel clicks) or to the host (clicks, Escape, format
 * cycling, one-pixel mouse moves). The branches are tried in order: Ctrl combinations first, then
 * Shift, then plain keys, so a modifier decides what a key does. After handling, the mouse point
 * is clamped to the drawing area, moved if it changed, and lastKey_ records whether the key was Z.
 * A later plain keypad plus or minus zooms only right after that Z.
 */
#include "session/KeyHandler.h"

#include <algorithm>

#include "session/ViewNavigator.h"

namespace krvvu {

namespace {

// The value stored in lastKey_ after a Z, as LastKey reports it.
constexpr int kZKey = 90;

// With the keypad modifier, the digit and the navigation code of the same physical key map to one
// NavKey, so Num Lock does not matter.
NavKey KeypadKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_0:
    case Qt::Key_Insert:
        return NavKey::Numpad0;
    case Qt::Key_1:
    case Qt::Key_End:
        return NavKey::Numpad1;
    case Qt::Key_2:
    case Qt::Key_Down:
        return NavKey::Numpad2;
    case Qt::Key_3:
    case Qt::Key_PageDown:
        return NavKey::Numpad3;
    case Qt::Key_4:
    case Qt::Key_Left:
        return NavKey::Numpad4;
    case Qt::Key_5:
    case Qt::Key_Clear:
        return NavKey::Numpad5;
    case Qt::Key_6:
    case Qt::Key_Right:
        return NavKey::Numpad6;
    case Qt::Key_7:
    case Qt::Key_Home:
        return NavKey::Numpad7;
    case Qt::Key_8:
    case Qt::Key_Up:
        return NavKey::Numpad8;
    case Qt::Key_9:
    case Qt::Key_PageUp:
        return NavKey::Numpad9;
    case Qt::Key_Plus:
        return NavKey::NumpadAdd;
    case Qt::Key_Minus:
        return NavKey::NumpadSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Delete:
        return NavKey::NumpadDecimal;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return NavKey::Enter;
    default:
        return NavKey::Other;
    }
}

// Keypad 5 is not a direction.
bool IsNumpadDirection(NavKey k) {
    switch (k) {
    case NavKey::Numpad1:
    case NavKey::Numpad2:
    case NavKey::Numpad3:
    case NavKey::Numpad4:
    case NavKey::Numpad6:
    case NavKey::Numpad7:
    case NavKey::Numpad8:
    case NavKey::Numpad9:
        return true;
    default:
        return false;
    }
}

// A one-pixel offset for the dedicated arrow keys only; any other key gives (0, 0), which callers
// use as "not an arrow".
QPoint ArrowOffset(NavKey k) {
    switch (k) {
    case NavKey::Left:
        return {-1, 0};
    case NavKey::Right:
        return {1, 0};
    case NavKey::Up:
        return {0, -1};
    case NavKey::Down:
        return {0, 1};
    default:
        return {};
    }
}

// Every key not listed, including Down, Numpad2 and the diagonals, falls to Edge::Down.
Edge ArrowEdge(NavKey k) {
    switch (k) {
    case NavKey::Left:
    case NavKey::Numpad4:
        return Edge::Left;
    case NavKey::Right:
    case NavKey::Numpad6:
        return Edge::Right;
    case NavKey::Up:
    case NavKey::Numpad8:
        return Edge::Up;
    default:
        return Edge::Down;
    }
}

// 0 means no function key; Shift with F1..F9 clicks panel 1..9.
int FunctionNumber(NavKey k) {
    switch (k) {
    case NavKey::F1:
        return 1;
    case NavKey::F2:
        return 2;
    case NavKey::F3:
        return 3;
    case NavKey::F4:
        return 4;
    case NavKey::F5:
        return 5;
    case NavKey::F6:
        return 6;
    case NavKey::F7:
        return 7;
    case NavKey::F8:
        return 8;
    case NavKey::F9:
        return 9;
    default:
        return 0;
    }
}

}  // namespace

// The keypad modifier is tested first, so a keypad arrow never becomes Left, Up, Right or Down.
NavKey ClassifyKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) return KeypadKey(qtKey);
    switch (qtKey) {
    case Qt::Key_Left:
        return NavKey::Left;
    case Qt::Key_Up:
        return NavKey::Up;
    case Qt::Key_Right:
        return NavKey::Right;
    case Qt::Key_Down:
        return NavKey::Down;
    case Qt::Key_PageUp:
        return NavKey::PageUp;
    case Qt::Key_PageDown:
        return NavKey::PageDown;
    case Qt::Key_Home:
        return NavKey::Home;
    case Qt::Key_End:
        return NavKey::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return NavKey::Enter;
    case Qt::Key_Escape:
        return NavKey::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return NavKey::Tab;
    case Qt::Key_Z:
        return NavKey::Z;
    case Qt::Key_F1:
        return NavKey::F1;
    case Qt::Key_F2:
        return NavKey::F2;
    case Qt::Key_F3:
        return NavKey::F3;
    case Qt::Key_F4:
        return NavKey::F4;
    case Qt::Key_F5:
        return NavKey::F5;
    case Qt::Key_F6:
        return NavKey::F6;
    case Qt::Key_F7:
        return NavKey::F7;
    case Qt::Key_F8:
        return NavKey::F8;
    case Qt::Key_F9:
        return NavKey::F9;
    default:
        return NavKey::Other;
    }
}

bool KeyHandler::DiagonalStep(NavKey k) {
    // Numpad 1 and 7 try Left first, 3 and 9 try Right; then 1 and 3 use Down, 7 and 9 use Up.
    const Edge first = (k == NavKey::Numpad1 || k == NavKey::Numpad7) ? Edge::Left : Edge::Right;
    const Edge second = (k == NavKey::Numpad1 || k == NavKey::Numpad3) ? Edge::Down : Edge::Up;
    // The || means the second direction is tried only when the first step did not happen, so one
    // press makes at most one edge step.
    return nav_.EdgeStep(first) || nav_.EdgeStep(second);
}

bool KeyHandler::KeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
    const NavKey k = ClassifyKey(qtKey, modifiers);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Done before dispatch, for every keypad direction and every shifted key, even one that is not
    // used.
    if (IsNumpadDirection(k) || shift) host_.SetNoSnap();

    const QPoint start = host_.MousePoint();
    QPoint point = start;
    bool used = true;
    bool stepped = false;
    const int fn = FunctionNumber(k);
    // Ctrl+Enter and plain Enter both click at the current mouse point.
    if (ctrl && k == NavKey::Enter) {
        host_.ClickAt(point);
    } else if (ctrl && (k == NavKey::Left || k == NavKey::Right)) {
        const int d = nav_.Bar(Axis::Horizontal).smallChange;
        nav_.ScrollBy(Axis::Horizontal, k == NavKey::Left ? -d : d);
    } else if (ctrl && (k == NavKey::Up || k == NavKey::Down)) {
        const int d = nav_.Bar(Axis::Vertical).smallChange;
        nav_.ScrollBy(Axis::Vertical, k == NavKey::Up ? -d : d);
    } else if (shift && (k == NavKey::PageUp || k == NavKey::PageDown)) {
        nav_.PageHorizontal(k == NavKey::PageDown);
    } else if (shift && ArrowOffset(k) != QPoint()) {
        point += ArrowOffset(k);
    } else if (shift && (k == NavKey::NumpadAdd || k == NavKey::NumpadSubtract)) {
        if (k == NavKey::NumpadAdd)
            nav_.ZoomIn();
        else
            nav_.ZoomOut();
    } else if (shift && fn > 0) {
        nav_.ClickPanel(fn);
    } else if (k == NavKey::Enter) {
        host_.ClickAt(point);
    } else if (k == NavKey::Escape) {
        host_.EscapePressed();
    } else if (k == NavKey::PageUp || k == NavKey::PageDown) {
        nav_.PageVertical(k == NavKey::PageDown);
    } else if (k == NavKey::Home) {
        nav_.Home();
    } else if (k == NavKey::End) {
        nav_.End();
    } else if (ArrowOffset(k) != QPoint()) {
        // A plain arrow makes an edge step when it can, and only otherwise moves the mouse one
        // pixel.
        stepped = nav_.EdgeStep(ArrowEdge(k));
        if (!stepped) point += ArrowOffset(k);
    } else if (k == NavKey::Numpad4 || k == NavKey::Numpad8 || k == NavKey::Numpad6 || k == NavKey::Numpad2) {
        stepped = nav_.EdgeStep(ArrowEdge(k));
    } else if (k == NavKey::Numpad1 || k == NavKey::Numpad3 || k == NavKey::Numpad7 || k == NavKey::Numpad9) {
        stepped = DiagonalStep(k);
    } else if ((k == NavKey::NumpadAdd || k == NavKey::NumpadSubtract) && lastKey_ == kZKey) {
        if (k == NavKey::NumpadAdd)
            nav_.ZoomIn();
        else
            nav_.ZoomOut();
    } else if (k == NavKey::F7) {
        host_.CycleFormat();
    } else {
        // Tab goes nowhere: the focus does not move through the window.
        used = k == NavKey::Tab || IsNumpadDirection(k) || k == NavKey::NumpadAdd || k == NavKey::NumpadSubtract;
    }
    // After an edge step, the clamp, the mouse move and the lastKey_ update are all skipped, so
    // lastKey_ keeps its previous value.
    if (stepped) return true;

    const QSize area = host_.DrawingArea();
    // Clamps to 0..width: a width of 800 and x -1 gives 0, and a negative size gives 0.
    point.setX(std::clamp(point.x(), 0, std::max(area.width(), 0)));
    point.setY(std::clamp(point.y(), 0, std::max(area.height(), 0)));
    // The real mouse is moved only while it is over the plan image and the point actually changed.
    if (host_.MouseInside() && point != start) host_.SetMousePoint(point);
    lastKey_ = k == NavKey::Z ? kZKey : 0;
    return used;
}

}  // namespace krvvu
