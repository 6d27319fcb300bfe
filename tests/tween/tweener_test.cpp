// Tweens of values and transforms on the headless world's fixed 1/60 s step: timing, delays, loops,
// callbacks, targets and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/transform.h"
#include "support/test_world.h"
#include "tween/tween_shortcuts.h"

using engine::Vector3;
using tween::Ease;
using tween::LoopType;

namespace {

// Makes a tween in its first Update.
struct Maker : engine::Component {
    ENGINE_COMPONENT("Tests.TweenMaker")
    float* out = nullptr;
    // Keeps a handle on the tween so the test can still ask about it after it has ended; it also
    // marks that the tween was made.
    tween::TweenerPtr made;
    void Update() override {
        // Update runs every frame, and without this check each one would start another tween on
        // the same float.
        if (made) return;
        // Both lambdas go through `this` to `out`, so `out` must be set before the tween first
        // reads it and the component must outlive the tween.
        made = tween::ToFloat([this] { return *out; }, [this](float v) { *out = v; }, 1.0f, 0.5f);
        made->SetEase(Ease::Linear);
    }
};

class Tweens : public ::testing::Test {
protected:
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    float value = 0;

    // 0 -> 1 over `duration` seconds, linear, into `value`.
    tween::TweenerPtr Value(float duration, float end = 1.0f) {
        // The start is not passed in: it is whatever `value` holds when the tween starts. Tests
        // that reuse the fixture for several cases therefore reset `value` first.
        auto t = tween::ToFloat([this] { return value; }, [this](float v) { value = v; }, end, duration);
        t->SetEase(Ease::Linear);
        return t;
    }
    // Errors come first and exceptions after them, whatever order they were logged in. Warnings
    // are not included, so an empty result does not rule them out.
    std::vector<std::string> Problems() const {
        auto errors = log.messages(engine::LogLevel::Error);
        auto exceptions = log.messages(engine::LogLevel::Exception);
        errors.insert(errors.end(), exceptions.begin(), exceptions.end());
        return errors;
    }
};

TEST_F(Tweens, ValueReachesItsEndExactlyAtItsDurationAndCompletesOnce) {
    int updates = 0, completes = 0, kills = 0;
    auto t = Value(1.0f, 10.0f);
    // The counters are captured by reference and must stay alive for as long as the tween can call
    // back.
    t->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });

    world.RunFrames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    EXPECT_TRUE(t->playing());
    // Frame 59 is one step short of the second, so neither the end value nor the completion may
    // show yet.
    world.RunFrames(29);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completes, 0);
    world.RunFrames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    // One update for each frame, the finishing one included.
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(t->active());
    world.RunFrames(10);
    EXPECT_EQ(completes, 1);
    // Nobody called Kill: a tween that completes is also taken out of the service, and OnKill
    // reports that once.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(world.Service<tween::TweenService>().ActiveCount(), 0);
}

TEST_F(Tweens, EaseBendsProgress) {
    // Replaces the linear ease that Value has set; half the time squared gives 0.25.
    Value(1.0f)->SetEase(Ease::InQuad);
    world.RunFrames(30);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
}

// A tween made during a frame (here in an Update) moves from the next frame on, so it lasts its full time.
TEST_F(Tweens, TweenMadeInsideAFrameFirstMovesInTheNext) {
    auto* maker = world.CreateGameObject("maker")->AddComponent<Maker>();
    maker->out = &value;
    world.RunFrames(1);
    ASSERT_TRUE(maker->made);
    EXPECT_EQ(value, 0.0f);
    // Frame 1 made the tween without moving it. Its 0.5 s are 30 steps, taken in frames 2 to 31,
    // so after frame 30 it is still one step short.
    world.RunFrames(29);
    EXPECT_FALSE(maker->made->complete());
    world.RunFrames(1);
    EXPECT_TRUE(maker->made->complete());
}

TEST_F(Tweens, DelayWaitsBeforeTheStartValueIsRead) {
    int starts = 0;
    auto t = Value(0.5f, 1.0f);
    // Relative makes the end an offset from the start value, which is read when the delay is over.
    // The start is 2 at frame 30, so the tween ends at 2 + 1 = 3; a start read at creation would
    // have been 0.
    t->SetRelative().SetDelay(0.5f).OnStart([&] { ++starts; });
    world.RunFrames(29);
    value = 2.0f;  // changed during the delay: the tween starts from here
    // The delay ends exactly on frame 30. OnStart fires there with no progress made yet, so the
    // value is still 2.
    world.RunFrames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(value, 2.0f, 1e-5f);
    world.RunFrames(15);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    world.RunFrames(15);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(starts, 1);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    int frames;      // at 60 per second; the tween runs 0 -> 1 in 1 s
    float expected;  // value then
    int steps;       // finished loops so far
    bool complete;
};

TEST_F(Tweens, LoopTypes) {
    // Each full second finishes one loop, and the rest is the place within the next. Incremental
    // starts a run where the last one ended, so 90 frames give 1 + 0.5. For the endless yoyo 195
    // frames are 3.25 s: three loops done, the fourth running back from 1, at 0.75.
    const LoopCase cases[] = {
        {"restart, mid second run", LoopType::Restart, 3, 90, 0.5f, 1, false},
        {"restart, end", LoopType::Restart, 3, 180, 1.0f, 3, true},
        {"yoyo, on the way back", LoopType::Yoyo, 2, 75, 0.75f, 1, false},
        {"yoyo, back home", LoopType::Yoyo, 2, 120, 0.0f, 2, true},
        {"yoyo, odd count ends at the end", LoopType::Yoyo, 3, 180, 1.0f, 3, true},
        {"incremental, mid second run", LoopType::Incremental, 3, 90, 1.5f, 1, false},
        {"incremental, end", LoopType::Incremental, 3, 180, 3.0f, 3, true},
        {"restart forever", LoopType::Restart, -1, 615, 0.25f, 10, false},
        {"yoyo forever", LoopType::Yoyo, -1, 195, 0.75f, 3, false},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the tween is made and run, since it starts from `value`.
        value = 0;
        int steps = 0, completes = 0;
        auto t = Value(1.0f);
        t->SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        world.RunFrames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-4f);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        EXPECT_EQ(t->active(), !c.complete);
        // The endless and the unfinished cases would otherwise keep writing `value` during the
        // next case and calling lambdas whose counters are gone. For a completed tween the call
        // changes nothing that is checked here.
        t->Kill();
    }
}

// The scripts' repeating timer: an empty tween of one interval, looped; a call after each run.
TEST_F(Tweens, LoopedEmptyTweenIsATimer) {
    std::vector<long long> calls;
    long long finished = -1;
    // Getter and setter do nothing useful; only the 0.5 s duration matters. Each loop lasts 30
    // frames, and the third step and the completion fall on the same frame, 90.
    auto t = tween::ToFloat([] { return 0.0f; }, [](float) {}, 0.0f, 0.5f);
    t->SetLoops(3).OnStepComplete([&] { calls.push_back(engine::Time::frameCount()); }).OnComplete([&] {
        finished = engine::Time::frameCount();
    });
    world.RunFrames(120);
    EXPECT_EQ(calls, (std::vector<long long>{30, 60, 90}));
    EXPECT_EQ(finished, 90);
}

TEST_F(Tweens, KillByTargetStopsOnlyThatTargetsTweens) {
    engine::GameObject* a = world.CreateGameObject("a");
    engine::GameObject* b = world.CreateGameObject("b");
    int manager = 0;  // a non-engine key
    float va = 0, vb = 0, vk = 0;
    int completes = 0, kills = 0;
    // No ease is set, so these values follow the default curve. That is why the test compares with
    // a remembered value instead of a computed one.
    auto make = [&](float* out) {
        auto t = tween::ToFloat([out] { return *out; }, [out](float v) { *out = v; }, 1.0f, 1.0f);
        t->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        return t;
    };
    make(&va)->SetTarget(a);
    // Made without the counting callbacks, so killing it later adds nothing to `kills`.
    tween::ScaleX(a->transform(), 3.0f, 1.0f);  // filed under a's transform, not a
    make(&vb)->SetTarget(b);
    // The address serves only as a key to find the tween by. The cast passes it as a plain
    // pointer, both here and in the kill call.
    make(&vk)->SetTarget(static_cast<const void*>(&manager));
    world.RunFrames(30);
    float frozen = va;

    // Leaves the ScaleX tween running, because a game object and its transform are different
    // targets; the next line finds that one.
    EXPECT_EQ(tween::KillTweensOf(a), 1);
    EXPECT_EQ(tween::KillTweensOf(a->transform()), 1);
    // With `true` the tween jumps to its end value and runs OnComplete before it goes, so vk is 1
    // at once.
    EXPECT_EQ(tween::KillTweensOf(static_cast<const void*>(&manager), true), 1);  // completed on the way out
    EXPECT_EQ(vk, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_TRUE(tween::IsTweening(b));

    world.RunFrames(30);
    EXPECT_EQ(va, frozen);
    EXPECT_EQ(vb, 1.0f);
    EXPECT_EQ(completes, 2);
    // The tweens on a, on the manager key and on b. The last one was not killed by a call but
    // completed at frame 60.
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(tween::KillTweensOf(a), 0);
}

TEST_F(Tweens, DestroyedTargetStopsTheTweenQuietly) {
    engine::GameObject* mover = world.CreateGameObject("mover");
    engine::GameObject* owner = world.CreateGameObject("owner");
    int completes = 0;
    auto move = tween::Move(mover->transform(), {4, 0, 0}, 1.0f);
    move->OnComplete([&] { ++completes; });
    // This tween writes a float of the fixture and never touches `owner`; only the target ties it
    // to that object's life. The other one loses the very transform it moves.
    auto filed = Value(1.0f);
    filed->SetTarget(owner).OnComplete([&] { ++completes; });
    world.RunFrames(30);

    engine::Destroy(mover);
    engine::Destroy(owner);
    // Runs past the full second, so a tween that had survived would have completed and been
    // counted.
    world.RunFrames(60);
    EXPECT_FALSE(move->active());
    EXPECT_FALSE(filed->active());
    EXPECT_EQ(completes, 0);
    EXPECT_LT(value, 1.0f);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(Tweens, TransformShortcutsWriteTheirPart) {
    engine::GameObject* parent = world.CreateGameObject("parent");
    parent->transform()->set_position({10, 0, 0});
    engine::GameObject* child = world.CreateGameObject("child", parent->transform());
    child->transform()->set_localPosition({1, 1, 1});
    engine::GameObject* other = world.CreateGameObject("other");

    // Parent at 10 plus local 1 is world 11, and the relative -5 ends at 6. Halfway that is 8.5,
    // and the final local x is 6 - 10 = -4.
    tween::MoveX(child->transform(), -5.0f, 0.5f)->SetRelative().SetEase(Ease::Linear);  // world x 11 -> 6
    // Both tweens write the same position in the same frames. Each must leave the other axes
    // alone, or one would undo the other's step.
    tween::LocalMoveY(child->transform(), 3.0f, 0.5f);  // at the same time, another axis
    tween::Scale(other->transform(), 2.0f, 0.5f);
    world.RunFrames(15);
    EXPECT_NEAR(child->transform()->position().x, 8.5f, 1e-4f);
    world.RunFrames(15);
    EXPECT_EQ(child->transform()->position(), Vector3(6, 3, 1));
    EXPECT_EQ(child->transform()->localPosition(), Vector3(-4, 3, 1));
    EXPECT_EQ(other->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(Tweens, IgnoringTheTimeScale) {
    float scaled = 0, unscaled = 0;
    tween::ToFloat([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    tween::ToFloat([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        ->SetIgnoreTimeScale();
    // Set after both tweens were made, so it is the current scale that counts and not the one at
    // creation.
    engine::Time::set_timeScale(0.0f);
    world.RunFrames(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(Tweens, CompletionCallbacksCanChainTheNextTween) {
    // Made from a callback during the tween pass: it waits for the next frame, so the chain does not drift.
    long long second = -1;
    // The first ends at frame 30 and its callback makes the second, which takes its 45 steps in
    // frames 31 to 75. It starts from the 1 the first one left.
    Value(0.5f)->OnComplete(
        [&] { Value(0.75f, 2.0f)->OnComplete([&] { second = engine::Time::frameCount(); }); });
    world.RunFrames(80);
    EXPECT_EQ(second, 75);
    EXPECT_EQ(value, 2.0f);
}

TEST_F(Tweens, ControlFromInsideItsOwnCallbacks) {
    int completes = 0;
    auto self = Value(1.0f);
    self->OnUpdate([&] {
        // Completing from within the tween's own update must write the end value and report
        // completion once, although the pass is still busy with this tween.
        if (value > 0.25f) self->Complete();
    });
    self->OnComplete([&] { ++completes; });
    auto killed = tween::ToFloat([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    // The handle is captured by reference, so the tween does not own itself through its callback.
    // It ends in its first update.
    killed->OnUpdate([&] { killed->Kill(); });
    world.RunFrames(20);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(self->active());
    EXPECT_FALSE(killed->active());
    EXPECT_TRUE(Problems().empty());
}

TEST_F(Tweens, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    const char* kinds[] = {"OnStart", "OnUpdate", "OnStepComplete", "OnComplete", "setter"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        // The check below looks at the first exception, which must come from this round and not
        // from the one before.
        log.Clear();
        value = 0;
        std::string which = kind;
        bool reachedEnd = false;
        // `which` is copied into the lambda, and the lambda into each callback, so none of them
        // depends on a local of this loop. Only the callback that matches this round's kind
        // throws.
        auto fail = [which](const char* here) {
            if (which == here) throw std::runtime_error(std::string("boom in ") + here);
        };
        auto t = tween::ToFloat([this] { return value; },
                                [this, fail](float v) {
                                    // Stored before the throw, so the value still reaches its end
                                    // in the round where the setter fails every time.
                                    value = v;
                                    fail("setter");
                                },
                                1.0f, 0.25f);
        // Two loops of 0.25 s take 30 frames, as does the second tween below, so 40 frames leave
        // time for both to finish.
        t->SetLoops(2)
            .OnStart([fail] { fail("OnStart"); })
            .OnUpdate([fail] { fail("OnUpdate"); })
            .OnStepComplete([fail] { fail("OnStepComplete"); })
            .OnComplete([&, fail] {
                // Set before the throw, otherwise the OnComplete round could not tell a failed
                // callback from one that never ran.
                reachedEnd = true;
                fail("OnComplete");
            });
        float other = 0;
        tween::ToFloat([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f);
        world.RunFrames(40);
        EXPECT_TRUE(reachedEnd);
        EXPECT_EQ(value, 1.0f);
        EXPECT_EQ(other, 1.0f) << "the rest of the pass went on";
        auto exceptions = log.messages(engine::LogLevel::Exception);
        ASSERT_FALSE(exceptions.empty());
        EXPECT_NE(exceptions.front().find(std::string("boom in ") + kind), std::string::npos)
            << exceptions.front();
    }
}

TEST_F(Tweens, WithoutATransformTheTweenIsDeadOnArrival) {
    // A null transform still gives a usable handle, so callers can chain settings without a check.
    // The tween is inactive from the start and never completes, even with endless loops.
    auto t = tween::Move(nullptr, {1, 1, 1}, 1.0f);
    ASSERT_TRUE(t);
    t->SetEase(Ease::Linear).SetLoops(-1).OnComplete([] { FAIL(); });
    EXPECT_FALSE(t->active());
    world.RunFrames(5);
    // One error for the move itself; the chained settings add none.
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
