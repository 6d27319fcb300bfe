// Input: touches through their phases, keys, virtual axes and buttons, and the input script file.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "support/test_world.h"

using namespace engine;

namespace {

TEST(Input, TouchGoesThroughItsPhasesAndIsGoneAfterItEnds) {
    qbtest::HeadlessWorld world;
    InputState& in = world.input();
    // The event is queued here and shows in the input state once the next Step has run, so each
    // change below is followed by a Step before it is checked.
    world.TouchBegan(3, 100, 200);
    world.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0) == false);  // only finger 0 drives the mouse
    // With no new event for the finger, the touch remains and its phase turns to Stationary.
    world.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    world.TouchMoved(3, 110, 190);
    world.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position less the last one: 110 - 100 and 190 - 200.
    EXPECT_TRUE(in.GetTouch(0).deltaPosition == Vector2(10, -10));
    world.TouchEnded(3, 110, 190);
    world.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for the one frame that reports Ended; the frame after drops
    // it.
    world.Step();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.GetTouch(5).fingerId, 0);  // out of range: a default touch, no crash
}

TEST(Input, KeysAxesAndButtons) {
    qbtest::HeadlessWorld world;
    InputState& in = world.input();
    world.KeyDown(KeyCode::D);
    world.KeyDown(KeyCode::Space);
    world.Step();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::D));
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1);
    // One frame of 1/60 s at 3 units a second gives 0.05, while the raw axis jumps straight to 1.
    EXPECT_NEAR(in.GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);  // smoothed towards 1
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    world.Step();
    // GetKeyDown holds just for the frame of the press, while GetKey stays true for as long as the
    // key is held.
    EXPECT_FALSE(in.GetKeyDown(KeyCode::D));
    EXPECT_TRUE(in.GetKey(KeyCode::D));
    world.KeyUp(KeyCode::D);
    world.Step();
    EXPECT_TRUE(in.GetKeyUp(KeyCode::D));
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0);
}

TEST(Input, ScriptFileQueuesEventsAtTheirFramesAndReportsBadLines) {
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    int queued = world.input().ParseScript(
        "# autoplay\n"
        "2 touch 0 began 10 20\n"
        "+1 touch 0 moved 15 25\n"
        "+1 touch 0 ended 15 25\n"
        "5 key down Escape\n"
        "6 touch zero began 1 1\n"
        "6 key down NoSuchKey\n"
        "7 axis Horizontal -0.5\n",
        "play.txt");
    // Seven lines describe events and two of them are refused, which leaves five. A bad line is
    // reported and skipped, and the lines after it are still read. The reported numbers count the
    // comment line too.
    EXPECT_EQ(queued, 5);
    EXPECT_TRUE(log.Contains("Input script 'play.txt' line 6: cannot read"));
    EXPECT_TRUE(log.Contains("Input script 'play.txt' line 7: cannot read"));
    std::vector<TouchPhase> phases;
    bool escape = false;
    // A "+1" counts from the event before it, so the touch begins on frame 2, moves on 3 and ends
    // on 4. With no idle frame between them, no Stationary phase is collected.
    for (int f = 1; f <= 7; ++f) {
        world.Step();
        if (world.input().touchCount()) phases.push_back(world.input().GetTouch(0).phase);
        // The key press is visible for a single frame, so it is remembered across the loop.
        escape = escape || world.input().GetKeyDown(KeyCode::Escape);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_TRUE(escape);
    // The scripted axis value is read back at once and in full, without the smoothing that keys
    // get.
    EXPECT_FLOAT_EQ(world.input().GetAxis("Horizontal"), -0.5f);
}

// Common number parsers accept "inf" and "nan" as floating-point values, so the script reader has
// to refuse them itself.
TEST(Input, ScriptNumbersThatNameNoFrameOrPositionAreRefused) {
    const char* const lines[] = {
        "+9223372036854775807 key down A",  // past the last frame a frame number holds
        "1 touch 0 began inf 20",
        "1 mouse move 10 -inf",
        "1 axis Horizontal nan",
        "1 scroll 0 NaN",
    };
    for (const char* line : lines) {
        // A fresh world and log for each line keep one line's events and messages from counting
        // for the next.
        qbtest::HeadlessWorld world;
        qbtest::LogCapture log;
        EXPECT_EQ(world.input().ParseScript(line, "odd.txt"), 0) << line;
        EXPECT_EQ(world.input().pendingEvents(), 0u) << line;
        EXPECT_TRUE(log.Contains("Input script 'odd.txt' line 1: ")) << line;
    }
}

}  // namespace
