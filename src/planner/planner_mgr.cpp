/*
 * Carries planning requests from the main thread to the workers and their results back. Plan
 * pushes a request onto the shared queue, a worker pops it and plans it, OnDonePlan appends the
 * outcome to the done list, and Tick swaps that list out and runs the callbacks. The queue and the
 * done list each have their own spin lock; the batch being delivered has none, since Tick and
 * Forget touch it on the main thread only. Awake must come before Plan, which otherwise logs and
 * drops the request.
 */
#include "planner/planner_mgr.h"

#include <algorithm>

#include "planner/oruvel_log.h"
#include "planner/search_node.h"

namespace Oruvel {

using GameMain::ECS::Value;

namespace {

// Running managers, oldest first; main thread only.
std::vector<PlannerMgr*>& Running() {
    static std::vector<PlannerMgr*> managers;
    return managers;
}

}  // namespace

PlannerMgr::PlannerMgr(bool multiThread, int threadsCount)
    : MultiThread(multiThread), ThreadsCount(threadsCount) {}

PlannerMgr::~PlannerMgr() {
    Shutdown();
}

PlannerMgr* PlannerMgr::Current() {
    return Running().empty() ? nullptr : Running().back();
}

void PlannerMgr::ForgetBrain(IBrain* brain) {
    if (!brain) return;
    for (PlannerMgr* mgr : Running()) mgr->Forget(brain);
}

void PlannerMgr::Awake() {
    GlobalComponent::Awake();
    if (started_) return;
    Node::WarmUp(NodeWarmUpCount);
    Precondition::WarmUp(BehaviorWarmUpCount);
    {
        std::lock_guard<SpinLock> guard(workQueue_.Lock());
        workQueue_.ClearLocked();
    }
    doneWorks_.clear();
    // A ThreadsCount of 0 or -2 still gives one worker; single-thread mode ignores the setting.
    int threads = MultiThread ? std::max(ThreadsCount, 1) : 1;
    listPlaner_.reserve(static_cast<size_t>(threads));
    listThread_.reserve(static_cast<size_t>(threads));
    const Oruvel::PlannerSetting settings = PlannerSetting.value_or(Oruvel::PlannerSetting());
    auto onDone = [this](PlannerThread& worker, Work& work, IGoal* newGoal) {
        OnDonePlan(worker, work, newGoal);
    };
    if (!MultiThread) {
        if (OruvelLog::Writes(DebugLevel::Full))
            OruvelLog::Inst().Log("[PlannerMgr] Running in single-thread mode.");
        listPlaner_.push_back(std::make_unique<PlannerThread>(settings, workQueue_, onDone));
    } else {
        if (OruvelLog::Writes(DebugLevel::Full))
            OruvelLog::Inst().Log("[PlannerMgr] Running in multi-thread mode {0} threads", {Value(threads)});
        for (int i = 0; i < threads; ++i) {
            listPlaner_.push_back(std::make_unique<PlannerThread>(settings, workQueue_, onDone));
            // The thread keeps this raw pointer. It stays valid while the list grows because each
            // worker is its own heap object, and Shutdown joins the threads before it clears the
            // list.
            PlannerThread* worker = listPlaner_.back().get();
            listThread_.emplace_back([worker] { worker->MainLoop(); });
        }
    }
    started_ = true;
    Running().push_back(this);
}

Work PlannerMgr::Plan(IBrain* brain, IGoal* blackListGoal, const Oruvel::Plan* currentPlan,
                      GoalCallback callback) {
    // The queue gets a copy, so NewGoal in the returned Work stays null; the result arrives only
    // through the callback.
    Work work(brain, blackListGoal, currentPlan, std::move(callback));
    if (!started_) {
        if (OruvelLog::Writes(DebugLevel::Error))
            OruvelLog::Inst().Error(
                "[PlannerMgr] Plan request for {0} while the manager is not running; it is dropped",
                {Value(brain ? brain->ToString() : std::string("null"))});
        return work;
    }
    std::lock_guard<SpinLock> guard(workQueue_.Lock());
    workQueue_.PushLocked(work);
    return work;
}

void PlannerMgr::OnDonePlan(PlannerThread& worker, Work& work, IGoal* newGoal) {
    if (!worker.IsRunning()) return;  // shutting down: the result is not delivered
    work.NewGoal = newGoal;
    // Listed before the result is handed over: after that the main thread may change the plan.
    if (newGoal && OruvelLog::Writes(DebugLevel::Full)) {
        OruvelLog::Inst().Log("[GoapPlannerManager] Done calculating plan, actions list:");
        int i = 0;
        for (const ActuatorState& step : newGoal->GetPlan().Steps())
            OruvelLog::Inst().Log(
                "OnDonePlan {0}: {1}",
                {Value(i++), Value(step.Actuator ? step.Actuator->ToString() : std::string())});
    }
    std::lock_guard<SpinLock> guard(doneLock_);
    // The worker's request is moved from here; CheckWorkers resets it once planning returns.
    doneWorks_.push_back(std::move(work));
    doneCount_.store(static_cast<int>(doneWorks_.size()), std::memory_order_release);
}

void PlannerMgr::Tick() {
    // A callback that calls Tick again returns here; going on would swap the batch and restart the
    // index under the running loop.
    if (!started_ || ticking_) return;
    ticking_ = true;
    if (doneCount_.load(std::memory_order_acquire) > 0) {
        std::lock_guard<SpinLock> guard(doneLock_);
        // Swapping holds the lock only briefly and lets both vectors keep their storage for later
        // frames.
        delivering_.swap(doneWorks_);
        doneCount_.store(0, std::memory_order_relaxed);
    }
    // By index: a callback may forget a brain whose result is further down the batch.
    for (deliverAt_ = 0; deliverAt_ < delivering_.size(); ++deliverAt_) {
        Work& work = delivering_[deliverAt_];
        if (work.Callback) work.Callback(work.NewGoal);
        if (!started_) break;  // a callback shut the manager down
    }
    delivering_.clear();
    deliverAt_ = 0;
    ticking_ = false;
    // A callback may have run Shutdown, which destroys the workers, so the flag is tested again
    // before one is used.
    if (!started_) return;
    if (!MultiThread && !listPlaner_.empty()) listPlaner_.front()->CheckWorkers();
}

void PlannerMgr::Forget(IBrain* brain) {
    std::vector<PlannerThread*> busy;
    {
        // Workers pop a request and publish its brain under this same lock, so here a request of
        // the brain is either still queued or visible through CurrentBrain, never in between.
        std::lock_guard<SpinLock> guard(workQueue_.Lock());
        workQueue_.RemoveBrainLocked(brain);
        for (auto& worker : listPlaner_)
            if (worker->CurrentBrain() == brain) {
                worker->AbandonCurrentLocked();
                busy.push_back(worker.get());
            }
    }
    // A worker on the main thread is inside this very call stack: it cannot be waited for.
    if (MultiThread)
        for (PlannerThread* worker : busy)
            while (worker->CurrentBrain() == brain) std::this_thread::yield();
    {
        // This comes after the wait, because a worker past its cancel check can still append a
        // result for the brain; purging earlier would miss it.
        std::lock_guard<SpinLock> guard(doneLock_);
        doneWorks_.erase(std::remove_if(doneWorks_.begin(), doneWorks_.end(),
                                        [brain](const Work& w) { return w.Brain == brain; }),
                         doneWorks_.end());
        doneCount_.store(static_cast<int>(doneWorks_.size()), std::memory_order_relaxed);
    }
    // Starts after deliverAt_, whose callback may be the one running now and must not be
    // destroyed. Entries are blanked rather than erased so that Tick's index stays right; it skips
    // an empty callback. Outside a delivery the batch is empty and nothing happens.
    for (size_t i = deliverAt_ + 1; i < delivering_.size(); ++i)
        if (delivering_[i].Brain == brain) delivering_[i] = Work();
}

void PlannerMgr::Shutdown() {
    if (!started_) return;
    started_ = false;
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    // All workers are told to stop before the first join, so they wind down side by side rather
    // than one after another.
    for (auto& worker : listPlaner_) worker->Stop();
    for (std::thread& t : listThread_)
        if (t.joinable()) t.join();
    listThread_.clear();
    listPlaner_.clear();
    {
        std::lock_guard<SpinLock> guard(workQueue_.Lock());
        workQueue_.ClearLocked();
    }
    std::lock_guard<SpinLock> guard(doneLock_);
    doneWorks_.clear();
    doneCount_.store(0, std::memory_order_relaxed);
}

int PlannerMgr::QueuedCount() {
    std::lock_guard<SpinLock> guard(workQueue_.Lock());
    return workQueue_.CountLocked();
}

// Results that Tick has already swapped into its batch are not counted, even if their callbacks
// have yet to run.
int PlannerMgr::DoneCount() {
    std::lock_guard<SpinLock> guard(doneLock_);
    return static_cast<int>(doneWorks_.size());
}

}  // namespace Oruvel
