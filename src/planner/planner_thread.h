// Planner workers and the request queue they share.
//
//   Work            one planning request and, once done, its result
//   WorkQueue       first-in-first-out queue of requests; one per manager, shared by its workers
//   PlannerThread   one worker: its own Planner, the loop that takes requests, and the flags that
//                   stop it or abandon the request it is planning
//
// A worker publishes the brain it is planning while it holds the queue's lock, so the manager can
// find (and abandon) the request of a brain that is going away.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "planner/agent_interfaces.h"
#include "planner/planner.h"
#include "planner/spin_lock.h"

namespace Oruvel {

// A planning request; copied when queued and when handed back.
struct Work {
    Work() = default;
    Work(IBrain* brain, IGoal* blackListGoal, const Plan* actions, GoalCallback callback)
        : Brain(brain), BlackListGoal(blackListGoal), Actions(actions), Callback(std::move(callback)) {}

    IBrain* Brain = nullptr;
    IGoal* BlackListGoal = nullptr;  // a goal not to be considered
    const Plan* Actions = nullptr;   // the brain's current plan, carried to the planner
    GoalCallback Callback;           // gets the result on the main thread
    IGoal* NewGoal = nullptr;        // the result; none until done and when planning failed
};

// The requests waiting for a worker. The caller holds Lock() around every call named ...Locked.
//
// Idle workers poll a count of unclaimed requests without the lock, and a worker takes the lock only
// after claiming one of them (TryClaim), so a new request wakes one worker onto the lock rather than
// all of them. Every request is covered by the count or by a claim not yet used: a claimer always goes
// on to pop, and a removal takes back only claims that nobody holds, so no request is left waiting
// with nobody to take it (a claimer may find the queue empty; it just goes back to polling).
class WorkQueue {
public:
    SpinLock& Lock() { return lock_; }
    void PushLocked(Work work);
    // False when empty.
    bool PopLocked(Work& out);
    int CountLocked() const { return static_cast<int>(items_.size() - head_); }
    // No unclaimed request, read without the lock.
    bool LooksEmpty() const { return unclaimed_.load(std::memory_order_acquire) <= 0; }
    // Claims one unclaimed request, without the lock; the caller then pops under the lock, or gives
    // the claim back when it will not.
    bool TryClaim();
    void ReturnClaim() { unclaimed_.fetch_add(1, std::memory_order_release); }
    // Drops the requests of brain; how many were dropped.
    int RemoveBrainLocked(const IBrain* brain);
    void ClearLocked();

private:
    // Takes back up to n unclaimed requests (the ones removed without a worker).
    void Unpublish(int n);

    SpinLock lock_;
    std::vector<Work> items_;  // items_[head_ ...] wait; the front part is reused storage
    size_t head_ = 0;
    // A cache line of its own (the alignment pads the queue's end too): every idle worker reads it
    // all the time.
    alignas(64) std::atomic<int> unclaimed_{0};
};

// Aligned to a cache line: workers' objects sit side by side, and each worker writes its own at every
// request.
class alignas(64) PlannerThread {
public:
    // Called on the worker's thread when a request is done.
    using DoneCallback = std::function<void(PlannerThread& worker, Work& work, IGoal* newGoal)>;

    PlannerThread(const PlannerSetting& plannerSettings, WorkQueue& queue, DoneCallback onEvtDone);
    PlannerThread(const PlannerThread&) = delete;
    PlannerThread& operator=(const PlannerThread&) = delete;

    // Ends the loop after the current step; a search under way stops at its next step.
    void Stop();
    bool IsRunning() const { return isRunning_.load(); }
    // The body of a worker thread: take and plan requests until stopped, yielding between polls.
    void MainLoop();
    // Takes one request, if any, and plans it; false when the queue was empty.
    bool CheckWorkers();
    // The brain of the request being planned now, or none.
    IBrain* CurrentBrain() const { return current_.load(); }
    // The request being planned stops at its next search step and its result is dropped. The caller
    // holds the queue's lock, so the flag cannot land on the next request.
    void AbandonCurrentLocked() { cancel_.store(true); }
    Planner& GetPlanner() { return planner_; }

private:
    Planner planner_;
    WorkQueue& queue_;
    DoneCallback onEventDonePlan_;
    GoalCallback done_;
    Work work_;
    std::atomic<bool> isRunning_{true};
    std::atomic<bool> cancel_{false};
    std::atomic<IBrain*> current_{nullptr};
};

}  // namespace Oruvel
