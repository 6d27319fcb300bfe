// TimerMgr: delayed and repeating callbacks run from the frame loop, in due order.
//
//   TimerStatistic        per-manager counts of timers added and callbacks made
//   TimerMgr::Create      a new registered manager (ids from 1); Destroy ends and unregisters one
//   AddTimer              a timer due `start` ms after the last Tick, repeating every `interval` ms when
//                         interval > 0, with zero to four arguments for its callback; yields its id
//                         (ids are unique across managers; 0 from a manager that is not alive)
//   DelTimer              removes timers by id
//   Tick                  reads the tick clock and fires every timer that is due, earliest first
//
// Threads: every operation on the queue holds the manager's lock, so timers may be added and deleted
// from any thread while the main thread ticks. Callbacks run on the ticking thread without the lock, so
// a callback may add or delete timers (its own included) and even destroy the manager.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "ecs/value.h"
#include "services/keyed_priority_queue.h"
#include "services/timer_action.h"
#include "services/timer_data.h"

namespace Scripts {

// A snapshot of one registered manager's counts.
struct TimerStatistic {
    uint32_t timerManagerId = 0;
    uint32_t callCount = 0;
    uint32_t addCount = 0;
};

class TimerMgr : public std::enable_shared_from_this<TimerMgr> {
    struct Token {};
    struct Counters;
    struct Registry;
    static Registry& TheRegistry();

public:
    using Value = GameMain::ECS::Value;

    // A new manager with the next manager id, entered in the registry with its statistic.
    static std::shared_ptr<TimerMgr> Create();
    // Ends the manager (isAlive false, its timers dropped) and takes it out of the registry.
    static void Destroy(const std::shared_ptr<TimerMgr>& timer);
    // The counts of a registered manager; nothing for an id that is not registered.
    static std::optional<TimerStatistic> Statistic(uint32_t timerMgrId);

    // Use Create().
    TimerMgr(Token, uint32_t timerMgrId, std::shared_ptr<Counters> counters);
    ~TimerMgr();

    uint32_t TimerMgrId() const { return timerMgrId_; }
    bool isAlive() const { return alive_.load(); }
    // Going from alive to not alive drops every pending timer.
    void set_isAlive(bool alive);
    // Timers waiting in the queue (for the run's statistics).
    int32_t PendingCount();
    // The tick of the last Tick; 0 before the first.
    uint64_t curTick() const { return curTick_.load(); }

    uint32_t AddTimer(uint32_t start, TimerHandler handler) { return Add(start, 0, std::move(handler), {}); }
    uint32_t AddTimer(uint32_t start, int32_t interval, TimerHandler handler) {
        return Add(start, interval, std::move(handler), {});
    }
    uint32_t AddTimer(uint32_t start, TimerHandler handler, Value a1) {
        return Add(start, 0, std::move(handler), {std::move(a1)});
    }
    uint32_t AddTimer(uint32_t start, int32_t interval, TimerHandler handler, Value a1) {
        return Add(start, interval, std::move(handler), {std::move(a1)});
    }
    uint32_t AddTimer(uint32_t start, TimerHandler handler, Value a1, Value a2) {
        return Add(start, 0, std::move(handler), {std::move(a1), std::move(a2)});
    }
    uint32_t AddTimer(uint32_t start, int32_t interval, TimerHandler handler, Value a1, Value a2) {
        return Add(start, interval, std::move(handler), {std::move(a1), std::move(a2)});
    }
    uint32_t AddTimer(uint32_t start, TimerHandler handler, Value a1, Value a2, Value a3) {
        return Add(start, 0, std::move(handler), {std::move(a1), std::move(a2), std::move(a3)});
    }
    uint32_t AddTimer(uint32_t start, int32_t interval, TimerHandler handler, Value a1, Value a2, Value a3) {
        return Add(start, interval, std::move(handler), {std::move(a1), std::move(a2), std::move(a3)});
    }
    uint32_t AddTimer(uint32_t start, TimerHandler handler, Value a1, Value a2, Value a3, Value a4) {
        return Add(start, 0, std::move(handler),
                   {std::move(a1), std::move(a2), std::move(a3), std::move(a4)});
    }
    uint32_t AddTimer(uint32_t start, int32_t interval, TimerHandler handler, Value a1, Value a2, Value a3,
                      Value a4) {
        return Add(start, interval, std::move(handler),
                   {std::move(a1), std::move(a2), std::move(a3), std::move(a4)});
    }

    // Nothing for an id that no pending timer has.
    void DelTimer(uint32_t timerId);
    void DelTimer(const std::vector<uint32_t>& timerList);

    // Fires the due timers. A repeating timer is back in the queue before its callback runs, and one that
    // has fallen behind fires again until it is due after this tick. A callback that throws ends this
    // Tick (logged); the timers still due fire on the next.
    void Tick();

private:
    using Queue = KeyedPriorityQueue<uint32_t, std::shared_ptr<TimerData>, uint64_t>;

    // The common path of every AddTimer.
    uint32_t Add(uint32_t start, int32_t interval, TimerHandler handler, GameMain::ECS::ValueList args);

    const uint32_t timerMgrId_;
    const std::shared_ptr<Counters> counters_;  // shared with the registry while the manager is in it
    std::mutex mutex_;                          // guards queue_ and the due ticks of its timers
    Queue queue_;
    std::atomic<bool> alive_{true};
    std::atomic<uint64_t> curTick_{0};
};

}  // namespace Scripts
