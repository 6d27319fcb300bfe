// Routines of every kind of wait, nested routines, and routines stopping with their owner.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/world.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Checks on which frame each kind of wait lets a routine go on, and what ends a routine early.
// Host's routines note the frame number after each wait, so a test starts them with
// StartCoroutine, advances the world by a known number of frames and compares the list. The tests
// about stopping use a shared counter instead, which a local of the routine lowers when it is
// destroyed.
class Host : public Component {
    ENGINE_COMPONENT("Tests.RoutineHost")
public:
    std::vector<long long> resumedAt;  // frame numbers at which the routine went past a wait

    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            resumedAt.push_back(Time::frameCount());
        }
    }
    Routine Seconds(float s) {
        co_await WaitSeconds{s};
        resumedAt.push_back(Time::frameCount());
    }
    Routine RealSeconds(float s) {
        co_await WaitRealSeconds{s};
        resumedAt.push_back(Time::frameCount());
    }
    // The flag is shared, so the test can change it while the routine waits.
    Routine Until(std::shared_ptr<bool> flag) {
        auto raised = [flag] { return *flag; };
        co_await WaitUntil{raised};
        resumedAt.push_back(Time::frameCount());
    }
    Routine Outer() {
        co_await Frames(2);
        // Frames(2) ends on frame 2 and the parent goes on within that same frame, hence 1, 2, -2.
        resumedAt.push_back(-Time::frameCount());  // marks the parent resuming
    }
    // The loop never ends by itself, so the count drops only when the suspended routine is
    // destroyed and Guard's destructor runs.
    Routine Forever(std::shared_ptr<int> alive) {
        struct Guard {
            std::shared_ptr<int> alive;
            ~Guard() { --*alive; }
        } guard{alive};
        ++*alive;
        for (;;) co_await NextFrame{};
    }
    Routine Throws() {
        // Waiting first makes the exception arise while the world runs a frame, not inside
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

class Routines : public ::testing::Test {
protected:
    qbtest::HeadlessWorld world;
    // Must stay declared after world: members are initialised in order, and this one uses it.
    Host* host = world.CreateGameObject("H")->AddComponent<Host>();
};

TEST_F(Routines, WaitsResumeAtTheRightFrame) {
    struct Case {
        const char* name;
        std::function<Routine(Host*)> start;
        std::vector<long long> expected;
    };
    const Case cases[] = {
        {"three frames", [](Host* h) { return h->Frames(3); }, {1, 2, 3}},
        // 0.5 s of game time is reached at frame 30 (30/60 s).
        {"game seconds", [](Host* h) { return h->Seconds(0.5f); }, {30}},
        {"real seconds", [](Host* h) { return h->RealSeconds(0.25f); }, {15}},
        {"nested routine", [](Host* h) { return h->Outer(); }, {1, 2, -2}},
    };
    for (const Case& c : cases) {
        // A fresh world for each case starts the frame count over. At 60 frames a second 0.25 s is
        // frame 15, and 40 frames outlast the longest wait, 30.
        qbtest::HeadlessWorld w;
        Host* h = w.CreateGameObject("H")->AddComponent<Host>();
        h->StartCoroutine(c.start(h));
        w.RunFrames(40);
        EXPECT_EQ(h->resumedAt, c.expected) << c.name;
    }
}

TEST_F(Routines, GameSecondsFollowTimeScaleButRealSecondsDoNot) {
    world.clock().timeScale = 0.5f;
    host->StartCoroutine(host->Seconds(0.5f));
    host->StartCoroutine(host->RealSeconds(0.5f));
    world.RunFrames(70);
    // At half speed 0.5 s of game time takes 60 frames, while 0.5 s of real time still takes 30,
    // so the routine started second finishes first.
    EXPECT_EQ(host->resumedAt, (std::vector<long long>{30, 60}));
}

TEST_F(Routines, ConditionIsCheckedEachFrameFromTheNextFrame) {
    auto flag = std::make_shared<bool>(true);
    host->StartCoroutine(host->Until(flag));
    world.RunFrames(1);
    // The flag was up from the start, yet the routine resumes on frame 1 and not at once.
    EXPECT_EQ(host->resumedAt, (std::vector<long long>{1}));
    *flag = false;
    host->resumedAt.clear();
    host->StartCoroutine(host->Until(flag));
    world.RunFrames(5);
    EXPECT_TRUE(host->resumedAt.empty());
    *flag = true;
    world.RunFrames(1);
    // Frames 2 to 6 passed with the flag down; it is raised after them, so frame 7 is the first to
    // see it.
    EXPECT_EQ(host->resumedAt, (std::vector<long long>{7}));
}

TEST_F(Routines, StopReleasesTheRoutineAndItsLocals) {
    auto alive = std::make_shared<int>(0);
    RoutineHandle h = host->StartCoroutine(host->Forever(alive));
    // No frame has run yet: StartCoroutine itself carries the routine to its first wait.
    EXPECT_EQ(*alive, 1);
    world.RunFrames(3);
    h.Stop();
    EXPECT_TRUE(h.done());
    // Stop destroys the locals before it returns, with no further frame needed.
    EXPECT_EQ(*alive, 0);
}

TEST_F(Routines, RoutinesStopWithTheirComponentAndOnDeactivation) {
    auto alive = std::make_shared<int>(0);
    RoutineHandle byDestroy = host->StartCoroutine(host->Forever(alive));
    Host* other = world.CreateGameObject("O")->AddComponent<Host>();
    RoutineHandle byDeactivation = other->StartCoroutine(other->Forever(alive));
    world.RunFrames(2);
    EXPECT_EQ(*alive, 2);

    world.Destroy(host);
    // Destroy gets a frame to take effect before the check, whereas SetActive below must stop the
    // routine within the call.
    world.RunFrames(1);
    EXPECT_TRUE(byDestroy.done());
    other->gameObject()->SetActive(false);
    EXPECT_TRUE(byDeactivation.done());
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ(world.routines().count(), 0u);
    // An inactive object starts none.
    EXPECT_FALSE(other->StartCoroutine(other->Forever(alive)));
}

TEST_F(Routines, ARoutineOfATransformStopsWhenAnObjectAboveIsDeactivated) {
    // Nothing else below P takes part in activation: the transform's routine alone must be reached.
    GameObject* p = world.CreateGameObject("P");
    GameObject* c = world.CreateGameObject("C", world.CreateGameObject("M", p->transform())->transform());
    auto alive = std::make_shared<int>(0);
    // The owner is the component StartCoroutine is called on, here C's transform. The host that
    // supplied the body stays active and must not keep the routine going.
    RoutineHandle h = c->transform()->StartCoroutine(host->Forever(alive));
    world.RunFrames(1);
    p->SetActive(false);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(*alive, 0);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    qbtest::LogCapture log;
    RoutineHandle failing = host->StartCoroutine(host->Throws());
    host->StartCoroutine(host->Frames(3));
    world.RunFrames(4);
    EXPECT_TRUE(failing.done());
    EXPECT_TRUE(log.Contains("routine failed"));
    // The other routine misses no frame, not even frame 1, on which its neighbour throws.
    EXPECT_EQ(host->resumedAt, (std::vector<long long>{1, 2, 3}));
}

TEST_F(Routines, WaitingOnAnAsyncOperation) {
    struct Flag : AsyncOperation {
        bool done = false;
        bool isDone() const override { return done; }
    };
    auto op = std::make_shared<Flag>();
    struct Awaiter {
        // Takes its arguments as parameters because a coroutine keeps copies of those; the
        // captures of a lambda would live in the lambda object, which may be gone by the time the
        // routine resumes.
        static Routine Wait(std::shared_ptr<Flag> op, Host* h) {
            co_await op;
            h->resumedAt.push_back(Time::frameCount());
        }
    };
    host->StartCoroutine(Awaiter::Wait(op, host));
    world.RunFrames(3);
    op->done = true;
    world.RunFrames(1);
    // Frames 1 to 3 found the operation unfinished; it is marked done after them, so frame 4
    // resumes the routine.
    EXPECT_EQ(host->resumedAt, (std::vector<long long>{4}));
}

}  // namespace
