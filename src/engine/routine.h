// Routines: work spread over frames, written as C++20 coroutines and resumed by the frame loop.
//
//   Routine            the return type of a routine function (`Routine Fade() { ...; co_await ...; }`)
//   RoutineHandle      a started routine: Stop(), done()
//   AsyncOperation     base of anything a routine may wait on that finishes by itself (loads, requests)
//   NextFrame, WaitSeconds, WaitRealSeconds, EndOfFrame, WaitUntil, WaitWhile    what a routine awaits;
//   a routine may also `co_await` another Routine (it starts at once and the caller waits for its end), a
//   RoutineHandle, or a std::shared_ptr to an AsyncOperation.
//
// A routine runs synchronously up to its first wait when started. A routine started by a component belongs
// to it: it stops when the component is destroyed or its object is deactivated. Stopping destroys the
// coroutine frame, so its locals are released. An exception escaping a routine is logged and ends it.
// Write routines as member functions or free functions taking their arguments by value: a coroutine
// lambda's captures die with the lambda object, long before the routine ends.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;
class RoutineScheduler;

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
// GCC 12 destroys a by-value-capturing lambda written inside a co_await expression twice. The waits
// that take a condition therefore hold it behind a plain pointer (so the wait itself copies trivially)
// and refuse, at compile time, a temporary callable that owns anything: name the lambda first.
//     auto ready = [flag] { return *flag; };
//     co_await WaitUntil{ready};
// Lambdas capturing only references or `this` may be written in place.
struct ConditionWait {
    template <class F>
    ConditionWait(F&& f) : condition(new std::function<bool()>(std::forward<F>(f))) {
        static_assert(!std::is_rvalue_reference_v<F&&> || std::is_trivially_destructible_v<std::decay_t<F>>,
                      "name the condition before co_await (see routine.h)");
    }
    std::function<bool()>* condition;  // taken over by the routine that awaits it
};
struct WaitUntil : ConditionWait {
    using ConditionWait::ConditionWait;
};
struct WaitWhile : ConditionWait {
    using ConditionWait::ConditionWait;
};

namespace detail {
struct RoutineState;
}

class Routine;

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    // True once the routine has finished, failed or been stopped; also for an empty handle.
    bool done() const;
    void Stop();
    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
    const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

namespace detail {

enum class WaitKind { None, Frame, GameTime, RealTime, EndOfFrame, Condition, Routine, Operation };

struct Wait {
    WaitKind kind = WaitKind::None;
    long long frame = 0;  // frame in which the wait began
    double until = 0;
    bool invert = false;  // WaitWhile
    std::shared_ptr<std::function<bool()>> condition;
    std::shared_ptr<RoutineState> child;
    std::shared_ptr<AsyncOperation> operation;
};

struct RoutinePromise;

struct RoutineState {
    std::coroutine_handle<RoutinePromise> handle;
    RoutineScheduler* scheduler = nullptr;
    bool done = false;
    bool stopRequested = false;
    bool running = false;  // inside a resume; a stop waits for the next suspension
    ~RoutineState();
};

struct WaitAwaiter {
    RoutinePromise* promise;
    Wait wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    Wait wait;
    Component* owner = nullptr;
    std::weak_ptr<RoutineState> state;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitRealSeconds w);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    WaitAwaiter await_transform(Routine&& child);
    WaitAwaiter await_transform(RoutineHandle child);
    WaitAwaiter await_transform(std::shared_ptr<AsyncOperation> op);
    template <class Op>
    WaitAwaiter await_transform(std::shared_ptr<Op> op) {
        return await_transform(std::static_pointer_cast<AsyncOperation>(std::move(op)));
    }
};

inline void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept { promise->wait = std::move(wait); }

}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

}  // namespace engine
