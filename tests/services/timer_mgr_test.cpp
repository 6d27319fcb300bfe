// The timer manager on a headless world's clock: when timers fire, in which order, with which
// arguments, what callbacks may do to the queue, failures, ids, statistics, dead managers and threads.
#include "services/timer_mgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/tick_clock.h"
#include "support/test_world.h"

using GameMain::ECS::Value;
using GameMain::ECS::ValueList;
using Scripts::MakeTimerAction;
using Scripts::TimerAction;
using Scripts::TimerMgr;

namespace {

// With frames of one millisecond, RunFrames(n) moves the clock by n ms, so the tests can state
// times as frame counts.
engine::WorldSettings MillisecondFrames() {
    engine::WorldSettings s;
    s.frameStep = 0.001;
    return s;
}

// A world whose frames are one millisecond long and a registered manager that is ticked right away, so
// that timers count from tick 0.
class Timers : public ::testing::Test {
protected:
    // The world is declared before the manager, so its clock exists when the constructor ticks,
    // and it outlives the manager.
    qbtest::HeadlessWorld world{MillisecondFrames()};
    std::shared_ptr<TimerMgr> mgr = TimerMgr::Create();

    Timers() { mgr->Tick(); }
    // Some tests have already destroyed the manager or reset the pointer to null. Destroy accepts
    // both, so the teardown needs no check.
    ~Timers() override { TimerMgr::Destroy(mgr); }

    // The manager ticks once after the whole gap, not once per frame. This is how the tests
    // produce late ticks in which several firings are due together.
    void TickAfter(int ms) {
        world.RunFrames(ms);
        mgr->Tick();
    }
    // A no-argument callback that counts its calls.
    Scripts::TimerHandler Counter(int& calls) {
        // The counter is held by reference and must outlive every Tick that can fire the timer. A
        // timer left pending at the end of a test does no harm, since the teardown destroys the
        // manager without ticking.
        return MakeTimerAction([&calls] { ++calls; });
    }
};

// The two vectors run in parallel: fires[i] is the number of callbacks expected from the Tick that
// follows gaps[i].
struct ScheduleCase {
    friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    uint32_t start;
    int32_t interval;
    std::vector<int> gaps;   // milliseconds before each Tick
    std::vector<int> fires;  // callbacks made by that Tick
};

class TimerSchedule : public Timers, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(TimerSchedule, FiresWhenDue) {
    int calls = 0;
    ASSERT_NE(mgr->AddTimer(GetParam().start, GetParam().interval, Counter(calls)), 0u);
    std::vector<int> fires;
    for (int gap : GetParam().gaps) {
        // Only the difference counts, so a firing in the wrong Tick fails even when the total is
        // right.
        const int before = calls;
        TickAfter(gap);
        fires.push_back(calls - before);
    }
    EXPECT_EQ(fires, GetParam().fires);
}

// A timer fires once the clock has passed last tick + start, so the first due tick is one more.
// Start 0 with interval 100 is due at 1, 101, 201 and 301: four firings at 350, none at 400, one
// at 401. Start 5 with interval 10 is due at 6, 16 and 26; the Tick at 15 fires nothing and does
// not shift the later ones.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerSchedule,
    ::testing::Values(ScheduleCase{"StartZeroNeedsOneMillisecond", 0, 0, {0, 1, 5}, {0, 1, 0}},
                      ScheduleCase{"OneShotAfterStart", 10, 0, {10, 1, 100}, {0, 1, 0}},
                      ScheduleCase{"NegativeIntervalFiresOnce", 0, -5, {1, 100}, {1, 0}},
                      ScheduleCase{"FourFiringsInOneLateTick", 0, 100, {350, 50, 1}, {4, 0, 1}},
                      ScheduleCase{"RepeatsCountFromTheDueTick", 5, 10, {6, 9, 1, 10}, {1, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timers, StartCountsFromTheLastTickNotFromTheCall) {
    int calls = 0;
    world.RunFrames(50);  // no Tick: curTick stays 0
    // Counted from the call the timer would be due at 71 and the Tick at 50 would fire nothing.
    mgr->AddTimer(20, Counter(calls));
    mgr->Tick();  // now 50, due 21
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, DueTimersFireEarliestFirstAndOfTwoEqualTheLastAdded) {
    std::vector<std::string> order;
    auto record = MakeTimerAction(1, [&](const ValueList& args) { order.push_back(args[0].AsString()); });
    // Both are due at 6, so the Tick at 10 fires "b" before "a". The next pair is added at 10 and
    // due at 16 and 13, so "c" comes before "d" although it was added later.
    mgr->AddTimer(5, record, Value("a"));
    mgr->AddTimer(5, record, Value("b"));
    TickAfter(10);
    mgr->AddTimer(5, record, Value("d"));
    mgr->AddTimer(2, record, Value("c"));
    TickAfter(10);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST_F(Timers, CallbacksGetTheirArgumentsOnEveryFiring) {
    std::vector<ValueList> got;
    auto record = [&](int n) {
        return MakeTimerAction(n, [&](const ValueList& args) { got.push_back(args); });
    };
    // The starts 0 to 4 give the due ticks 1 to 5, which fixes the order of the records. The calls
    // go through the overloads for one to four arguments, with and without an interval.
    mgr->AddTimer(0, record(1), Value(1));
    mgr->AddTimer(1, record(2), Value(1), Value("two"));
    mgr->AddTimer(2, record(3), Value(1), Value("two"), Value(3.5));
    mgr->AddTimer(3, 0, record(4), Value(1), Value("two"), Value(3.5), Value(true));
    mgr->AddTimer(4, 10, record(2), Value("again"), Value(int64_t{7}));
    TickAfter(5);
    // The repeating timer was due at 5 and is due again at 15, with the same arguments; the
    // one-shot timers are gone. That makes six records in all.
    TickAfter(10);
    const std::vector<ValueList> expected = {
        {Value(1)},
        {Value(1), Value("two")},
        {Value(1), Value("two"), Value(3.5)},
        {Value(1), Value("two"), Value(3.5), Value(true)},
        {Value("again"), Value(int64_t{7})},
        {Value("again"), Value(int64_t{7})},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(Timers, CallbackOfTheWrongShapeDoesNothingAndIsReported) {
    qbtest::LogCapture log;
    int calls = 0;
    // The handler declares two arguments but the timer is added with one. The mismatch shows when
    // the timer fires, not when it is added.
    auto twoArgs = MakeTimerAction(2, [&](const ValueList&) { ++calls; });
    const uint32_t wrong = mgr->AddTimer(0, twoArgs, Value(1));
    const uint32_t missing = mgr->AddTimer(0, Scripts::TimerHandler{});
    const uint32_t any =
        mgr->AddTimer(0, MakeTimerAction(TimerAction::kAnyArgs, [&](const ValueList&) { ++calls; }), Value(1),
                      Value(2), Value(3));
    // A handler that cannot be called still gets a valid id, so a nonzero id does not mean that
    // the callback will run.
    EXPECT_NE(wrong, 0u);
    EXPECT_NE(missing, 0u);
    TickAfter(1);
    EXPECT_EQ(calls, 1);  // only the callback that takes any number
    EXPECT_TRUE(log.Contains("[Scripts]TimerMgr.AddTimer: timer " + std::to_string(wrong) +
                             " has no callback taking 1 arguments"));
    EXPECT_TRUE(log.Contains("timer " + std::to_string(missing) + " has no callback taking 0 arguments"));
    // The trailing space keeps a short id from matching as the beginning of a longer one.
    EXPECT_FALSE(log.Contains("timer " + std::to_string(any) + " "));
}

TEST_F(Timers, RepeatingTimerDeletedInItsOwnCallbackStops) {
    int calls = 0;
    // The callback needs the id that AddTimer has yet to return. Capturing the variable by
    // reference works because callbacks run only in a Tick, when the id has long been assigned.
    uint32_t id = 0;
    id = mgr->AddTimer(0, 100, MakeTimerAction([&] {
                           ++calls;
                           mgr->DelTimer(id);
                       }));
    // The due ticks up to 350 are 1, 101, 201 and 301. A repeating timer is queued again before
    // its callback runs, so the deletion has to reach that new entry as well.
    TickAfter(350);  // would be four firings
    TickAfter(1000);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, CallbackMayDeleteAnotherDueTimer) {
    int otherCalls = 0;
    const uint32_t other = mgr->AddTimer(5, Counter(otherCalls));
    mgr->AddTimer(5, MakeTimerAction([&] { mgr->DelTimer(other); }));  // added last: fires first
    // Both timers are due at 6 and belong to the same Tick, so a deletion must also stop a timer
    // that is already due.
    TickAfter(10);
    EXPECT_EQ(otherCalls, 0);
}

TEST_F(Timers, TimerAddedByACallbackWaitsForALaterTick) {
    int calls = 0;
    // The inner timer is added during the Tick at 1 and fires in the one at 2. A callback that
    // keeps adding timers with start 0 therefore cannot hold one Tick forever.
    mgr->AddTimer(0, MakeTimerAction([&] { mgr->AddTimer(0, Counter(calls)); }));
    TickAfter(1);
    EXPECT_EQ(calls, 0);
    TickAfter(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, FailingCallbackEndsTheTickAndTheRestFireNext) {
    qbtest::LogCapture log;
    int calls = 0;
    mgr->AddTimer(5, Counter(calls));
    // Both timers are due at 6 and this one was added last, so it fails before the counter has had
    // its turn.
    const uint32_t failing = mgr->AddTimer(5, 10, MakeTimerAction([] { throw std::runtime_error("boom"); }));
    TickAfter(6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.messages(engine::LogLevel::Exception),
              std::vector<std::string>{"[Scripts]TimerMgr.Tick: timer " + std::to_string(failing) +
                                       " failed: boom"});
    // The counter stayed in the queue when the failure ended the Tick, so it is late by one Tick
    // but not lost.
    TickAfter(1);
    EXPECT_EQ(calls, 1);
    // Clearing the log leaves just the second failure to be counted: the timer is due again at 16
    // and the Tick comes at 17.
    log.Clear();
    TickAfter(10);  // the failing timer was requeued before it failed
    EXPECT_EQ(log.messages(engine::LogLevel::Exception).size(), 1u);
}

TEST_F(Timers, DelTimerRemovesOnlyTheTimersNamed) {
    int a = 0, b = 0, c = 0;
    const uint32_t ia = mgr->AddTimer(1, Counter(a));
    const uint32_t ib = mgr->AddTimer(1, 1, Counter(b));
    mgr->AddTimer(1, Counter(c));
    mgr->DelTimer(0xFFFFFFF0u);  // no such timer
    // An id that occurs twice in the list is harmless, and so is the unknown id above.
    mgr->DelTimer(std::vector<uint32_t>{ia, ib, ia});
    TickAfter(5);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 0, 1}));
}

TEST_F(Timers, IdsAreUniqueAcrossManagers) {
    auto other = TimerMgr::Create();
    std::vector<uint32_t> ids;
    // The two managers add in turn, so separate counters would give equal ids. Sorted and without
    // duplicates means that the ids rise strictly across both.
    for (int i = 0; i < 50; ++i) {
        ids.push_back(mgr->AddTimer(10, MakeTimerAction([] {})));
        ids.push_back(other->AddTimer(10, MakeTimerAction([] {})));
    }
    TimerMgr::Destroy(other);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
    // Zero is what AddTimer returns when it refuses a timer, so it must not be a real id.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
}

TEST_F(Timers, StatisticsCountAddsAndCallbacks) {
    int calls = 0;
    mgr->AddTimer(0, 100, Counter(calls));
    mgr->AddTimer(1000, Counter(calls));
    // At 350 the repeating timer has fired at 1, 101, 201 and 301 and the other is not due before
    // 1001. Requeuing a repeating timer does not count as an add, so the add count stays at two.
    TickAfter(350);
    const auto stat = TimerMgr::Statistic(mgr->TimerMgrId());
    ASSERT_TRUE(stat.has_value());
    EXPECT_EQ(stat->timerManagerId, mgr->TimerMgrId());
    EXPECT_EQ(stat->addCount, 2u);
    EXPECT_EQ(stat->callCount, 4u);
}

TEST_F(Timers, DestroyedManagerKeepsNothing) {
    int calls = 0;
    mgr->AddTimer(0, Counter(calls));
    // The id is read before the manager is destroyed, to show that the lookup by id no longer
    // finds it.
    const uint32_t id = mgr->TimerMgrId();
    TimerMgr::Destroy(mgr);
    TimerMgr::Destroy(nullptr);  // nothing to do
    EXPECT_FALSE(mgr->isAlive());
    EXPECT_EQ(mgr->AddTimer(0, Counter(calls)), 0u);
    // The dead manager is ticked as well: the pending timer is gone and the Tick does nothing.
    TickAfter(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(TimerMgr::Statistic(id).has_value());
}

TEST_F(Timers, ReviveAfterNotAliveStartsEmpty) {
    int calls = 0;
    mgr->AddTimer(0, Counter(calls));
    // Setting the manager not alive drops the queue. If the first timer had survived, the count
    // below would be two.
    mgr->set_isAlive(false);
    mgr->set_isAlive(true);
    EXPECT_NE(mgr->AddTimer(0, Counter(calls)), 0u);
    TickAfter(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, DestroyReleasesPendingCallbacks) {
    auto action = MakeTimerAction([] {});
    std::weak_ptr<TimerAction> watch = action;
    // Moving the handler in leaves the manager's queue as its sole owner. The weak pointer then
    // shows that Destroy releases it at once and not at the due tick of 101.
    mgr->AddTimer(100, std::move(action));
    TimerMgr::Destroy(mgr);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Timers, CallbackMayDestroyTheManagerThatRunsIt) {
    int calls = 0;
    std::weak_ptr<TimerMgr> watch = mgr;
    mgr->AddTimer(0, Counter(calls));
    // The three timers are due at 1, 2 and 3 and all fall into the Tick at 5. The first counts,
    // the second destroys the manager and the third must not fire, so one call remains.
    mgr->AddTimer(1, MakeTimerAction([&] {
                      TimerMgr::Destroy(mgr);
                      mgr.reset();  // the last reference outside the registry
                  }));
    mgr->AddTimer(2, Counter(calls));
    world.RunFrames(5);
    // The callback resets mgr in the middle of the Tick, so the call goes through a plain pointer
    // and the test holds no reference. Tick itself has to keep the manager alive until it returns,
    // after which the weak pointer must have expired.
    TimerMgr* raw = mgr.get();
    raw->Tick();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(calls, 1);
}

TEST(TimerThreads, IdsStayUniqueWhenManyThreadsAdd) {
    auto a = TimerMgr::Create(), b = TimerMgr::Create();
    // The outer vector has its full size before the threads start and each thread appends to its
    // own list, so the test itself needs no lock.
    std::vector<std::vector<uint32_t>> ids(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Odd threads use the first manager and even ones the second, so each manager is
            // shared by two threads and the id source by all four.
            auto& target = t % 2 ? *a : *b;
            for (int i = 0; i < 5000; ++i) ids[t].push_back(target.AddTimer(1000000, MakeTimerAction([] {})));
        });
    for (auto& th : threads) th.join();
    std::set<uint32_t> all;
    for (const auto& list : ids) all.insert(list.begin(), list.end());
    // Four threads with 5000 adds each make 20000 distinct ids, and two threads on one manager
    // make its add count 10000. A lost update would lower either number.
    EXPECT_EQ(all.size(), 20000u);
    EXPECT_EQ(all.count(0), 0u);
    EXPECT_EQ(TimerMgr::Statistic(a->TimerMgrId())->addCount, 10000u);
    TimerMgr::Destroy(a);
    TimerMgr::Destroy(b);
}

// A worker adds repeating timers and deletes them while the main thread ticks them. Once both are done,
// no deleted timer may fire again, and every kept one-shot timer fires exactly once.
TEST(TimerThreads, TimersDeletedFromAnotherThreadNeverComeBack) {
    qbtest::HeadlessWorld world{MillisecondFrames()};
    auto mgr = TimerMgr::Create();
    constexpr int kTimers = 2000;
    // The counters are atomic because the main thread writes them in callbacks while the worker
    // still runs. They are created at full size, since atomics cannot be moved by a growing
    // vector.
    std::vector<std::atomic<int>> repeats(kTimers), once(kTimers);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kTimers; ++i) {
            const uint32_t id = mgr->AddTimer(0, 1, MakeTimerAction([&, i] { ++repeats[i]; }));
            mgr->AddTimer(0, MakeTimerAction([&, i] { ++once[i]; }));
            // Yielding on every fourth round gives the main thread a chance to tick between the
            // add and the delete, the overlap this test is after.
            if (i % 4 == 0) std::this_thread::yield();
            mgr->DelTimer(id);
        }
        done = true;
    });
    while (!done) {
        world.RunFrames(1);
        mgr->Tick();
    }
    worker.join();
    // A timer with start 0 needs one more millisecond, so the clock must move once before this
    // Tick can fire the last one-shot timers.
    world.RunFrames(1);
    mgr->Tick();  // fires whatever the worker added last
    // The worker has been joined and every repeating timer deleted, so these counts are final.
    // Over the next five Ticks a timer that was put back after its deletion would raise its count.
    std::vector<int> before(kTimers);
    for (int i = 0; i < kTimers; ++i) before[i] = repeats[i];
    for (int f = 0; f < 5; ++f) {
        world.RunFrames(1);
        mgr->Tick();
    }
    for (int i = 0; i < kTimers; ++i) {
        ASSERT_EQ(repeats[i].load(), before[i]) << "deleted timer " << i << " still fires";
        ASSERT_EQ(once[i].load(), 1) << "one-shot timer " << i;
    }
    TimerMgr::Destroy(mgr);
}

struct ClockCase {
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    double frameStep;
    int frames;
    float timeScale;
    uint64_t ms;
};

class TickClockReading : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TickClockReading, CountsTheWorldsRealTimeFromZero) {
    engine::WorldSettings s;
    s.frameStep = GetParam().frameStep;
    qbtest::HeadlessWorld world{s};
    world.clock().timeScale = GetParam().timeScale;
    // The first reading sets the zero point, so the frames run before it do not show in the
    // result.
    world.RunFrames(3);  // before the first reading: not counted
    EXPECT_EQ(Scripts::TickClock::GetTickCount(), 0u);
    world.RunFrames(GetParam().frames);
    EXPECT_EQ(Scripts::TickClock::GetTickCount(), GetParam().ms);
}

// 21 frames of 1/60 s are 350 ms, a sum in which a tiny rounding loss would show as 349. A single
// frame is 16.67 ms and reads as 16. With a time scale of 0, a thousand frames of 1 ms still read
// as 1000, so the clock follows real time.
INSTANTIATE_TEST_SUITE_P(Timers, TickClockReading,
                         ::testing::Values(ClockCase{"SixtiethsAddUpExactly", 1.0 / 60.0, 21, 1.0f, 350},
                                           ClockCase{"PartialMillisecondsAreDropped", 1.0 / 60.0, 1, 1.0f,
                                                     16},
                                           ClockCase{"GameTimeScaleDoesNotSlowIt", 0.001, 1000, 0.0f, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
