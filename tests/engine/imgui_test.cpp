// The immediate-mode GUI: the record of a pass, presses by caption and by click, dragging a window.
#include <gtest/gtest.h>

#include "engine/imgui.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// A window whose content counts its own button presses. The counters rise inside the GUI pass, so
// a test has to step the world before it reads them.
class Panel : public Component {
    ENGINE_COMPONENT("Tests.Panel")
public:
    Rect rect{20, 20, 400, 300};
    int okPresses = 0, cancelPresses = 0;
    void OnGUI() override {
        // The rectangle that comes back is stored and passed in again on the next pass, which is
        // how a drag lasts from frame to frame.
        rect = gui::Window(7, rect, "Console", [this] {
            gui::Label("Logs:3");
            gui::BeginHorizontal();
            if (gui::Button("OK")) ++okPresses;
            if (gui::Button("Cancel")) ++cancelPresses;
            gui::EndHorizontal();
            gui::DragWindow();
        });
    }
};

TEST(ImmediateGui, PassRecordsWidgetsAndButtonsArePressedByCaptionOrClick) {
    qbtest::HeadlessWorld world;
    auto* panel = world.CreateGameObject("P")->AddComponent<Panel>();
    // Widgets are recorded while OnGUI runs, so one frame has to pass before FindWidget can find
    // them.
    world.Step();
    GuiService& gui = world.Service<GuiService>();
    ASSERT_TRUE(gui.FindWidget("Logs:3"));
    const GuiWidget* ok = gui.FindWidget("OK");
    const GuiWidget* cancel = gui.FindWidget("Cancel");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->rect.y, cancel->rect.y);  // one row
    // OK must end before Cancel begins; the extra 1 lets the two edges touch or overlap by less
    // than one unit.
    EXPECT_LT(ok->rect.xMax(), cancel->rect.x + 1);

    // The result tells whether a button with that caption was found. The press itself reaches the
    // panel in a later pass.
    EXPECT_TRUE(gui.PressButton("OK"));
    EXPECT_FALSE(gui.PressButton("Missing"));
    world.Step();
    // The second frame is there to catch a press that stays set, which would raise the count to 2.
    world.Step();
    EXPECT_EQ(panel->okPresses, 1);  // once, not every pass

    // Looked up afresh, because more passes have run since the earlier pointer was taken.
    Vector2 centre = gui.FindWidget("Cancel")->rect.center();
    gui.ClickAt(centre);
    world.Step();
    EXPECT_EQ(panel->cancelPresses, 1);
    EXPECT_EQ(panel->okPresses, 1);
}

TEST(ImmediateGui, AReleasedTouchOnAButtonPressesIt) {
    qbtest::HeadlessWorld world;
    auto* panel = world.CreateGameObject("P")->AddComponent<Panel>();
    world.Step();
    Vector2 c = world.Service<GuiService>().FindWidget("OK")->rect.center();
    // Touches are given with y running upwards, so the value is mirrored: with a height of 1920, a
    // GUI y of 100 becomes 1820.
    float screenY = world.settings().screenHeight - c.y;  // GUI y runs downwards
    world.TouchBegan(0, c.x, screenY);
    world.Step();
    world.TouchEnded(0, c.x, screenY);
    world.RunFrames(2);
    EXPECT_EQ(panel->okPresses, 1);
}

TEST(ImmediateGui, DragWindowMovesTheWindowWithThePointer) {
    qbtest::HeadlessWorld world;
    auto* panel = world.CreateGameObject("P")->AddComponent<Panel>();
    world.Step();
    float h = static_cast<float>(world.settings().screenHeight);
    // In GUI coordinates the touch starts at (30, 30), inside the window at (20, 20), and moves to
    // (130, 80). That is 100 to the right and 50 down, so the window ends at (120, 70).
    world.TouchBegan(0, 30, h - 30);
    world.Step();
    world.TouchMoved(0, 130, h - 80);
    world.Step();
    world.TouchEnded(0, 130, h - 80);
    world.Step();
    EXPECT_FLOAT_EQ(panel->rect.x, 120);
    EXPECT_FLOAT_EQ(panel->rect.y, 70);
}

}  // namespace

namespace {

// Passes explicit rectangles instead of using the layout. The button covers x 810 to 890 and y 100
// to 140, so (850, 120) is its centre and (850, 160) lies 20 below its lower edge.
class Placed : public engine::Component {
    ENGINE_COMPONENT("Tests.Placed")
public:
    int presses = 0;
    void OnGUI() override {
        engine::gui::Label(engine::Rect(270, 100, 150, 20), "60.00 FPS");
        if (engine::gui::Button(engine::Rect(810, 100, 80, 40), "调试")) ++presses;
    }
};

TEST(ImmediateGui, WidgetsAtTheirOwnRectangles) {
    qbtest::HeadlessWorld world;
    auto* placed = world.CreateGameObject("P")->AddComponent<Placed>();
    world.Step();
    engine::GuiService& gui = world.Service<engine::GuiService>();
    ASSERT_TRUE(gui.FindWidget("60.00 FPS"));
    EXPECT_EQ(gui.FindWidget("60.00 FPS")->rect, engine::Rect(270, 100, 150, 20));
    gui.ClickAt({850, 120});
    world.Step();
    EXPECT_EQ(placed->presses, 1);
    gui.ClickAt({850, 160});  // just below it
    world.Step();
    EXPECT_EQ(placed->presses, 1);
}

}  // namespace
