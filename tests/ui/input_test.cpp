// Touches reaching UI objects: clicks on the topmost touchable object only, touch begin and end on a
// held button, "is the touch over the UI", finger positions in UI units, and handlers that throw.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "ui/ui_button.h"
#include "ui/ui_image.h"
#include "ui_fixture.h"

using namespace ui;

namespace {

// Counts the frames that ran to their late updates.
class FrameCounter : public engine::Component {
    ENGINE_COMPONENT("Tests.FrameCounter")
public:
    // Must be set before the first late update, which writes through it without a check. The test
    // sets it right after adding the component.
    int* n = nullptr;
    void LateUpdate() override { ++*n; }
};

// Two buttons overlapping at (150..200, 150..200) inside a panel; "upper" is added last, so it lies on top.
class Clicks : public uitest::UiTest {
protected:
    Clicks() {
        panel = std::make_shared<UiComponent>();
        panel->set_name("panel");
        panel->MakeFullScreen();
        root.AddChild(panel);
        lower = MakeButton("lower", 100, 100);
        upper = MakeButton("upper", 150, 150);
    }
    // The click handler keeps the bare `name` pointer, so pass string literals or text that
    // outlives the button.
    std::shared_ptr<UiButton> MakeButton(const char* name, float x, float y) {
        auto b = std::make_shared<UiButton>();
        b->set_name(name);
        b->SetXY(x, y);
        b->SetSize(100, 100);
        b->onClick.Add([this, name] { clicks.push_back(name); });
        panel->AddChild(b);
        return b;
    }

    // These references keep the objects alive after the panel is disposed, so a test can still
    // name them.
    std::shared_ptr<UiComponent> panel;
    std::shared_ptr<UiButton> lower, upper;
    std::vector<std::string> clicks;
};

TEST_F(Clicks, ReachTheTopmostTouchableObjectOnly) {
    struct {
        const char* what;
        std::function<void()> arrange;
        float x, y;
        std::vector<std::string> expected;
    } cases[] = {
        {"overlap goes to the one on top", [] {}, 175, 175, {"upper"}},
        {"outside the upper one", [] {}, 120, 120, {"lower"}},
        {"on nothing", [] {}, 400, 400, {}},
        {"upper not touchable", [this] { upper->set_touchable(false); }, 175, 175, {"lower"}},
        {"upper hidden", [this] { upper->set_visible(false); }, 175, 175, {"lower"}},
        {"lower raised by sorting order", [this] { lower->set_sortingOrder(1); }, 175, 175, {"lower"}},
        {"panel not touchable", [this] { panel->set_touchable(false); }, 175, 175, {}},
        {"panel hidden", [this] { panel->set_visible(false); }, 120, 120, {}},
        {"panel moved", [this] { panel->SetXY(300, 0); }, 475, 175, {"upper"}},
        {"panel scaled about its origin", [this] { panel->SetScale(2, 2); }, 250, 250, {"lower"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state. The `arrange` steps change the shared objects and
        // are not undone, so a property changed by a new case needs its reset here.
        panel->SetXY(0, 0);
        panel->SetScale(1, 1);
        panel->set_visible(true);
        panel->set_touchable(true);
        for (auto& b : {lower, upper}) {
            b->set_visible(true);
            b->set_touchable(true);
            b->set_sortingOrder(0);
            panel->AddChild(b);  // back to the order they were made in: lower, then upper
        }
        c.arrange();
        clicks.clear();
        Tap(c.x, c.y);
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(Clicks, NeedTheFingerToComeUpOverTheSameObject) {
    struct {
        const char* what;
        float beginX, endX;
        std::vector<std::string> expected;
    } cases[] = {
        {"slid off onto nothing", 120, 400, {}},
        {"slid from lower onto upper", 120, 230, {}},
        {"slid within the button", 160, 240, {"upper"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        Begin(0, c.beginX, 180);
        // A frame after each event lets the stage see begin, move and end one at a time.
        world.RunFrames(1);
        Move(0, c.endX, 180);
        world.RunFrames(1);
        End(0, c.endX, 180);
        world.RunFrames(1);
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(Clicks, TapWithinOneFrameStillClicks) {
    Begin(0, 175, 175);
    // Both events wait in the queue for the same frame, so the finger is never seen resting on the
    // button between two frames.
    End(0, 175, 175);
    world.RunFrames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
}

TEST_F(Clicks, MouseClicksWhenNoFingerIsDown) {
    engine::Vector2 p = Screen(120, 120);
    // The press carries only a button number, so the move must be queued first to put the pointer
    // over the button.
    world.input().Queue(engine::InputEvent::MouseMove(p));
    world.input().Queue(engine::InputEvent::MouseDown(0));
    world.RunFrames(1);
    world.input().Queue(engine::InputEvent::MouseUp(0));
    world.RunFrames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"lower"});
    // A finger mirrored on the mouse presses once, not twice.
    Tap(120, 120);
    EXPECT_EQ(clicks, (std::vector<std::string>{"lower", "lower"}));
}

TEST_F(Clicks, BubbleToParentsUntilStopped) {
    std::vector<std::string> seen;
    // The panel hears the click of its child, and the initiator is still the button that was hit,
    // not the panel.
    panel->onClick.Add([&](EventContext& e) { seen.push_back("panel:" + e.initiator->name()); });
    Tap(120, 120);
    EXPECT_EQ(seen, std::vector<std::string>{"panel:lower"});
    // Added after the first tap, so only the second one is stopped at the button and the panel's
    // count stays at 1.
    lower->onClick.Add([](EventContext& e) { e.StopPropagation(); });
    Tap(120, 120);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Clicks, HeldButtonReportsTouchBeginAndEnd) {
    // A fire button: held while the finger is down, whether it comes up over the button or not.
    std::vector<std::string> events;
    lower->onTouchBegin.Add([&] { events.push_back("begin"); });
    lower->onTouchEnd.Add([&] { events.push_back("end"); });
    Begin(1, 120, 120);
    world.RunFrames(1);
    EXPECT_TRUE(lower->down());
    world.RunFrames(10);
    // Ten more frames of holding do not repeat the begin.
    EXPECT_EQ(events, std::vector<std::string>{"begin"});
    Move(1, 600, 600);
    world.RunFrames(1);
    // The finger comes up far outside, yet the button that took the begin gets the end as well. No
    // click follows, because the release is not over it.
    End(1, 600, 600);
    world.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(lower->down());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Clicks, ThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    // Runs between the recording handler from MakeButton and the counter added next, so the checks
    // cover handlers on both sides of the throw.
    upper->onClick.Add([] { throw std::runtime_error("bad handler"); });
    int later = 0;
    upper->onClick.Add([&] { ++later; });  // the next handler of the same click
    int updates = 0;
    world.CreateGameObject("counter")->AddComponent<FrameCounter>()->n = &updates;

    Tap(175, 175);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
    // Tap spends two frames, one for the press and one for the release.
    EXPECT_EQ(updates, 2);  // both frames ran to their end
    auto exceptions = log.messages(engine::LogLevel::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("onClick on 'upper' failed: bad handler"), std::string::npos)
        << exceptions[0];
}

TEST_F(Clicks, TouchOverUIAndFingerPositions) {
    auto knob = std::make_shared<UiImage>();  // an image takes touches like any object
    knob->SetXY(500, 500);
    knob->SetSize(50, 50);
    panel->AddChild(knob);
    Stage& stage = Stage::inst();
    EXPECT_FALSE(stage.isTouchOnUI());

    Begin(3, 520, 520);   // on the knob
    Begin(4, 700, 1200);  // on the panel's empty area (a panel is not opaque)
    // The touches are only queued until a frame has run; before that the stage does not know the
    // fingers.
    world.RunFrames(1);
    EXPECT_TRUE(stage.IsTouchOnUI(3));
    EXPECT_FALSE(stage.IsTouchOnUI(4));
    EXPECT_TRUE(stage.isTouchOnUI());
    EXPECT_EQ(root.GlobalToLocal(stage.GetTouchPosition(4)), engine::Vector2(700, 1200));

    // No frame runs between these changes and the checks, so the answer follows the objects'
    // present state and not the one at touch begin.
    panel->set_opaque(true);
    EXPECT_TRUE(stage.IsTouchOnUI(4));
    knob->set_touchable(false);
    // Has to be switched off again: an opaque panel behind the untouchable knob would catch finger
    // 3 and the answer would be true.
    panel->set_opaque(false);
    EXPECT_FALSE(stage.IsTouchOnUI(3));

    End(3, 520, 520);
    End(4, 700, 1200);
    world.RunFrames(2);
    EXPECT_FALSE(stage.isTouchOnUI());
    EXPECT_EQ(stage.touchCount(), 0);
}

TEST_F(Clicks, ObjectDisposedByItsOwnClickStopsQuietly) {
    // Removes the whole panel, the clicked button included, while that button's click is still
    // being handled. The recording handler was added earlier and has run by then.
    upper->onClick.Add([this] { panel->Dispose(); });
    Tap(175, 175);
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
    EXPECT_EQ(root.numChildren(), 0);
    // The same spot again: with the panel gone from the root nothing is hit, so the list does not
    // grow.
    Tap(175, 175);
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
}

}  // namespace
