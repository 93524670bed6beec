// The keys the main window sees first: how keypad keys are told from the
// dedicated ones, and what each key of the table does to the view and the
// mouse point.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "draw/render/DrawContext.h"
#include "draw/view/ViewState.h"
#include "plan/PlanSet.h"
#include "session/DisplayCommands.h"
#include "session/KeyHandler.h"
#include "session/ViewNavigator.h"

namespace krvvu {
namespace {

TEST(ClassifyKey, KeypadKeysWithAndWithoutNumLock) {
    struct Row {
        int key;
        Qt::KeyboardModifiers mods;
        NavKey expected;
    };
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const Row rows[] = {
        // Num Lock off: the keypad sends navigation codes.
        {Qt::Key_Left, pad, NavKey::Numpad4},
        {Qt::Key_Up, pad, NavKey::Numpad8},
        {Qt::Key_Right, pad, NavKey::Numpad6},
        {Qt::Key_Down, pad, NavKey::Numpad2},
        {Qt::Key_Home, pad, NavKey::Numpad7},
        {Qt::Key_End, pad, NavKey::Numpad1},
        {Qt::Key_PageUp, pad, NavKey::Numpad9},
        {Qt::Key_PageDown, pad, NavKey::Numpad3},
        {Qt::Key_Clear, pad, NavKey::Numpad5},
        {Qt::Key_Insert, pad, NavKey::Numpad0},
        {Qt::Key_Delete, pad, NavKey::NumpadDecimal},
        // Num Lock on: digits.
        {Qt::Key_4, pad, NavKey::Numpad4},
        {Qt::Key_7, pad, NavKey::Numpad7},
        {Qt::Key_Plus, pad, NavKey::NumpadAdd},
        {Qt::Key_Minus, pad, NavKey::NumpadSubtract},
        {Qt::Key_Enter, pad, NavKey::Enter},
        // The dedicated keys keep their own codes.
        {Qt::Key_Left, {}, NavKey::Left},
        {Qt::Key_PageUp, {}, NavKey::PageUp},
        {Qt::Key_Home, Qt::ShiftModifier, NavKey::Home},
        {Qt::Key_4, {}, NavKey::Other},
        {Qt::Key_Plus, {}, NavKey::Other},
        {Qt::Key_Return, {}, NavKey::Enter},
        {Qt::Key_Escape, {}, NavKey::Escape},
        {Qt::Key_Z, {}, NavKey::Z},
        {Qt::Key_F7, {}, NavKey::F7},
    };
    for (const Row& r : rows) EXPECT_EQ(ClassifyKey(r.key, r.mods), r.expected) << std::hex << r.key;
}

class FakeKeyHost : public KeyHost {
public:
    explicit FakeKeyHost(FixedViewHost& view) : view_(view) {}
    QPoint MousePoint() const override { return view_.MousePos().value_or(QPoint()); }
    bool MouseInside() const override { return true; }
    void SetMousePoint(QPoint p) override {
        view_.SetMouse(p);
        ++moves;
    }
    QSize DrawingArea() const override { return view_.ClientSize(); }
    void ClickAt(QPoint p) override { clicks.push_back(p); }
    void EscapePressed() override { ++escapes; }
    void CycleFormat() override { ++formats; }
    void SetNoSnap() override { noSnap = true; }

    std::vector<QPoint> clicks;
    int escapes = 0;
    int formats = 0;
    int moves = 0;
    bool noSnap = false;

private:
    FixedViewHost& view_;
};

class KeyHandlerTest : public ::testing::Test {
protected:
    KeyHandlerTest() {
        plans.CreateStartupPlan(state);
        SetUpUnits(false, nav);
        for (const ElementRec& e : test::SquarePlan(64000)) plans.At(0).Add(e);
        view.SetMouse(QPoint(200, 150));
        nav.SelectStep(nav.Table().StepOf(32));
        nav.MoveView({100, 100}, false);
    }
    QPoint Mouse() const { return *view.MousePos(); }
    int Position(Axis a) const { return nav.Bar(a).position; }

    PlanSet plans;
    ActivePlanState state;
    FixedViewHost view{QSize(400, 300)};
    Settings settings;
    DrawContext ctx;
    ViewNavigator nav{ctx, plans, state, view, settings};
    FakeKeyHost host{view};
    KeyHandler keys{nav, host};
};

TEST_F(KeyHandlerTest, ScrollAndPageKeys) {
    const int small = nav.Bar(Axis::Horizontal).smallChange;
    const auto ext = plans.At(0).scrollExtents;
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        QPoint expected;  // bar positions after the key, from (100, 100)
    };
    const Row rows[] = {
        {"ctrl left", Qt::Key_Left, Qt::ControlModifier, {100 - small, 100}},
        {"ctrl right", Qt::Key_Right, Qt::ControlModifier, {100 + small, 100}},
        {"ctrl up", Qt::Key_Up, Qt::ControlModifier, {100, 100 - nav.Bar(Axis::Vertical).smallChange}},
        {"page down", Qt::Key_PageDown, {}, {100, 100 + (ext[3] - ext[1]) / 4}},
        {"shift page up", Qt::Key_PageUp, Qt::ShiftModifier, {std::max(100 - (ext[2] - ext[0]) / 4, 0), 100}},
        {"home", Qt::Key_Home, {}, {ext[0], ext[1]}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        nav.MoveView({100, 100}, false);
        EXPECT_TRUE(keys.KeyDown(r.key, r.mods));
        EXPECT_EQ(QPoint(Position(Axis::Horizontal), Position(Axis::Vertical)), r.expected);
        EXPECT_EQ(Mouse(), QPoint(200, 150));  // none of these moves the mouse
    }
}

TEST_F(KeyHandlerTest, ArrowsStepAtTheEdgesAndElseMoveThePointOnePixel) {
    // Away from the edges the dedicated arrows move the mouse by a pixel.
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Left, {}));
    EXPECT_EQ(Mouse(), QPoint(199, 150));
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Down, {}));
    EXPECT_EQ(Mouse(), QPoint(199, 151));
    EXPECT_EQ(Position(Axis::Horizontal), 100);
    // Numpad 4 there does nothing at all.
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Left, Qt::KeypadModifier));
    EXPECT_EQ(Mouse(), QPoint(199, 151));
    EXPECT_EQ(Position(Axis::Horizontal), 100);
    EXPECT_TRUE(host.noSnap);  // a keypad direction frees the next dimension end

    // At the left edge both step the view left; the point is not moved by a pixel.
    const int step = std::min(nav.Bar(Axis::Horizontal).smallChange, 100);
    view.SetMouse(QPoint(3, 150));
    EXPECT_TRUE(keys.KeyDown(Qt::Key_4, Qt::KeypadModifier));
    EXPECT_EQ(Position(Axis::Horizontal), 100 - step);
    EXPECT_EQ(Mouse(), QPoint(3 + step, 150));  // the step keeps the mouse on its plan point
    view.SetMouse(QPoint(3, 150));
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Left, {}));
    EXPECT_EQ(Position(Axis::Horizontal), 100 - 2 * step);
}

TEST_F(KeyHandlerTest, DiagonalsTryTheirFirstDirectionFirst) {
    const int step = nav.Bar(Axis::Vertical).smallChange;
    // Near the top-left corner: numpad 7 steps left only.
    view.SetMouse(QPoint(3, 3));
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Home, Qt::KeypadModifier));
    EXPECT_LT(Position(Axis::Horizontal), 100);
    EXPECT_EQ(Position(Axis::Vertical), 100);
    // Near the top edge only: no left step, so it steps up.
    view.SetMouse(QPoint(200, 3));
    const int h = Position(Axis::Horizontal);
    EXPECT_TRUE(keys.KeyDown(Qt::Key_7, Qt::KeypadModifier));
    EXPECT_EQ(Position(Axis::Horizontal), h);
    EXPECT_EQ(Position(Axis::Vertical), 100 - std::min(step, 100));
}

TEST_F(KeyHandlerTest, ZoomKeysNeedZOrShift) {
    const int32_t z = nav.View().zoomDivisor;
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Plus, Qt::KeypadModifier));
    EXPECT_EQ(nav.View().zoomDivisor, z);  // no Z before it
    keys.KeyDown(Qt::Key_Z, {});
    EXPECT_EQ(keys.LastKey(), 90);
    keys.KeyDown(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_LT(nav.View().zoomDivisor, z);
    EXPECT_EQ(keys.LastKey(), 0);
    const int32_t in = nav.View().zoomDivisor;
    keys.KeyDown(Qt::Key_Plus, Qt::KeypadModifier);  // the prefix is used up
    EXPECT_EQ(nav.View().zoomDivisor, in);
    keys.KeyDown(Qt::Key_Minus, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(nav.View().zoomDivisor, z);
}

TEST_F(KeyHandlerTest, ClicksEscapeFormatPanelsAndShiftMoves) {
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Return, {}));
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier));
    EXPECT_EQ(host.clicks, (std::vector<QPoint>{{200, 150}, {200, 150}}));
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Escape, {}));
    EXPECT_EQ(host.escapes, 1);
    EXPECT_TRUE(keys.KeyDown(Qt::Key_F7, {}));
    EXPECT_EQ(host.formats, 1);
    EXPECT_FALSE(host.noSnap);
    EXPECT_TRUE(keys.KeyDown(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(Mouse(), QPoint(201, 150));
    EXPECT_TRUE(host.noSnap);
    // Shift+F9: the ninth move-view panel.
    EXPECT_TRUE(keys.KeyDown(Qt::Key_F9, Qt::ShiftModifier));
    EXPECT_EQ(nav.HighlightedPanel(), 9);
    // The point never leaves the drawing area.
    view.SetMouse(QPoint(0, 0));
    keys.KeyDown(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Mouse(), QPoint(0, 0));
}

}  // namespace
}  // namespace krvvu
