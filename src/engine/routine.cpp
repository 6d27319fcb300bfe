/*
 * Runs coroutines as routines that pause on waits and are resumed by a scheduler. Start wraps the
 * coroutine in a shared state and runs it to its first wait; each co_await goes through an
 * await_transform, which describes what to wait for. Resume then walks the entries, asks IsReady
 * about each wait and lets Step continue those that are ready. Step also destroys finished
 * routines and wakes the ones waiting for them. A coroutine frame must not be destroyed while it
 * executes, so stopping a running routine only sets a flag that Step acts on.
 */
#include "engine/routine.h"

#include <exception>
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/routine_scheduler.h"

namespace engine {
namespace detail {

RoutineState::~RoutineState() {
    // Stop and Destroy null the handle after destroying the frame, so it is not destroyed a second
    // time here.
    if (handle) handle.destroy();
}

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// The exception ends here: it is logged, and the routine then counts as finished, so a routine
// waiting for it goes on. The bare throw re-raises the current exception to reach its message.
void RoutinePromise::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string where = owner ? std::string(" in a routine of ") + owner->TypeName() : std::string(" in a routine");
    Log::Exception("Exception" + where + ": " + what);
}

namespace {

WaitAwaiter Make(RoutinePromise* p, Wait w, bool ready = false) { return WaitAwaiter{p, std::move(w), ready}; }

const RoutineScheduler::Clock& ClockOf(const RoutinePromise& p) {
    static const RoutineScheduler::Clock kNone;
    // The promise lives inside the frame that the state owns, so it refers back weakly; a strong
    // reference would keep both alive. Without a state or scheduler a default clock stands in.
    auto state = p.state.lock();
    return state && state->scheduler ? state->scheduler->clock() : kNone;
}

}  // namespace

WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    Wait w;
    w.kind = WaitKind::Frame;
    // The frame is recorded so that the wait ends only in a later one: awaited in frame 10, it is
    // ready from frame 11.
    w.frame = ClockOf(*this).frame;
    return Make(this, std::move(w));
}

WaitAwaiter RoutinePromise::await_transform(EndOfFrame) {
    Wait w;
    w.kind = WaitKind::EndOfFrame;
    w.frame = ClockOf(*this).frame;
    return Make(this, std::move(w));
}

WaitAwaiter RoutinePromise::await_transform(WaitSeconds s) {
    Wait w;
    w.kind = WaitKind::GameTime;
    w.frame = ClockOf(*this).frame;
    // The deadline is fixed when the wait begins: at time 2.0, a wait of 0.5 seconds ends once the
    // clock reaches 2.5.
    w.until = ClockOf(*this).time + s.seconds;
    return Make(this, std::move(w));
}

WaitAwaiter RoutinePromise::await_transform(WaitRealSeconds s) {
    Wait w;
    w.kind = WaitKind::RealTime;
    w.frame = ClockOf(*this).frame;
    w.until = ClockOf(*this).realTime + s.seconds;
    return Make(this, std::move(w));
}

WaitAwaiter RoutinePromise::await_transform(WaitUntil u) {
    Wait w;
    w.kind = WaitKind::Condition;
    w.frame = ClockOf(*this).frame;
    w.condition.reset(u.condition);
    return Make(this, std::move(w));
}

WaitAwaiter RoutinePromise::await_transform(WaitWhile u) {
    Wait w;
    w.kind = WaitKind::Condition;
    w.frame = ClockOf(*this).frame;
    w.invert = true;
    w.condition.reset(u.condition);
    return Make(this, std::move(w));
}

WaitAwaiter RoutinePromise::await_transform(Routine&& child) {
    auto state = this->state.lock();
    if (!state || !state->scheduler) return Make(this, {}, true);
    // Start runs the child to its first wait right away, under the same owner, so StopOwnedBy
    // reaches both. A child that finishes without waiting is already done, and the parent goes on
    // without pausing.
    RoutineHandle started = state->scheduler->Start(std::move(child), owner);
    return await_transform(started);
}

WaitAwaiter RoutinePromise::await_transform(RoutineHandle child) {
    if (child.done()) return Make(this, {}, true);
    Wait w;
    w.kind = WaitKind::Routine;
    w.frame = ClockOf(*this).frame;
    // Holding the child's state keeps its done flag readable after its frame is gone, and Step
    // finds the waiter by comparing this pointer.
    w.child = child.state();
    return Make(this, std::move(w));
}

WaitAwaiter RoutinePromise::await_transform(std::shared_ptr<AsyncOperation> op) {
    if (!op || op->isDone()) return Make(this, {}, true);
    Wait w;
    w.kind = WaitKind::Operation;
    w.frame = ClockOf(*this).frame;
    w.operation = std::move(op);
    return Make(this, std::move(w));
}

}  // namespace detail

bool RoutineHandle::done() const { return !state_ || state_->done; }

void RoutineHandle::Stop() {
    if (!state_ || state_->done) return;
    // For a running routine this is all that happens now; Step destroys the frame when control
    // comes back from resume. Otherwise the frame goes at once, and a routine waiting for this one
    // continues when a later Resume check sees done.
    state_->stopRequested = true;
    if (!state_->running) {
        state_->done = true;
        if (state_->handle) {
            state_->handle.destroy();
            state_->handle = nullptr;
        }
    }
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::Destroy(detail::RoutineState& state) {
    // Set before the frame goes, so a local's destructor that calls Stop on this routine returns
    // at once.
    state.done = true;
    if (state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto state = std::make_shared<detail::RoutineState>();
    state->handle = h;
    state->scheduler = this;
    // Owner and state must be in place before Step, because the body's awaits read both. The entry
    // is listed first too, so the routine can be found and stopped while it runs.
    h.promise().owner = owner;
    h.promise().state = state;
    entries_.push_back(state);
    Step(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Step(const std::shared_ptr<detail::RoutineState>& state) {
    if (state->done || !state->handle) return;
    state->running = true;
    state->handle.resume();
    state->running = false;
    // A stop requested during the run counts as finishing, even if the routine has paused on a new
    // wait.
    if (!state->handle.done() && !state->stopRequested) return;
    Destroy(*state);
    // A routine waiting for this one goes on in the same frame, as if the child's last step were its own.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Stepping a waiter may start routines and grow the list, so the loop goes by index and
        // holds its own copy of the pointer.
        std::shared_ptr<detail::RoutineState> waiter = entries_[i];
        // A parent that is just starting this child is still running; it sees the child's done
        // flag itself.
        if (waiter->done || !waiter->handle || waiter->running) continue;
        detail::Wait& w = waiter->handle.promise().wait;
        if (w.kind != detail::WaitKind::Routine || w.child != state) continue;
        // Cleared before resuming; doing it afterwards would erase the wait the routine has just
        // set.
        w = {};
        Step(waiter);
    }
}

bool RoutineScheduler::IsReady(const detail::Wait& w, bool endOfFrame) const {
    using detail::WaitKind;
    // The two kinds of pass are disjoint: the end-of-frame pass wakes only EndOfFrame waits, and
    // the normal pass leaves those alone.
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::EndOfFrame: return false;
        case WaitKind::Frame: return clock_.frame > w.frame;
        // The margin absorbs rounding: ten steps of 0.1 add up to just under 1.0 in double, yet
        // still meet a deadline of 1.0.
        case WaitKind::GameTime: return clock_.time >= w.until - 1e-9;
        case WaitKind::RealTime: return clock_.realTime >= w.until - 1e-9;
        case WaitKind::Condition: {
            if (clock_.frame <= w.frame) return false;  // conditions are first checked the next frame
            bool value = w.condition && *w.condition ? (*w.condition)() : true;
            return w.invert ? !value : value;
        }
        case WaitKind::Routine: return !w.child || w.child->done;
        case WaitKind::Operation: return !w.operation || w.operation->isDone();
    }
    return true;
}

void RoutineScheduler::Resume(bool endOfFrame) {
    // Routines started during this pass are appended and wait for the next one.
    const size_t count = entries_.size();
    // While the depth is above zero Prune does nothing, so a StopAll made by a routine cannot
    // shift the indexes used here.
    ++passDepth_;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::RoutineState> state = entries_[i];
        if (state->done || !state->handle) continue;
        bool ready = false;
        try {
            ready = IsReady(state->handle.promise().wait, endOfFrame);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Exception in a routine's wait condition: ") + e.what());
            // A throwing condition ends its own routine and the pass continues. Waiters are not
            // stepped here; they go on when IsReady finds this one done.
            Destroy(*state);
            continue;
        }
        if (!ready) continue;
        state->handle.promise().wait = {};
        Step(state);
    }
    --passDepth_;
    Prune();
}

// Stopped entries stay listed as done until the next Prune. A routine that stops its own owner's
// routines is only flagged, and runs on to its next pause.
void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& state : entries_) {
        if (state->done || !state->handle || state->handle.promise().owner != owner) continue;
        if (state->running) {
            state->stopRequested = true;
        } else {
            Destroy(*state);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (auto& state : entries_) {
        if (state->running) {
            state->stopRequested = true;
        } else {
            Destroy(*state);
        }
    }
    Prune();
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    // Finished entries not yet pruned are left out.
    for (const auto& s : entries_) n += s->done ? 0 : 1;
    return n;
}

void RoutineScheduler::Prune() {
    if (passDepth_ > 0) return;  // a pass is walking the list by index
    std::erase_if(entries_, [](const std::shared_ptr<detail::RoutineState>& s) { return s->done && !s->running; });
}

}  // namespace engine
