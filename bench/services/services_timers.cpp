// Adding a million timers and draining them with one Tick, as a ratio to timers built from
// std::priority_queue and a hash map (the map makes deletion by id possible), measured in the same run.
//   ratio_locked  against the baseline taking a lock per operation, as the manager must
//   ratio_plain   against the same baseline without a lock
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <queue>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/world.h"
#include "services/timer_mgr.h"

namespace {

using Clock = std::chrono::steady_clock;

template <bool kLocked>
class BaselineTimers {
public:
    uint32_t Add(uint32_t start, int32_t interval, Scripts::TimerHandler action) {
        Guard guard(mutex_);
        const uint32_t id = ++nextId_;
        const uint64_t due = curTick_ + start + 1;
        timers_.emplace(id, Timer{interval, due, std::move(action)});
        heap_.push({due, id});
        return id;
    }
    void Del(uint32_t id) {
        Guard guard(mutex_);
        timers_.erase(id);  // its heap entry is skipped when it comes up
    }
    void Tick(uint64_t now) {
        curTick_ = now;
        for (;;) {
            Scripts::TimerHandler action;
            {
                Guard guard(mutex_);
                if (heap_.empty() || heap_.top().first > now) return;
                const uint32_t id = heap_.top().second;
                heap_.pop();
                auto it = timers_.find(id);
                if (it == timers_.end()) continue;
                if (it->second.interval > 0) {
                    it->second.due += static_cast<uint64_t>(it->second.interval);
                    heap_.push({it->second.due, id});
                    action = it->second.action;
                } else {
                    action = std::move(it->second.action);
                    timers_.erase(it);
                }
            }
            action->Invoke(args_);
        }
    }

private:
    struct Timer {
        int32_t interval;
        uint64_t due;
        Scripts::TimerHandler action;
    };
    struct NoLock {
        explicit NoLock(std::mutex&) {}
    };
    using Guard = std::conditional_t<kLocked, std::lock_guard<std::mutex>, NoLock>;
    using Entry = std::pair<uint64_t, uint32_t>;

    std::mutex mutex_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap_;
    std::unordered_map<uint32_t, Timer> timers_;
    uint32_t nextId_ = 0;
    uint64_t curTick_ = 0;
    const GameMain::ECS::ValueList args_;
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

template <bool kLocked>
double RunBaseline(const std::vector<uint32_t>& starts, const Scripts::TimerHandler& action) {
    BaselineTimers<kLocked> timers;
    const auto t0 = Clock::now();
    for (uint32_t start : starts) timers.Add(start, 0, action);
    timers.Tick(1000000);
    return Seconds(t0, Clock::now());
}

void BM_AddAndDrainMillionTimers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::World world;  // headless: the tick clock follows its real time, which we move by hand
    std::mt19937 rng(7);
    std::vector<uint32_t> starts(n);
    for (auto& s : starts) s = rng() % 100000;  // due within 100 s
    int64_t fired = 0;
    auto action = Scripts::MakeTimerAction([&fired] { ++fired; });
    double ours = 0, locked = 0, plain = 0;
    for (auto _ : state) {
        auto mgr = Scripts::TimerMgr::Create();
        mgr->Tick();
        const auto t0 = Clock::now();
        for (uint32_t start : starts) mgr->AddTimer(start, action);
        world.clock().realTime += 200.0;
        mgr->Tick();
        const double elapsed = Seconds(t0, Clock::now());
        Scripts::TimerMgr::Destroy(mgr);
        state.SetIterationTime(elapsed);
        ours += elapsed;
        locked += RunBaseline<true>(starts, action);
        plain += RunBaseline<false>(starts, action);
    }
    if (fired != 3 * static_cast<int64_t>(n) * state.iterations())
        state.SkipWithError("not every timer fired");
    state.counters["ratio_locked"] = ours / locked;
    state.counters["ratio_plain"] = ours / plain;
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_AddAndDrainMillionTimers)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
