// The UI toolkit's tree and the immediate-mode GUI over the scene, read back from the off-screen
// renderer: each kind of widget drawn inside its own rectangle, text in its size, colour and alignment,
// rich-text colours, alphas through the tree, the content scale, loaders, and the GUI last.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/imgui.h"
#include "render_fixture.h"
#include "support/test_world.h"
#include "ui/stage.h"
#include "ui/ui_component.h"
#include "ui/ui_image.h"
#include "ui/ui_loader.h"
#include "ui/ui_package.h"
#include "ui/ui_progress.h"
#include "ui/ui_root.h"
#include "ui/ui_text.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using rendertest::Count;
using rendertest::CountNear;
using rendertest::Near;
using rendertest::Share;

// The widgets are filled with these same pure colours, so the tests can ask for a colour over a
// whole rectangle. None of them is a blend, which keeps a smoothed text edge from being taken for
// a fill.
constexpr Color32 kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

engine::WorldSettings Screen(int w, int h) {
    engine::WorldSettings s;
    s.screenWidth = w;
    s.screenHeight = h;
    return s;
}

// One bright channel is enough, so text of any strong colour counts. Faint smoothed edges of 100
// or less do not, and bounds taken with it hug the solid part of the letters.
bool Lit(Color32 c) {
    return c.r > 100 || c.g > 100 || c.b > 100;
}

// The package registry and the stage are reached through static calls, so they outlive a single
// test. Each JSON below names its package "Test"; emptying the registry at both ends keeps one
// test from finding components that another one defined. TearDown also runs after a failed ASSERT.
class UiPassTest : public ::testing::Test {
protected:
    void SetUp() override { ui::UiPackage::RemoveAllPackages(); }
    void TearDown() override { ui::UiPackage::RemoveAllPackages(); }

    // Registers the JSON as package "Test", creates the named component and hangs it on the
    // stage's root, where Draw finds it. It uses EXPECT because gtest's ASSERT macros need a void
    // function; on failure it returns null, so callers must assert the result before using it. The
    // tests make their HeadlessWorld first.
    std::shared_ptr<ui::UiComponent> Make(const char* json, const char* component) {
        EXPECT_TRUE(ui::UiPackage::AddPackage(std::string_view(json)));
        auto made = ui::As<ui::UiComponent>(ui::UiPackage::CreateObject("Test", component));
        EXPECT_TRUE(made);
        if (made) ui::Stage::inst().root().AddChild(made);
        return made;
    }
};

TEST_F(UiPassTest, EachWidgetIsDrawnInsideItsRectangle) {
    qbtest::HeadlessWorld world(Screen(200, 100));
    // No two of these rectangles overlap, so each can be checked alone. The parts of the bar and
    // of the button are placed from their parent's corner, and later children cover earlier ones:
    // "bar" over "back", the title over its back.
    auto panel = Make(R"({"name": "Test", "components": {"Panel": {"width": 200, "height": 100, "children": [
        {"type": "graph", "name": "box", "x": 10, "y": 10, "width": 40, "height": 20, "color": "#FF0000"},
        {"type": "progress", "name": "bar", "x": 10, "y": 50, "width": 100, "height": 10, "value": 30,
         "children": [{"type": "graph", "name": "back", "width": 100, "height": 10, "color": "#0000FF"},
                      {"type": "graph", "name": "bar", "width": 100, "height": 10, "color": "#FFFFFF"}]},
        {"type": "image", "name": "picture", "x": 150, "y": 10, "width": 40, "height": 40},
        {"type": "button", "name": "button", "x": 120, "y": 60, "width": 70, "height": 30,
         "children": [{"type": "graph", "name": "back", "width": 70, "height": 30, "color": "#0000FF"},
                      {"type": "text", "name": "title", "width": 70, "height": 30, "fontSize": 16,
                       "color": "#FFFFFF", "align": "center", "verticalAlign": "middle"}],
         "title": "OK"},
        {"type": "graph", "name": "hidden", "x": 60, "y": 10, "width": 20, "height": 20, "color": "#FFFFFF",
         "visible": false}
    ]}}})",
                      "Panel");
    ASSERT_TRUE(panel);
    // A single texel stretched over the 40x40 image gives blue everywhere, whatever the filtering,
    // so an exact share can be asked for.
    auto blue = std::make_shared<engine::Texture2D>(1, 1);
    blue->SetPixel(0, 0, kBlue);
    ui::As<ui::UiImage>(panel->GetChild("picture"))->set_texture(std::make_shared<ui::UiTexture>(blue));

    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Share(*picture, {10, 10, 40, 20}, kRed), 1.0f);
    // The share above proves that the box is filled to its edges; this count over the whole screen
    // proves that no red lies outside it. Either check alone would miss one of the two errors.
    EXPECT_EQ(CountNear(*picture, {0, 0, 200, 100}, kRed), 40 * 20);  // nowhere else
    // 30 % of the bar's width is filled, the rest shows its back.
    EXPECT_EQ(Share(*picture, {10, 50, 30, 10}, kWhite), 1.0f);
    // The filled part ends at x = 10 + 100 * 0.30 = 40, and the back shows from there to the bar's
    // end at 110.
    EXPECT_EQ(Share(*picture, {40, 50, 70, 10}, kBlue), 1.0f);
    EXPECT_EQ(Share(*picture, {150, 10, 40, 40}, kBlue), 1.0f);
    // The button's title sits in the middle of its back.
    const Rect title = rendertest::Bounds(*picture, [](Color32 c) { return c.r > 128; }, {120, 60, 70, 30});
    EXPECT_GT(title.width, 10);
    // The middle of the button is 120 + 70 / 2 = 155 across and 60 + 30 / 2 = 75 down. The few
    // pixels of slack are for the shapes of the letters, which need not fill their line evenly.
    EXPECT_NEAR(title.center().x, 155, 3);
    EXPECT_NEAR(title.center().y, 75, 3);
    EXPECT_TRUE(Near(picture->GetPixel(70, 20), kBlack));  // the hidden graph
}

TEST_F(UiPassTest, TextSitsWhereItsAlignmentPutsIt) {
    struct Case {
        const char* align;
        const char* verticalAlign;
        // Where the text's bounds must lie in the 200x60 field at (0, 20): left/centre/right,
        // top/middle/bottom.
        int horizontal, vertical;
    };
    const Case cases[] = {{"left", "top", 0, 0},
                          {"center", "middle", 1, 1},
                          {"right", "bottom", 2, 2},
                          {"center", "top", 1, 0},
                          {"left", "bottom", 0, 2}};
    // SetUp and TearDown run once for the whole test, not for each case, so Make registers a
    // package named "Test" again on every turn and expects that to succeed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.align) + " " + c.verticalAlign);
        qbtest::HeadlessWorld world(Screen(200, 100));
        // The first raw string stops just after an opening quote, so the case's two words land
        // between quotes and the joined text is valid JSON.
        const std::string json =
            std::string(R"({"name": "Test", "components": {"Panel": {"width": 200, "height": 100,
            "children": [{"type": "text", "name": "t", "x": 0, "y": 20, "width": 200, "height": 60, "text": "Hello",
            "fontSize": 20, "color": "#FFFFFF", "align": ")") +
            c.align + R"(", "verticalAlign": ")" + c.verticalAlign + R"("}]}}})";
        ASSERT_TRUE(Make(json.c_str(), "Panel"));
        auto picture = rendertest::Draw(world);
        ASSERT_TRUE(picture);
        // The bounds are taken over the whole picture, not just the field, so text that strays
        // above y = 20 or below y = 80 fails the checks that follow.
        const Rect text = rendertest::Bounds(*picture, Lit);
        ASSERT_GT(text.width, 30);  // five letters of 20 pixels
        EXPECT_LT(text.height, 22);
        EXPECT_GE(text.y, 20);
        EXPECT_LE(text.yMax(), 80);
        // These are the gaps between the text and the four sides of its field. Text from x = 75 to
        // 125, for example, leaves 75 on the left and 200 - 125 = 75 on the right, which passes as
        // centred.
        const float left = text.x, right = 200 - text.xMax(), top = text.y - 20, bottom = 80 - text.yMax();
        switch (c.horizontal) {
            case 0:
                EXPECT_LT(left, 4);
                break;
            case 1:
                EXPECT_NEAR(left, right, 4);
                break;
            case 2:
                EXPECT_LT(right, 4);
                break;
        }
        // The vertical limits are looser than the horizontal ones because a line of text is taller
        // than its letters: "Hello" has nothing below the baseline, so blank space remains even
        // when the line touches the edge.
        switch (c.vertical) {
            case 0:
                EXPECT_LT(top, 8);
                break;
            case 1:
                EXPECT_NEAR(top, bottom, 6);
                break;
            case 2:
                EXPECT_LT(bottom, 8);
                break;
        }
    }
}

TEST_F(UiPassTest, RichTextColoursItsRunsAndPlainTextShowsMarkupAsWritten) {
    qbtest::HeadlessWorld world(Screen(200, 100));
    auto panel = Make(R"({"name": "Test", "components": {"Panel": {"width": 200, "height": 100, "children": [
        {"type": "richtext", "name": "rich", "x": 0, "y": 0, "width": 200, "height": 40, "fontSize": 24,
         "color": "#FFFFFF", "text": "[color=#FF0000]HHH[/color]<font color='#0000FF'>HHH</font>"},
        {"type": "text", "name": "plain", "x": 0, "y": 50, "width": 200, "height": 40, "fontSize": 24,
         "color": "#FFFFFF", "text": "[color=#FF0000]HHH[/color]"}
    ]}}})",
                      "Panel");
    ASSERT_TRUE(panel);
    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    // Both tests demand that the other two channels stay low, so the white letters of the plain
    // field match neither.
    auto reddish = [](Color32 c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    auto bluish = [](Color32 c) { return c.b > 150 && c.r < 80 && c.g < 80; };
    const Rect red = rendertest::Bounds(*picture, reddish), blue = rendertest::Bounds(*picture, bluish);
    EXPECT_GT(red.width, 20);
    EXPECT_GT(blue.width, 20);
    // The runs may touch but not overlap: with whole pixels, being less than blue.x + 1 means
    // ending at or before the column where blue starts.
    EXPECT_LT(red.xMax(), blue.x + 1);  // the red run comes first
    EXPECT_LT(red.yMax(), 40);          // and neither colour appears in the plain field
    EXPECT_LT(blue.yMax(), 40);
    // The plain field draws its brackets and tag names: far wider than three letters.
    const Rect plain = rendertest::Bounds(*picture, [](Color32 c) { return c.r > 150 && c.g > 150; });
    // The markup written out is 26 characters against the three of the red run, so three times the
    // width leaves ample room for narrow brackets and letters.
    EXPECT_GT(plain.width, red.width * 3);
}

TEST_F(UiPassTest, AlphaAndTheContentScaleFollowTheTree) {
    qbtest::HeadlessWorld world(Screen(200, 100));
    ui::UiRoot& root = ui::Stage::inst().root();
    // The 200x100 screen divided by the 100x50 design gives a factor of 2 on both axes. The panel
    // below is laid out in design units, while the checks are in screen pixels.
    root.SetContentScaleFactor(100, 50);  // twice the design: one unit is two pixels
    world.Step();
    // Only the panel carries the alpha; its children have none of their own, so any dimming they
    // show has come down through the tree.
    auto panel = Make(R"({"name": "Test", "components": {"Panel": {"width": 100, "height": 50, "alpha": 0.5,
        "children": [{"type": "graph", "name": "box", "x": 5, "y": 5, "width": 20, "height": 10, "color": "#FFFFFF"},
                     {"type": "text", "name": "t", "x": 50, "y": 0, "width": 50, "height": 50, "fontSize": 10,
                      "text": "H", "color": "#FFFFFF"}]}}})",
                      "Panel");
    ASSERT_TRUE(panel);
    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    // The box at 5, 5 of 20x10 units becomes 10, 10 of 40x20 pixels, and white at half alpha over
    // black gives 255 * 0.5, rounded to 128.
    EXPECT_EQ(Share(*picture, {10, 10, 40, 20}, {128, 128, 128}), 1.0f);
    // Only the left half is counted, because the letter's field starts at 50 units, which is pixel
    // 100. The limit of 60 is about half of the dimmed white, as 128 is the brightest value here.
    EXPECT_EQ(Count(*picture, {0, 0, 100, 100}, [](Color32 c) { return c.r > 60; }), 40 * 20);
    // A capital of a 10-unit font is about 7 units tall: 14 pixels or so at this scale.
    const Rect letter = rendertest::Bounds(*picture, [](Color32 c) { return c.r > 60; }, {100, 0, 100, 100});
    EXPECT_GE(letter.height, 12);
    EXPECT_LE(letter.height, 16);
}

TEST_F(UiPassTest, LoadersShowTheirPictureOrTheirComponent) {
    qbtest::HeadlessWorld world(Screen(200, 100));
    // The two loaders are filled in different ways: "shown" names the component Red of this same
    // package by its url, while "picture" has no url and gets its texture from code below.
    auto panel = Make(R"({"name": "Test", "components": {
        "Panel": {"width": 200, "height": 100, "children": [
            {"type": "loader", "name": "picture", "x": 0, "y": 0, "width": 50, "height": 50},
            {"type": "loader", "name": "shown", "x": 100, "y": 0, "width": 50, "height": 50, "url": "ui://Test/Red"}]},
        "Red": {"width": 50, "height": 50, "children": [
            {"type": "graph", "name": "g", "x": 10, "y": 10, "width": 30, "height": 30, "color": "#FF0000"}]}}})",
                      "Panel");
    ASSERT_TRUE(panel);
    auto blue = std::make_shared<engine::Texture2D>(1, 1);
    blue->SetPixel(0, 0, kBlue);
    ui::As<ui::UiLoader>(panel->GetChild("picture"))->set_texture(std::make_shared<ui::UiTexture>(blue));
    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Share(*picture, {0, 0, 50, 50}, kBlue), 1.0f);
    // The graph's own offset of 10 adds to the loader's corner at 100, 0, which gives 110, 10. The
    // count of 30 * 30 then shows that the component was drawn once and not stretched.
    EXPECT_EQ(Share(*picture, {110, 10, 30, 30}, kRed), 1.0f);
    EXPECT_EQ(CountNear(*picture, {0, 0, 200, 100}, kRed), 30 * 30);
}

class GuiProbe : public engine::Component {
    ENGINE_COMPONENT("Test.GuiProbe")
public:
    // The rectangles inside the window are in screen coordinates, not counted from the window's
    // corner: the first button, at 110, 40, lies inside the window that spans 100..190 by 10..90.
    // The second starts at y = 200, below both the window and the 100-pixel screen.
    void OnGUI() override {
        engine::gui::Window(7, {100, 10, 90, 80}, "W", [] {
            engine::gui::Button(Rect{110, 40, 70, 20}, "OK");
            engine::gui::Button(Rect{110, 200, 70, 20}, "outside the window: clipped");
        });
        engine::GuiStyle white;
        white.fontSize = 20;
        engine::gui::Label(Rect{10, 10, 80, 30}, "FPS", white);
    }
};

TEST_F(UiPassTest, TheGuiIsDrawnLastOverTheUi) {
    qbtest::HeadlessWorld world(Screen(200, 100));
    // A red UI graph under the whole GUI.
    auto panel = Make(R"({"name": "Test", "components": {"Panel": {"width": 200, "height": 100, "children": [
        {"type": "graph", "name": "under", "width": 200, "height": 100, "color": "#FF0000"}]}}})",
                      "Panel");
    ASSERT_TRUE(panel);
    world.CreateGameObject("gui")->AddComponent<GuiProbe>();
    world.Step();
    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    // The window panel covers the red; the button's panel is lighter than the window's; the label's text
    // is white on the red.
    EXPECT_EQ(CountNear(*picture, {102, 12, 86, 16}, kRed, 60), 0);
    // The first point is bare window panel, below the button's end at y = 60; the second is two
    // pixels in from the button's corner, to keep clear of its title.
    const Color32 window = picture->GetPixel(104, 80), button = picture->GetPixel(112, 42);
    // Green is compared because the red graph underneath has none, so the value comes from the
    // GUI's panels alone.
    EXPECT_GT(button.g, window.g + 20);
    EXPECT_GT(Count(*picture, {10, 10, 80, 30}, [](Color32 c) { return c.g > 200; }), 20);
    // This area lies below the label and left of the window, so only the red graph may show; any
    // green here would be GUI drawn outside its rectangles.
    EXPECT_EQ(Count(*picture, {0, 40, 100, 60}, [](Color32 c) { return c.g > 60; }), 0);
}

}  // namespace
