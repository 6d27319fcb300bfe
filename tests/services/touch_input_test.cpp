// Touch input: the stick touch's dead zone and speed rate, the touch pool, the two-finger joystick over
// the UI stage (stick finger, look finger, pitch clamp), and the overworld's one-finger TouchScreen in
// the editor and on a device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "services/joystick.h"
#include "services/joystick_touch.h"
#include "services/screen_touch.h"
#include "services/touch_screen.h"
#include "services/touch_stack.h"
#include "support/test_world.h"
#include "ui/stage.h"
#include "ui/ui_image.h"
#include "ui/ui_root.h"

using namespace Scripts;
using engine::Vector2;
using engine::Vector3;

namespace {

// Compares each axis with a small tolerance, because the positions and directions come out of
// normalising and scaling.
void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// ---- the stick touch --------------------------------------------------------------------------------

TEST(JoyStickTouch, DeadZoneSpeedRateAndTheKnobCircle) {
    // Rectangle 200 x 200 at the origin, centre (100, 100), moving radius 80, dead zone 40 / 2 = 20.
    struct Step {
        // A step is one input and the full state expected after it: the position returned for the
        // knob, both flags, the rate and the direction.
        enum Kind { Start, Move } kind;
        Vector2 pos;
        Vector2 returned;
        bool follow, drag;
        float speed;
        Vector2 dir;
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
    };
    // The rate is the distance from the centre divided by 80: a finger at (150, 100) is 50 away
    // and gives 0.625. At (100, 400) the distance of 300 is cut to the radius, so the knob goes to
    // (100, 180) with rate 1. A start in the dead zone reports rate 0, but a move there already
    // reports 5 / 80, so the drag flag and not the rate tells whether the stick counts as pushed.
    const Case cases[] = {
        {"a start outside the rectangle grabs nothing",
         {{Step::Start, {300, 300}, {100, 100}, false, false, 0, {0, 0}}}},
        {"a start in the dead zone follows without dragging",
         {{Step::Start, {110, 100}, {110, 100}, true, false, 0, {0, 0}}}},
        {"a start outside the dead zone drags at once",
         {{Step::Start, {150, 100}, {150, 100}, true, true, 50.0f / 80, {1, 0}}}},
        {"beyond the moving radius the rate is 1 and the knob stays on the circle",
         {{Step::Start, {150, 100}, {150, 100}, true, true, 50.0f / 80, {1, 0}},
          {Step::Move, {100, 400}, {100, 180}, true, true, 1, {0, 1}}}},
        {"once out of the dead zone it keeps dragging back inside it",
         {{Step::Start, {105, 100}, {105, 100}, true, false, 0, {0, 0}},
          {Step::Move, {105, 100}, {105, 100}, true, false, 5.0f / 80, {1, 0}},
          {Step::Move, {100, 150}, {100, 150}, true, true, 50.0f / 80, {0, 1}},
          {Step::Move, {100, 95}, {100, 95}, true, true, 5.0f / 80, {0, -1}}}},
        {"a finger dragged out of the rectangle keeps its flags",
         {{Step::Start, {150, 100}, {150, 100}, true, true, 50.0f / 80, {1, 0}},
          {Step::Move, {100, 260}, {100, 180}, true, true, 1, {0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The stack is static and hands out freed touches with their old geometry, so leftovers
        // from an earlier test would give the wrong rectangle.
        TouchStack::Clear();
        TouchPtr t = TouchStack::CreateJoyStickTouch({0, 0, 200, 200}, 80, 40, {100, 100});
        for (const Step& s : c.steps) {
            Vector2 got = s.kind == Step::Start ? t->TouchStart(s.pos) : t->TouchMove(s.pos);
            ExpectNear(got, s.returned, "returned position");
            EXPECT_EQ(t->IsCanFollow(), s.follow);
            EXPECT_EQ(t->IsCanDrag(), s.drag);
            EXPECT_NEAR(t->SpeedRate(), s.speed, 1e-5);
            ExpectNear(t->Dir(), s.dir, "direction");
        }
        // The end clears the flags and the direction but leaves the last rate standing. After an
        // end the rate alone must not be read as movement.
        const float lastRate = t->SpeedRate();
        t->TouchEnd({0, 0});
        EXPECT_FALSE(t->IsCanFollow() || t->IsCanDrag() || t->IsFirstTouchInRange());
        ExpectNear(t->Dir(), {0, 0}, "direction after the end");
        EXPECT_FLOAT_EQ(t->SpeedRate(), lastRate);
        // A finished touch counts as free, which is what lets the stack hand it out again.
        EXPECT_TRUE(t->IsUseless());
    }
}

TEST(TouchStack, OnlyAFreeTouchOnTopIsReusedAndItKeepsItsGeometry) {
    TouchStack::Clear();
    TouchPtr first = TouchStack::CreateJoyStickTouch({0, 0, 200, 200}, 80, 40, {100, 100});
    TouchPtr second = TouchStack::CreateJoyStickTouch({0, 0, 50, 50}, 10, 10, {25, 25});
    EXPECT_NE(first, second);  // the first is in use
    second->TouchEnd({0, 0});
    // The geometry passed here is ignored because a freed touch is on top: the result still has
    // radius 10 and centre (25, 25). A caller that needs another rectangle has to clear the stack
    // first.
    TouchPtr again = TouchStack::CreateJoyStickTouch({0, 0, 999, 999}, 1, 1, {1, 1});
    EXPECT_EQ(again, second);
    EXPECT_FALSE(again->IsUseless());
    auto* stick = static_cast<JoyStickTouch*>(again.get());
    EXPECT_FLOAT_EQ(stick->movingRadius(), 10);
    ExpectNear(stick->center(), {25, 25}, "centre kept");

    // A recycled touch stands in the stack again on top of its first entry; kinds keep apart.
    again->TouchEnd({0, 0});
    // Two touches were created and one of them was recycled, so the stack holds three entries for
    // two objects.
    EXPECT_EQ(TouchStack::Find(JoyStickTouch::kTypeName)->size(), 3u);
    TouchPtr screen = TouchStack::CreateScreenTouch();
    EXPECT_NE(dynamic_cast<ScreenTouch*>(screen.get()), nullptr);
    screen->TouchStart({10, 10});
    // The finger moves by (0, 20) and the direction comes out with length 1. A screen touch gives
    // no rate, so that stays 0.
    screen->TouchMove({10, 30});
    ExpectNear(screen->Dir(), {0, 1}, "screen drag");
    EXPECT_FLOAT_EQ(screen->SpeedRate(), 0);
    screen->TouchEnd({10, 30});
    EXPECT_EQ(TouchStack::CreateScreenTouch(), screen);
    // The screen touch has a stack of its own, so using it leaves the three joystick entries
    // alone.
    EXPECT_EQ(TouchStack::Find(JoyStickTouch::kTypeName)->size(), 3u);
}

// ---- the joystick -----------------------------------------------------------------------------------

class MoveInput : public engine::Component, public IJoyStickInput {
    ENGINE_COMPONENT("Test.MoveInput")

public:
    void SetDirection(Vector3 d) override { direction = d; }
    void SetSpeedRate(float r) override { speedRate = r; }
    Vector3 direction{9, 9, 9};  // not written yet
    // The stick sends rates from 0 to 1, so -1 shows that SetSpeedRate has not been called.
    float speedRate = -1;
};

class StickDriver : public engine::Component {
    ENGINE_COMPONENT("Test.StickDriver")

public:
    // The joystick is a plain object and gets no frame calls of its own, so this component passes
    // them on. The pointer is set after the component has been added, hence the null check.
    void Update() override {
        if (stick) stick->OnUpdate();
    }
    JoyStick* stick = nullptr;
};

class Joystick : public ::testing::Test {
protected:
    Joystick() {
        // Without this the joystick could be given a freed touch of an earlier test, with that
        // test's centre and radius.
        TouchStack::Clear();
        ui::UiRoot& root = ui::UiRoot::inst();
        // Background 300 x 300 at (100, 1500); knob 100 x 100 at (200, 1600): centre (250, 1650), moving
        // radius 150, dead zone 25, grab rectangle 350 x 350.
        bg = std::make_shared<ui::UiGraph>();
        bg->SetXY(100, 1500);
        bg->SetSize(300, 300);
        root.AddChild(bg);
        knob = std::make_shared<ui::UiImage>();
        knob->SetXY(200, 1600);
        knob->SetSize(100, 100);
        // A knob that took touches would lie over the background and catch the finger meant for
        // it.
        knob->set_touchable(false);
        root.AddChild(knob);
        button = std::make_shared<ui::UiGraph>();
        button->SetXY(800, 100);
        button->SetSize(200, 100);
        root.AddChild(button);

        engine::GameObject* player = world.CreateGameObject("Player");
        input = player->AddComponent<MoveInput>();
        engine::GameObject* mount = world.CreateGameObject("CameraMount");
        // The mount is a child of the player, so turning the body carries the camera along while
        // the pitch tilts just the mount. This keeps the two angles apart.
        mount->transform()->SetParent(player->transform(), false);
        body = player->transform();
        pitch = mount->transform();
        stick = std::make_unique<JoyStick>(bg, knob, body, pitch, input, 0.0f, 0.0f);
        player->AddComponent<StickDriver>()->stick = stick.get();
    }

    // UI points to the engine's screen pixels (the content scale factor is 1 here).
    Vector2 Screen(Vector2 ui) const { return ui::UiRoot::inst().UIToScreen(ui); }
    // The tests give points in UI coordinates, while the world takes touches in engine pixels, so
    // every helper converts first. The touch takes effect in the next RunFrames.
    void Begin(int finger, Vector2 ui) {
        Vector2 s = Screen(ui);
        world.TouchBegan(finger, s.x, s.y);
    }
    void Move(int finger, Vector2 ui) {
        Vector2 s = Screen(ui);
        world.TouchMoved(finger, s.x, s.y);
    }
    void End(int finger, Vector2 ui) {
        Vector2 s = Screen(ui);
        world.TouchEnded(finger, s.x, s.y);
    }

    qbtest::HeadlessWorld world;
    std::shared_ptr<ui::UiGraph> bg, button;
    std::shared_ptr<ui::UiImage> knob;
    MoveInput* input;
    engine::Transform* body;
    engine::Transform* pitch;
    std::unique_ptr<JoyStick> stick;
};

TEST_F(Joystick, TheStickSendsNoDirectionUntilItsFingerHasLeftTheDeadZone) {
    const Vector2 c{250, 1650};
    EXPECT_FLOAT_EQ(stick->MovingRadius, 150);
    // This value is a diameter: the dead zone reaches half of it, 25, from the centre. The offsets
    // of 10 and 20 below stay inside and the one of 100 leaves it.
    EXPECT_FLOAT_EQ(stick->InvaildRadius, 50);
    ExpectNear(stick->StickDefaultPos, {200, 1600}, "knob rest");

    Begin(0, c + Vector2(10, 0));
    world.RunFrames(1);
    EXPECT_EQ(stick->leftFingerId(), 0);
    ExpectNear(knob->xy(), c + Vector2(10, 0), "knob follows into the dead zone");
    EXPECT_FLOAT_EQ(input->speedRate, -1);  // nothing sent

    Move(0, c + Vector2(20, 0));
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(input->speedRate, -1);

    Move(0, c + Vector2(100, 0));
    // The offset of 100 against the radius of 150 gives a rate of two thirds. The stick's plane
    // maps to the ground: right on the screen is x and up is z.
    world.RunFrames(1);
    EXPECT_NEAR(input->direction.x, 1, 1e-5);
    EXPECT_NEAR(input->direction.z, 0, 1e-5);
    EXPECT_NEAR(input->speedRate, 100.0f / 150, 1e-5);

    // Up on the screen is forward; far away the rate is 1 and the knob sits on the circle.
    Move(0, c + Vector2(0, -400));
    // UI y grows downwards, so -400 is upwards and z becomes +1. The distance of 400 is cut to
    // 150, which puts the knob at that distance from the centre.
    world.RunFrames(1);
    EXPECT_NEAR(input->direction.z, 1, 1e-5);
    EXPECT_NEAR(input->speedRate, 1, 1e-5);
    ExpectNear(knob->xy(), c + Vector2(0, -150), "knob on the circle");

    // Back in the dead zone it keeps sending, with a small rate.
    Move(0, c + Vector2(-5, 0));
    world.RunFrames(1);
    EXPECT_NEAR(input->direction.x, -1, 1e-5);
    // The finger is 5 from the centre, inside the dead zone, yet the stick still sends, because
    // leaving the zone once lasts until the finger is lifted.
    EXPECT_NEAR(input->speedRate, 5.0f / 150, 1e-5);

    // Lifting the finger sends a zero direction and a zero rate. Without them the receiver would
    // keep the last values and walk on.
    End(0, c);
    world.RunFrames(1);
    // An id of -1 means that no finger holds this role; 0 is a valid finger.
    EXPECT_EQ(stick->leftFingerId(), -1);
    EXPECT_EQ(input->direction, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(input->speedRate, 0);
    ExpectNear(knob->xy(), {200, 1600}, "knob back at rest");
}

TEST_F(Joystick, TheLookFingerIsTheFirstOneThatBeginsOffTheUiWhileNoneLooks) {
    Begin(0, {250, 1650});  // takes the stick
    world.RunFrames(1);
    // Inside the grab rectangle but beside the background: not over the UI, so it looks.
    Begin(1, {420, 1820});
    // The background covers x 100 to 400 and y 1500 to 1800, so (420, 1820) lies beside it. Finger
    // 0 holds the stick already, so this one is free to look.
    world.RunFrames(1);
    EXPECT_EQ(stick->leftFingerId(), 0);
    EXPECT_EQ(stick->rightFingerId(), 1);

    Begin(2, {500, 500});  // one look finger is enough
    world.RunFrames(1);
    EXPECT_EQ(stick->rightFingerId(), 1);

    // The look role must be given up first, or the following touches would be refused for that
    // reason and not because they lie over the UI.
    End(1, {420, 1820});
    world.RunFrames(1);
    EXPECT_EQ(stick->rightFingerId(), -1);
    // The button covers x 800 to 1000 and y 100 to 200, so this point is on it and the touch
    // belongs to the UI.
    Begin(3, {900, 150});  // over a button
    world.RunFrames(1);
    EXPECT_EQ(stick->rightFingerId(), -1);
    Begin(4, {300, 1700});  // on the stick while it is held, and over the UI
    world.RunFrames(1);
    EXPECT_EQ(stick->rightFingerId(), -1);
    EXPECT_EQ(stick->leftFingerId(), 0);
}

TEST_F(Joystick, PitchStaysWithinFortyFiveDegreesWhileYawIsUnbounded) {
    // The sensitivity is set high enough for the pitch to reach its bound and the yaw to pass a
    // full turn within the 900 frames.
    stick->CameraSensitivity = 40;
    Begin(5, {50, 20});
    world.RunFrames(1);
    ASSERT_EQ(stick->rightFingerId(), 5);
    // Down and to the right, a pixel a frame each way, for 15 s.
    for (int i = 1; i <= 900; ++i) {
        Move(5, {50.0f + i, 20.0f + i});
        world.RunFrames(1);
        // Checked in every frame, because a value that went over the bound and was pulled back
        // later would pass a single check at the end.
        ASSERT_LE(stick->rotationX(), 45.0f) << "frame " << i;
    }
    EXPECT_NEAR(stick->rotationX(), 45.0f, 0.5f);
    // The stored yaw is not wrapped at 360; only the pitch is clamped.
    EXPECT_GT(stick->rotationY(), 360.0f);
    Vector3 pitchAngles = pitch->localEulerAngles();
    EXPECT_NEAR(pitchAngles.x, stick->rotationX(), 1e-2);
    EXPECT_NEAR(pitchAngles.z, 0, 1e-3);
    // The transform reports its angle within one turn while the stored yaw keeps growing, so they
    // are compared modulo 360. The added ten turns keep the operand positive: 40 - 400 + 3600 =
    // 3240, which leaves 0.
    EXPECT_NEAR(std::fmod(body->localEulerAngles().y - stick->rotationY() + 3600.0f, 360.0f), 0, 1e-2);

    // A finger held still looks nowhere.
    const float yaw = stick->rotationY();
    // No move is queued for this frame, so the finger is stationary. The look input must fall to
    // zero, or the camera would go on turning.
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(stick->rotationY(), yaw);
    ExpectNear(stick->lookAtInput(), {0, 0}, "stationary finger");

    // Up again: the pitch turns back and stops at the other bound.
    for (int i = 1; i <= 900; ++i) {
        // The drag goes on from where the first one ended, (950, 920), so there is no jump. With x
        // fixed, just the pitch changes, from the upper bound to the lower.
        Move(5, {950.0f, 920.0f - i});
        world.RunFrames(1);
        ASSERT_GE(stick->rotationX(), -45.0f) << "frame " << i;
    }
    EXPECT_NEAR(stick->rotationX(), -45.0f, 0.5f);
}

// ---- the overworld touch screen ---------------------------------------------------------------------

class TouchScreenInput : public ::testing::Test {
protected:
    TouchScreenInput() {
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        // The touch screen works through the main camera, which is found by this tag. From z = -10
        // it looks at the plane z = 0 on which the points are reported.
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        screen = world.CreateGameObject("GameMgr")->AddComponent<TouchScreen>();
        screen->OnTouchStart = [this](Vector3 p) { Record("start", p); };
        screen->OnTouchMove = [this](Vector3 p) { Record("move", p); };
        screen->OnTouchEnd = [this](Vector3 p) { Record("end", p); };
    }

    // Names and points are stored side by side, so a test can check the order of the calls and the
    // position passed with each.
    void Record(const char* what, Vector3 p) {
        events.push_back(what);
        points.push_back(p);
    }

    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    TouchScreen* screen;
    std::vector<std::string> events;
    std::vector<Vector3> points;
};

TEST_F(TouchScreenInput, InTheEditorAPressAndReleaseInOneFrameFireStartMoveEnd) {
    // The platform is process-wide state. The local struct puts the old values back when the test
    // ends, also when it leaves early, so later tests do not run as the editor.
    const engine::Platform platform = engine::Application::platform();
    const std::string root = engine::Application::dataRoot();
    engine::Application::Configure(engine::Platform::WindowsEditor, dir.path());
    struct Restore {
        engine::Platform platform;
        std::string root;
        ~Restore() { engine::Application::Configure(platform, root); }
    } restore{platform, root};
    world.RunFrames(1);
    // All three events are queued before a single frame, so the press and the release are both
    // seen in the same update.
    world.input().Queue(engine::InputEvent::MouseMove({540, 960}));
    world.input().Queue(engine::InputEvent::MouseDown(0));
    world.input().Queue(engine::InputEvent::MouseUp(0));
    world.RunFrames(1);
    // The press, the held state and the release are handled one after the other in one update, so
    // even the shortest click gives a move between start and end.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "end"}));
    // The screen's centre lies on the camera's axis, on the plane z = 0.
    for (const Vector3& p : points) {
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_NEAR(p.y, 0, 1e-3);
        EXPECT_NEAR(p.z, 0, 1e-3);
    }
    EXPECT_FALSE(screen->isTouching);

    // Held over frames: move every frame until the release.
    events.clear();
    world.input().Queue(engine::InputEvent::MouseDown(0));
    world.RunFrames(3);
    world.input().Queue(engine::InputEvent::MouseUp(0));
    world.RunFrames(1);
    // The press frame gives a start and a move, the two held frames a move each, and the release
    // frame one more move before the end: four moves in all.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "move", "move", "move", "move", "end"}));
}

TEST_F(TouchScreenInput, OnADeviceMovesNeedNoStartButAnEndNeedsOne) {
    // The finger was down before the component's first frame: its first report is a move.
    world.TouchBegan(0, 100, 100);
    world.RunFrames(1);
    // This component is created after the touch began and so never sees the beginning. It has
    // callbacks of its own, apart from the fixture's recorder.
    TouchScreen* late = world.CreateGameObject("Late")->AddComponent<TouchScreen>();
    std::vector<std::string> seen;
    late->OnTouchMove = [&](Vector3) { seen.push_back("move"); };
    late->OnTouchStart = [&](Vector3) { seen.push_back("start"); };
    late->OnTouchEnd = [&](Vector3) { seen.push_back("end"); };
    world.TouchMoved(0, 120, 100);
    // A stationary finger is reported as a move too, which gives the second entry.
    world.RunFrames(2);  // moved, then stationary
    world.TouchEnded(0, 120, 100);
    world.RunFrames(1);
    // The lifted finger gives no end, because this component had not reported a start.
    EXPECT_EQ(seen, (std::vector<std::string>{"move", "move"}));
    EXPECT_FALSE(late->isTouching);
    // The field holds the last position in screen pixels with z 0, not the point in the world
    // passed to the callbacks.
    EXPECT_EQ(late->currentPos, Vector3(120, 100, 0));

    seen.clear();
    world.TouchBegan(0, 540, 960);
    world.RunFrames(1);
    world.TouchEnded(0, 540, 960);
    world.RunFrames(1);
    // Begin and end come in separate frames with nothing in between, so there is no move. A click
    // in the editor, by contrast, always brings one.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"}));
}

TEST_F(TouchScreenInput, WithoutAMainCameraNothingIsReportedAndOneLineSaysWhy) {
    qbtest::LogCapture log;
    // The camera goes before the first frame runs, so the component has no chance to use it.
    world.DestroyImmediate(engine::GameObject::Find("Main Camera"));
    for (int i = 0; i < 3; ++i) {
        world.TouchBegan(0, 10, 10);
        world.RunFrames(1);
        world.TouchEnded(0, 10, 10);
        world.RunFrames(1);
    }
    EXPECT_TRUE(events.empty());
    // Three taps leave a single line, so the message is logged once and not for every touch.
    EXPECT_EQ(log.Count("[Scripts]TouchScreen: no main camera; the touch is not reported"), 1);
}

}  // namespace
