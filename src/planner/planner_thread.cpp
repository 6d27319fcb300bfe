/*
 * Hands queued requests to workers and runs each through the worker's own planner. CheckWorkers
 * claims a request without the lock, then pops it, publishes its brain and resets the cancel flag
 * in one locked step. It plans outside the lock, and done_ passes the result on unless the request
 * was cancelled.
 */
#include "planner/planner_thread.h"

#include <algorithm>
#include <thread>

#include "engine/trace.h"

namespace Oruvel {

void WorkQueue::PushLocked(Work work) {
    // RemoveBrainLocked can leave this state: with five items and head_ at 3, dropping the last
    // two leaves size 3 and head_ 3.
    if (head_ > 0 && head_ == items_.size()) {
        items_.clear();
        head_ = 0;
    }
    items_.push_back(std::move(work));
    unclaimed_.fetch_add(1, std::memory_order_release);
}

bool WorkQueue::TryClaim() {
    int n = unclaimed_.load(std::memory_order_acquire);
    while (n > 0)
        if (unclaimed_.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) return true;
    return false;
}

void WorkQueue::Unpublish(int n) {
    int have = unclaimed_.load(std::memory_order_acquire);
    while (n > 0 && have > 0) {
        // With n = 3 and have = 2, two are taken and the third belongs to a claimer. After a
        // success have is stale, so the next exchange fails and reloads it.
        const int take = std::min(n, have);
        if (unclaimed_.compare_exchange_weak(have, have - take, std::memory_order_acq_rel)) n -= take;
    }
}

bool WorkQueue::PopLocked(Work& out) {
    if (head_ >= items_.size()) return false;
    out = std::move(items_[head_]);
    items_[head_] = Work();
    ++head_;
    if (head_ == items_.size()) {
        items_.clear();
        head_ = 0;
    }
    return true;
}

int WorkQueue::RemoveBrainLocked(const IBrain* brain) {
    size_t kept = head_;
    int dropped = 0;
    for (size_t i = head_; i < items_.size(); ++i) {
        if (items_[i].Brain == brain) {
            ++dropped;
            continue;
        }
        if (kept != i) items_[kept] = std::move(items_[i]);
        ++kept;
    }
    items_.resize(kept);
    Unpublish(dropped);
    return dropped;
}

void WorkQueue::ClearLocked() {
    Unpublish(CountLocked());
    items_.clear();
    head_ = 0;
}

PlannerThread::PlannerThread(const PlannerSetting& plannerSettings, WorkQueue& queue, DoneCallback onEvtDone)
    : planner_(plannerSettings), queue_(queue), onEventDonePlan_(std::move(onEvtDone)) {
    planner_.SetCancelToken(&cancel_);
    done_ = [this](IGoal* newGoal) {
        if (cancel_.load()) return;  // abandoned or stopped: the result goes nowhere
        if (onEventDonePlan_) onEventDonePlan_(*this, work_, newGoal);
    };
}

void PlannerThread::Stop() {
    isRunning_.store(false);
    // CheckWorkers tests isRunning_ and clears cancel_ under this lock, so a worker either sees
    // the stop or has already cleared the flag; its reset cannot wipe out this cancel.
    std::lock_guard<SpinLock> guard(queue_.Lock());
    cancel_.store(true);
}

void PlannerThread::MainLoop() {
    engine::Trace::NameThread("planner worker");
    while (isRunning_.load())
        if (!CheckWorkers()) std::this_thread::yield();
}

bool PlannerThread::CheckWorkers() {
    if (queue_.LooksEmpty() || !queue_.TryClaim()) return false;
    {
        std::lock_guard<SpinLock> guard(queue_.Lock());
        if (!isRunning_.load()) {
            queue_.ReturnClaim();
            return false;
        }
        if (!queue_.PopLocked(work_)) return false;
        current_.store(work_.Brain);
        cancel_.store(false);
    }
    planner_.Plan(work_.Brain, work_.BlackListGoal, work_.Actions, done_);
    // Cleared before current_, because Forget stops waiting once current_ changes, and by then the
    // worker must no longer hold the brain's request.
    work_ = Work();
    current_.store(nullptr);
    return true;
}

}  // namespace Oruvel
