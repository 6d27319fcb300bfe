#include "services/timer_mgr.h"

#include <exception>
#include <unordered_map>

#include "ecs/module_logs.h"
#include "engine/trace.h"
#include "services/tick_clock.h"

namespace Scripts {

using GameMain::ECS::ValueList;

struct TimerMgr::Counters {
    std::atomic<uint32_t> callCount{0};
    std::atomic<uint32_t> addCount{0};
};

namespace {

// Timer ids are shared by every manager; the first timer ever made has id 2. Taken atomically because
// timers are added from several threads. 0 means "no timer", so it is skipped when the counter wraps.
std::atomic<uint32_t> nextTimerId{1};

uint32_t NextTimerId() {
    uint32_t id;
    do id = nextTimerId.fetch_add(1) + 1;
    while (id == 0);
    return id;
}

}  // namespace

// The class-wide state: manager ids, and the registered managers with their statistics.
struct TimerMgr::Registry {
    std::mutex mutex;
    uint32_t nextTimerMgrId = 1;
    std::unordered_map<uint32_t, std::shared_ptr<TimerMgr>> mgrDic;
    std::unordered_map<uint32_t, std::shared_ptr<Counters>> statDic;
};

// Never destroyed: managers may still be ticked or destroyed while the process exits.
TimerMgr::Registry& TimerMgr::TheRegistry() {
    static auto* registry = new Registry();
    return *registry;
}

std::shared_ptr<TimerMgr> TimerMgr::Create() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const uint32_t id = registry.nextTimerMgrId++;
    auto counters = std::make_shared<Counters>();
    auto mgr = std::make_shared<TimerMgr>(Token{}, id, counters);
    registry.mgrDic[id] = mgr;
    registry.statDic[id] = std::move(counters);
    return mgr;
}

void TimerMgr::Destroy(const std::shared_ptr<TimerMgr>& timer) {
    if (!timer) return;
    timer->set_isAlive(false);
    std::shared_ptr<TimerMgr> released;  // let go of outside the registry's lock
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.mgrDic.find(timer->timerMgrId_);
    if (it == registry.mgrDic.end() || it->second != timer) return;
    released = std::move(it->second);
    registry.mgrDic.erase(it);
    registry.statDic.erase(timer->timerMgrId_);
}

std::optional<TimerStatistic> TimerMgr::Statistic(uint32_t timerMgrId) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.statDic.find(timerMgrId);
    if (it == registry.statDic.end()) return std::nullopt;
    return TimerStatistic{timerMgrId, it->second->callCount.load(), it->second->addCount.load()};
}

TimerMgr::TimerMgr(Token, uint32_t timerMgrId, std::shared_ptr<Counters> counters)
    : timerMgrId_(timerMgrId), counters_(std::move(counters)) {}

TimerMgr::~TimerMgr() = default;

int32_t TimerMgr::PendingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.Count();
}

void TimerMgr::set_isAlive(bool alive) {
    std::lock_guard lock(mutex_);
    if (alive_.load() && !alive) queue_.Clear();
    alive_.store(alive);
}

uint32_t TimerMgr::Add(uint32_t start, int32_t interval, TimerHandler handler, ValueList args) {
    const uint32_t id = NextTimerId();
    const uint64_t due = curTick_.load() + start + 1;
    if (!alive_.load()) return 0;
    const int argCount = static_cast<int>(args.size());
    auto timer = std::make_shared<TimerData>(id, interval, due, std::move(args));
    const bool accepted = timer->SetAction(std::move(handler));
    {
        std::lock_guard lock(mutex_);
        if (!alive_.load()) return 0;
        queue_.Enqueue(id, std::move(timer), due);
    }
    counters_->addCount.fetch_add(1, std::memory_order_relaxed);
    if (!accepted)
        ScriptLog::Inst().Warn(
            "TimerMgr.AddTimer: timer {0} has no callback taking {1} arguments; it will do "
            "nothing when due",
            {static_cast<int64_t>(id), argCount});
    return id;
}

void TimerMgr::DelTimer(uint32_t timerId) {
    std::shared_ptr<TimerData> removed;  // its callback is released outside the lock
    std::lock_guard lock(mutex_);
    removed = queue_.Remove(timerId);
}

void TimerMgr::DelTimer(const std::vector<uint32_t>& timerList) {
    std::vector<std::shared_ptr<TimerData>> removed;
    std::lock_guard lock(mutex_);
    for (uint32_t id : timerList) removed.push_back(queue_.Remove(id));
}

void TimerMgr::Tick() {
    if (!alive_.load()) return;
    engine::TraceSpan span("TimerMgr.Tick");
    // A callback may destroy the manager and drop the last reference to it.
    const std::shared_ptr<TimerMgr> keepAlive = weak_from_this().lock();
    const uint64_t now = TickClock::GetTickCount();
    curTick_.store(now);
    for (;;) {
        std::shared_ptr<TimerData> timer;
        {
            // Peek, take and requeue in one hold of the lock: a timer added or deleted by another thread
            // in between could otherwise make us take a timer that is not due, or bring back a deleted one.
            std::lock_guard lock(mutex_);
            if (queue_.Count() == 0 || now < queue_.PeekPriority()) return;
            timer = queue_.Dequeue();
            if (timer->NInterval > 0) {
                timer->UnNextTick += static_cast<uint64_t>(timer->NInterval);
                queue_.Enqueue(timer->NTimerId, timer, timer->UnNextTick);
            }
        }
        counters_->callCount.fetch_add(1, std::memory_order_relaxed);
        try {
            timer->DoAction();
        } catch (const std::exception& e) {
            ScriptLog::Inst().Exception("TimerMgr.Tick: timer {0} failed: {1}",
                                        {static_cast<int64_t>(timer->NTimerId), e.what()});
            return;
        } catch (...) {
            ScriptLog::Inst().Exception("TimerMgr.Tick: timer {0} failed",
                                        {static_cast<int64_t>(timer->NTimerId)});
            return;
        }
    }
}

}  // namespace Scripts
