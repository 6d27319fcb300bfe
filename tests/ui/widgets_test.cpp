// Progress bars, sliders, controllers with their radio buttons, and transitions played over frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/controller.h"
#include "ui/ui_button.h"
#include "ui/ui_progress.h"
#include "ui/transition.h"
#include "ui_fixture.h"

using namespace ui;

namespace {

// Exercises widgets on one fight panel built from the JSON below: a progress bar, a slider, a page
// controller with two radio buttons, and a transition. The fixture registers the package, creates
// the panel and puts it under the UI root before each test. Input arrives either through setters
// or as finger touches in UI units, and time moves only when a test runs frames. Results are read
// back from the child objects, event callbacks and the log.
const char* const kHud = R"({
  "name": "Fight",
  "components": {
    "CSFightingPanel": {
      "width": 750, "height": 1334,
      "controllers": [{"name": "CtrlGun", "pages": ["rifle", "handgun"], "selected": 0}],
      "children": [
        {"type": "progress", "name": "HpProgressBar", "x": 20, "y": 20, "width": 200, "height": 20,
         "children": [{"type": "image", "name": "bar", "width": 200, "height": 20},
                      {"type": "text", "name": "title"}]},
        {"type": "slider", "name": "SensitiveSlider", "x": 100, "y": 300, "width": 400, "height": 40,
         "min": 0, "max": 100, "value": 50, "wholeNumbers": true,
         "children": [{"type": "image", "name": "grip", "width": 20, "height": 40}]},
        {"type": "button", "name": "BtnGun1", "x": 500, "y": 1000, "width": 100, "height": 100,
         "mode": "Radio", "controller": "CtrlGun", "page": 0},
        {"type": "button", "name": "BtnGun2", "x": 620, "y": 1000, "width": 100, "height": 100,
         "mode": "Radio", "controller": "CtrlGun", "page": 1},
        {"type": "image", "name": "HitMark", "x": 365, "y": 657, "width": 20, "height": 20, "alpha": 0}
      ],
      "transitions": [{"name": "Hit", "items": [
        {"target": "HitMark", "type": "Alpha", "from": 1, "to": 0, "time": 0, "duration": 0.5},
        {"target": "HitMark", "type": "Scale", "from": [2, 2], "to": [1, 1], "time": 0.25, "duration": 0.25,
         "ease": "QuadOut"}]}]
    }
  }
})";

class Widgets : public uitest::UiTest {
protected:
    Widgets() {
        UiPackage::AddPackage(kHud);
        view = As<UiComponent>(UiPackage::CreateObject("Fight", "CSFightingPanel"));
        root.AddChild(view);
    }
    // Controllers and transitions are handed out as raw pointers, which do not keep the panel
    // alive, so this member holds it for the test's length.
    std::shared_ptr<UiComponent> view;
};

TEST_F(Widgets, ProgressBarShowsTheHeldPartOfItsRange) {
    auto hp = As<UiProgressBar>(view->GetChild("HpProgressBar"));
    auto bar = hp->GetChild("bar");
    auto title = hp->GetChild("title");
    // The bar's full width is 200, so its width is 200 * (value - min) / (max - min), held to
    // 0..200: 15 in 10..20 gives 100.
    struct {
        double min, max, value;
        float barWidth;
        const char* title;
    } cases[] = {
        {0, 100, 33, 66, "33%"},
        {0, 100, 29, 58, "29%"},     // 0.29 * 100 is 28.999... in doubles
        {0, 100, 140, 200, "100%"},  // beyond the range: shown full, value kept
        {0, 100, -5, 0, "0%"},
        {50, 50, 50, 0, "0%"},  // an empty range fills nothing instead of dividing by zero
        {10, 20, 15, 100, "50%"},
    };
    // The rows reuse one bar, so min and max pass through mixed states; only the state after the
    // third setter is checked.
    for (const auto& c : cases) {
        hp->set_min(c.min);
        hp->set_max(c.max);
        hp->set_value(c.value);
        EXPECT_FLOAT_EQ(bar->width(), c.barWidth) << c.value;
        EXPECT_EQ(title->text(), c.title) << c.value;
        EXPECT_EQ(hp->value(), c.value);
    }
    hp->set_min(0);
    hp->set_max(3);
    hp->set_value(1);
    // The title must be rewritten by the type change itself, as no value is set after it.
    hp->set_titleType(ProgressTitleType::ValueAndMax);
    EXPECT_EQ(title->text(), "1/3");
}

TEST_F(Widgets, SliderFiresChangeForTheFingerNotForCode) {
    auto slider = As<UiSlider>(view->GetChild("SensitiveSlider"));
    std::vector<double> changes;
    slider->onChanged.Add([&](EventContext& e) { changes.push_back(e.data); });

    slider->set_value(80);
    EXPECT_TRUE(changes.empty());
    // Unlike the progress bar, which keeps 140 as its value, the slider stores the clamped number.
    slider->set_value(150);  // code is held to the range
    EXPECT_EQ(slider->value(), 100);

    // The slider starts at x 100 and is 400 wide, so x 200 is 100 / 400 of the range, or 25. Its
    // height spans 300 to 340, which puts y 320 in the middle.
    Begin(0, 100 + 100, 320);  // a quarter of the way along
    world.RunFrames(1);
    Move(0, 100 + 301, 320);  // 75.25 rounds to 75
    world.RunFrames(1);
    Move(0, 100 + 302, 320);  // 75.5 rounds to 76
    world.RunFrames(1);
    Move(0, 100 + 302.5f, 320);  // still 76: no change, no event
    world.RunFrames(1);
    Move(0, 900, 320);  // past the end: the maximum
    world.RunFrames(1);
    End(0, 900, 320);
    world.RunFrames(1);
    // Five finger positions give four events, and lifting the finger where it already was adds
    // none. The earlier setter calls left nothing here either.
    EXPECT_EQ(changes, (std::vector<double>{25, 75, 76, 100}));
    EXPECT_EQ(slider->value(), 100);
    // At the maximum the 20-wide grip is centred on the right end, so its left edge is at 390.
    EXPECT_FLOAT_EQ(slider->GetChild("grip")->x(), 400 - 10);
}

TEST_F(Widgets, ControllerChangesPageOnceAndRefusesPagesItLacks) {
    Controller* gun = view->GetController("CtrlGun");
    std::vector<int> seen;
    // The handler reads the index from the controller, so the new page must be in place before the
    // event fires.
    gun->onChanged.Add([&](EventContext& e) { seen.push_back(gun->selectedIndex()); });
    EXPECT_EQ(gun->pageCount(), 2);
    EXPECT_EQ(gun->selectedPage(), "rifle");

    gun->set_selectedIndex(1);
    gun->set_selectedIndex(1);  // the same page: no event
    gun->set_selectedPage("rifle");
    gun->set_selectedIndex(2);
    gun->set_selectedPage("laser");
    // From page 0 the five calls go to 1, stay, return to 0, and are then refused twice. The
    // refusals leave both the selected and the previous index alone.
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(gun->previousIndex(), 1);
    EXPECT_EQ(gun->selectedIndex(), 0);
    EXPECT_TRUE(log.Contains("page index 2 is not among its 2 pages"));
    EXPECT_TRUE(log.Contains("has no page 'laser'"));
}

TEST_F(Widgets, RadioButtonsSelectTheirPageAndShowTheSelection) {
    Controller* gun = view->GetController("CtrlGun");
    auto gun1 = view->GetChild("BtnGun1")->asButton();
    auto gun2 = view->GetChild("BtnGun2")->asButton();
    std::vector<int> seen;
    gun->onChanged.Add([&] { seen.push_back(gun->selectedIndex()); });
    EXPECT_TRUE(gun1->selected());
    EXPECT_FALSE(gun2->selected());

    // BtnGun2 covers 620..720 by 1000..1100, so this is its centre.
    Tap(670, 1050);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(gun1->selected());
    EXPECT_TRUE(gun2->selected());
    Tap(670, 1050);  // the page already shown: nothing changes
    EXPECT_EQ(seen, std::vector<int>{1});

    gun->set_selectedIndex(0);  // code moves the buttons too
    EXPECT_TRUE(gun1->selected());
    EXPECT_FALSE(gun2->selected());
}

TEST_F(Widgets, TransitionRunsOverFramesAndCompletesOnce) {
    Transition* hit = view->GetTransition("Hit");
    auto mark = view->GetChild("HitMark");
    // The duration is the latest end among the items, not their sum: alpha ends at 0.5 and scale
    // at 0.25 + 0.25.
    ASSERT_FLOAT_EQ(hit->totalDuration(), 0.5f);
    int completed = 0;
    hit->Play([&] { ++completed; });
    EXPECT_TRUE(hit->playing());
    EXPECT_FLOAT_EQ(mark->alpha(), 1.0f);   // the start values apply at once
    EXPECT_FLOAT_EQ(mark->scaleX(), 1.0f);  // the scale item has not begun: the object keeps its own

    world.RunFrames(12);  // 0.2 s
    EXPECT_NEAR(mark->alpha(), 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(mark->scaleX(), 1.0f);
    // Frames last 1/60 s. The scale item is at (0.3 - 0.25) / 0.25 = 0.2, QuadOut turns that into
    // 0.2 * 1.8 = 0.36, and the scale falls from 2 to 1.64.
    world.RunFrames(6);  // 0.3 s: the scale item is a fifth in, eased
    EXPECT_NEAR(mark->alpha(), 0.4f, 1e-3f);
    EXPECT_NEAR(mark->scaleX(), 2.0f - 0.2f * (2 - 0.2f), 1e-3f);
    // The end is checked from both sides, at frames 29 and 31, so that rounding in the summed
    // frame times at frame 30 cannot decide the result.
    world.RunFrames(11);
    EXPECT_TRUE(hit->playing());
    EXPECT_EQ(completed, 0);
    world.RunFrames(2);
    EXPECT_FALSE(hit->playing());
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(mark->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(mark->scaleX(), 1.0f);
    world.RunFrames(30);
    EXPECT_EQ(completed, 1);
}

TEST_F(Widgets, TransitionPlayedAgainRestartsAndDropsTheEarlierCallback) {
    Transition* hit = view->GetTransition("Hit");
    auto mark = view->GetChild("HitMark");
    std::vector<int> completed;
    hit->Play([&] { completed.push_back(1); });
    world.RunFrames(20);
    hit->Play([&] { completed.push_back(2); });
    EXPECT_FLOAT_EQ(mark->alpha(), 1.0f);
    // Forty frames after the first Play, its run of 30 would be over; the empty list shows that
    // its callback was dropped and the second run began afresh.
    world.RunFrames(20);
    EXPECT_TRUE(completed.empty());
    world.RunFrames(15);
    EXPECT_EQ(completed, std::vector<int>{2});

    // Twice in a row with a delay: the callback comes after both rounds.
    int done = 0;
    // The arguments after the callback are the number of rounds and the delay: 0.5 + 2 * 0.5 s is
    // 90 frames, which the checks at 85 and 95 enclose.
    hit->Play([&] { ++done; }, 2, 0.5f);
    world.RunFrames(85);  // 0.5 s of delay and 0.5 s twice
    EXPECT_EQ(done, 0);
    world.RunFrames(10);
    EXPECT_EQ(done, 1);
}

TEST_F(Widgets, TransitionOfADisposedViewEndsQuietly) {
    Transition* hit = view->GetTransition("Hit");
    int completed = 0;
    hit->Play([&] { ++completed; });
    world.RunFrames(5);
    // Only 5 of the 30 frames have played, so the transition is cut off midway. The 60 frames that
    // follow would be enough to complete it if it were still running.
    view->Dispose();
    view.reset();
    world.RunFrames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.messages(engine::LogLevel::Exception).empty());
}

}  // namespace
