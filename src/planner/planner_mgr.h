// PlannerMgr: the planner manager — owns the workers, the request queue and the list of finished
// requests, and delivers every result on the main thread in its per-frame update.
//
//   IPlannerMgr    Plan (post a request), Shutdown, Tick (the per-frame delivery)
//   PlannerMgr     the manager component; single-thread mode (default) or worker threads
//   OruvelHelper   a marker class the scripts see
//
// Single-thread mode: one worker on the main thread plans at most one request per frame, in Tick,
// after the delivery, so a result reaches its callback in the next frame. Multi-thread mode:
// ThreadsCount workers poll the shared queue without sleeping and append results to the done list.
// Results are delivered in the order they were finished, each exactly once, outside the done list's
// lock (a callback may post again, or make a worker finish, without blocking anyone).
//
// Shutdown (when the component is destroyed) stops every worker, cancels a search under way at its
// next step, joins every thread and drops what was still queued or undelivered.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "ecs/entity_component.h"
#include "planner/planner_thread.h"

namespace Oruvel {

class IPlannerMgr {
public:
    virtual ~IPlannerMgr() = default;
    // Queues a request; the callback gets the result later, on the main thread.
    virtual Work Plan(IBrain* brain, IGoal* blackListGoal, const Oruvel::Plan* currentPlan,
                      GoalCallback callback) = 0;
    virtual void Shutdown() = 0;
    virtual void Tick() = 0;
};

class PlannerMgr : public Scripts::GlobalComponent, public IPlannerMgr {
    ENGINE_COMPONENT("Oruvel.PlannerMgr")
public:
    PlannerMgr() = default;
    // The settings Awake starts from, for code that adds the manager to an active object.
    PlannerMgr(bool multiThread, int threadsCount);
    ~PlannerMgr() override;

    // The most recently started manager still running, or none (main thread).
    static PlannerMgr* Current();
    // Drops every queued or undelivered request of brain in every running manager and waits until
    // no worker plans it any more (a search under way is abandoned at its next step). Main thread.
    static void ForgetBrain(IBrain* brain);

    Work Plan(IBrain* brain, IGoal* blackListGoal, const Oruvel::Plan* currentPlan,
              GoalCallback callback) override;
    void Shutdown() override;
    void Tick() override;

    bool IsStarted() const { return started_; }
    // Requests queued, and finished but not yet delivered.
    int QueuedCount();
    int DoneCount();
    const std::vector<std::unique_ptr<PlannerThread>>& Workers() const { return listPlaner_; }

    // Read when the component is created (Awake).
    std::optional<Oruvel::PlannerSetting> PlannerSetting;
    bool MultiThread = false;
    int ThreadsCount = 1;
    int NodeWarmUpCount = 1000;
    int BehaviorWarmUpCount = 10000;

    void Awake() override;
    void Update() override { Tick(); }
    void OnDestroy() override { Shutdown(); }

private:
    void OnDonePlan(PlannerThread& worker, Work& work, IGoal* newGoal);
    void Forget(IBrain* brain);

    WorkQueue workQueue_;
    std::vector<std::unique_ptr<PlannerThread>> listPlaner_;
    std::vector<std::thread> listThread_;
    // The done list on cache lines of its own: every worker writes it at each finished request, while
    // the main thread writes its delivery fields below at every callback.
    alignas(64) SpinLock doneLock_;
    std::vector<Work> doneWorks_;
    std::atomic<int> doneCount_{0};  // doneWorks_.size() as last published, for a lock-free look
    alignas(64) std::vector<Work> delivering_;  // the batch being delivered by Tick
    size_t deliverAt_ = 0;
    bool started_ = false;
    bool ticking_ = false;
};

// The scripts' handle on the library; it has no operations.
class OruvelHelper {};

}  // namespace Oruvel
