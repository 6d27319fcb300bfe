// Sequences: placement (append, join, insert, callbacks), loops, targets and what cannot be placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/transform.h"
#include "support/test_world.h"
#include "tween/tween_shortcuts.h"

using tween::Ease;
using tween::LoopType;

namespace {

class Sequences : public ::testing::Test {
protected:
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    // Children write to these floats through pointers, so a tween must not run on after the
    // fixture is gone. The world steps 1/60 s a frame, which makes 60 frames one second of
    // sequence time.
    float a = 0, b = 0, c = 0;

    // The pointer is copied into both lambdas, so the float it names must outlive the tween. With
    // the linear ease a value halfway through its time is halfway to `end`, which the expected
    // numbers below rely on.
    tween::TweenerPtr Linear(float* out, float end, float duration) {
        auto t = tween::ToFloat([out] { return *out; }, [out](float v) { *out = v; }, end, duration);
        t->SetEase(Ease::Linear);
        return t;
    }
};

// The museum reward's shape: two joined tweens, two more joined after them, then a callback.
TEST_F(Sequences, AppendJoinAndCallbackTiming) {
    std::vector<std::string> events;
    auto seq = tween::NewSequence();
    // Join places a tween at the start of the last appended one, not at its end. So a runs 0..1 s,
    // the first b 0..0.5 s, c and the second b 1..2 s, and the callback sits at 2 s.
    seq->Append(Linear(&a, 1.0f, 1.0f))
        .Join(Linear(&b, 1.0f, 0.5f))
        .Append(Linear(&c, 1.0f, 1.0f))
        .Join(Linear(&b, 0.0f, 1.0f))  // b again, from where the first left it
        .AppendCallback([&] { events.push_back("callback@" + std::to_string(engine::Time::frameCount())); });
    seq->OnComplete([&] { events.push_back("complete@" + std::to_string(engine::Time::frameCount())); });
    EXPECT_FLOAT_EQ(seq->duration(), 2.0f);

    world.RunFrames(30);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f) << "not started yet";
    // Frame 90 is 1.5 s: c is halfway up, and b is halfway down from the 1 its first tween left.
    world.RunFrames(60);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    world.RunFrames(29);
    EXPECT_TRUE(events.empty());
    world.RunFrames(1);
    // Both fall on frame 120, and the callback placed at the very end still runs before the
    // sequence reports its own completion.
    EXPECT_EQ(events, (std::vector<std::string>{"callback@120", "complete@120"}));
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(seq->active());
}

TEST_F(Sequences, InsertIntervalAndDelay) {
    std::vector<long long> calls;
    auto seq = tween::NewSequence();
    // In sequence time: the interval fills 0..0.5, a runs 0.5..1, b is inserted at 0.25..0.5 and
    // the callback at 0.75. Inserting does not move what was appended. The delay below shifts all
    // of it by 0.5 s, or 30 frames.
    seq->AppendInterval(0.5f)
        .Append(Linear(&a, 1.0f, 0.5f))
        .Insert(0.25f, Linear(&b, 1.0f, 0.25f))
        .InsertCallback(0.75f, [&] { calls.push_back(engine::Time::frameCount()); });
    seq->SetDelay(0.5f);
    world.RunFrames(44);  // just short of 0.25 s into the sequence
    EXPECT_EQ(b, 0.0f);
    world.RunFrames(16);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(a, 0.0f, 1e-4f);
    world.RunFrames(14);
    EXPECT_TRUE(calls.empty());
    // Frame 75 is 1.25 s, less the 0.5 s delay gives 0.75 s: the callback's time and the middle of
    // a's run.
    world.RunFrames(1);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(calls, std::vector<long long>{75});
    world.RunFrames(15);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(seq->active());
}

// The Translate game's 1.3 s wait before it reports a pick: once, on the first frame at or after the time.
TEST_F(Sequences, ADelayedCallRunsOnceAfterItsTimeUnlessKilled) {
    std::vector<long long> calls;
    tween::DelayedCall(1.3f, [&] { calls.push_back(engine::Time::frameCount()); });
    auto cancelled = tween::DelayedCall(0.5f, [&] { calls.push_back(-1); });
    world.RunFrames(10);
    // Killed at frame 10, well before its own time at frame 30; a -1 in the list would show that
    // it ran anyway.
    cancelled->Kill();
    world.RunFrames(120);
    EXPECT_EQ(calls, std::vector<long long>{78}) << "made before frame 1, 1.3 s is 78 frames";
}

struct SequenceLoopCase {
    const char* name;
    LoopType type;
    int loops;
    int frames;
    float expected;  // a, which the sequence moves 0 -> 1 over its second
    int atStart;     // calls of the callback placed at the start ...
    int atEnd;       // ... and of the one at the end; callbacks fire on forward runs only
};

TEST_F(Sequences, LoopsReplayTheChildren) {
    const SequenceLoopCase cases[] = {
        {"restart, second run rewound", LoopType::Restart, 2, 75, 0.25f, 2, 1},
        {"restart, done", LoopType::Restart, 2, 120, 1.0f, 2, 2},
        {"yoyo, coming back", LoopType::Yoyo, 2, 75, 0.75f, 1, 1},
        {"yoyo, back home", LoopType::Yoyo, 2, 120, 0.0f, 1, 1},
        {"yoyo, out again", LoopType::Yoyo, 3, 150, 0.5f, 2, 1},
    };
    for (const SequenceLoopCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The child reads its start from a when it begins, so a value left by the previous case
        // would shift the whole run.
        a = 0;
        int atStart = 0, atEnd = 0;
        auto seq = tween::NewSequence();
        seq->AppendCallback([&] { ++atStart; }).Append(Linear(&a, 1.0f, 1.0f)).AppendCallback([&] {
            ++atEnd;
        });
        seq->SetLoops(k.loops, k.type);
        world.RunFrames(k.frames);
        EXPECT_NEAR(a, k.expected, 1e-4f);
        EXPECT_EQ(atStart, k.atStart);
        EXPECT_EQ(atEnd, k.atEnd);
        // Some cases stop in mid run. Without the kill their sequence would go on writing a during
        // the next case and counting into variables that have gone out of scope.
        seq->Kill();
    }
}

TEST_F(Sequences, KilledByTargetAndSurvivingADestroyedChildTarget) {
    engine::GameObject* host = world.CreateGameObject("host");
    engine::GameObject* doomed = world.CreateGameObject("doomed");
    int completes = 0;
    auto seq = tween::NewSequence();
    seq->Append(tween::LocalMoveX(doomed->transform(), 5.0f, 0.5f)).Join(Linear(&a, 1.0f, 1.0f));
    seq->SetTarget(host).OnComplete([&] { ++completes; });
    world.RunFrames(10);
    // Only the first child loses its target, at frame 10. The sequence keeps its full second and
    // completes at frame 60.
    engine::Destroy(doomed);
    world.RunFrames(50);
    EXPECT_EQ(a, 1.0f) << "the other child played on";
    EXPECT_EQ(completes, 1);

    auto second = tween::NewSequence();
    second->Append(Linear(&b, 1.0f, 1.0f)).SetTarget(host);
    world.RunFrames(30);
    // The first sequence has the same target but has already finished, so only the second is
    // counted, and its child is not counted separately.
    EXPECT_EQ(tween::KillTweensOf(host), 1);
    float frozen = b;
    world.RunFrames(30);
    EXPECT_EQ(b, frozen);
    EXPECT_TRUE(log.messages(engine::LogLevel::Exception).empty());
}

TEST_F(Sequences, RefusesWhatCannotBePlaced) {
    auto playing = Linear(&a, 1.0f, 1.0f);
    world.RunFrames(1);  // started on its own
    auto inOther = Linear(&b, 1.0f, 1.0f);
    auto first = tween::NewSequence();
    first->Append(inOther);
    auto seq = tween::NewSequence();
    // Four refusals, each with one warning: a tween that already runs, one that belongs to another
    // sequence, a null and the sequence itself. The chain goes on after each of them.
    seq->Append(playing).Append(inOther).Append(nullptr).Append(seq);
    EXPECT_EQ(seq->childCount(), 0u);
    EXPECT_EQ(log.messages(engine::LogLevel::Warning).size(), 4u);

    auto late = Linear(&c, 1.0f, 1.0f);
    // The interval gives the sequence a second to run, so one frame later it has started but not
    // ended. It does not count as a child.
    seq->AppendInterval(1.0f);
    world.RunFrames(1);
    seq->Append(late);  // the sequence has started
    EXPECT_EQ(seq->childCount(), 0u);
    EXPECT_EQ(log.messages(engine::LogLevel::Warning).size(), 5u);
}

TEST_F(Sequences, ChildrenDoNotPlayOnTheirOwn) {
    auto child = Linear(&a, 1.0f, 0.5f);
    auto seq = tween::NewSequence();
    seq->AppendInterval(1.0f).Append(child);
    world.RunFrames(30);
    EXPECT_EQ(a, 0.0f);
    // The sequence alone is counted as active. The child would have finished by frame 30 on its
    // own, but in its place it runs from frame 60 to frame 90.
    EXPECT_EQ(world.Service<tween::TweenService>().ActiveCount(), 1);
    world.RunFrames(60);
    EXPECT_EQ(a, 1.0f);
}

}  // namespace
