// Watchdog: how long one call from native code into Lua may run, and how a termination signal ends a
// running script.
//
//   CallScope              marks a call from native code (CallWithHandler makes one); nested calls count
//                          against the outermost one
//   DeferClose(registry)   a state closed during a call closes when the outermost call returns
//   SetCallTimeLimit(L, s) the limit of one outermost call on L's state, in seconds; 0: no limit
//   NameNextCall(name)     names the next outermost call ("Global.GameMgr.OnExitGame") for the message
//   InterruptCalls(sig)    async-signal-safe, from any thread: the running call, and every later one,
//                          ends with a Lua error naming the signal
//   ClearInterrupt()       forgets the request (tests, and a runner that goes on after one)
//   WatchLibraries(L)      wraps coroutine.resume and coroutine.wrap (so the watchdog knows which Lua
//                          thread runs) and xpcall (so no message handler runs during a stop); State
//                          does this
//
// How. A call that ends in time pays a few plain stores: a count of outermost calls and the Lua
// thread it runs on. A watchdog thread samples them a few times per second; when one call has been
// running past its limit it signals the Lua thread, and the signal handler sets a count hook on the
// running thread (and on the one the call began on) — lua_sethook is safe in a signal handler, the
// way Lua's own interpreter stops a script on Ctrl-C. Until then no hook is set, so scripts run at
// full speed. The hook raises a Lua error naming the call and the limit on every instruction until the
// outermost call has returned, so a script's own pcall cannot keep a runaway loop alive; the
// protected call that made the outermost call logs it with its traceback and the game goes on.
//
// Limits of the method: Lua cannot stop inside one C function (a long string.rep, a blocking read):
// the error comes when it returns to Lua. The limit counts from when the watchdog first saw the call,
// up to a tenth of the limit late. While a debugger is attached the time limit is not enforced (a
// breakpoint would trip it); interrupts are. Only one OS thread runs Lua, as in the whole game.
#pragma once

#include <lua.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <string_view>

#include "luabind/registry.h"

namespace luabind {

namespace watchdog {

// What the sampler thread and the signal handler read of the running call. One writer each: the Lua
// thread, except `expired` (the sampler) and `interrupt` (InterruptCalls, from anywhere).
struct Shared {
    std::atomic<uint64_t> call{0};               // odd while an outermost call runs; each call its own value
    std::atomic<int64_t> limitMicros{0};         // the running call's limit; 0: none
    std::atomic<lua_State*> outermost{nullptr};  // the Lua thread the call began on
    std::atomic<lua_State*> running{nullptr};    // the Lua thread running now (a coroutine, maybe)
    std::atomic<pthread_t> luaThread{};
    std::atomic<bool> luaThreadKnown{false};
    std::atomic<uint64_t> expired{0};  // the `call` that ran past its limit
    std::atomic<int> interrupt{0};     // the signal InterruptCalls was given
    std::atomic<bool> hooked{false};   // the stop hook was set during the running call
};
// The Lua thread's own view.
struct Local {
    int callDepth = 0;      // calls from native code under way, on every state
    uint64_t call = 0;      // the last outermost call's value, made even
    std::string_view name;  // of the running outermost call, or of the next one
    double limitSeconds = 0;
    int pendingCloses = 0;  // states closed during the running call, to close when it returns
};
extern Shared gShared;
extern Local gLocal;

// On the Lua thread, for each new state and limit: the signal handler and the Lua thread's identity,
// and the sampler thread once a limit is set.
void Prepare(double limit);
void NoteLimit(double limit);
void StopAtOnce(lua_State* L);
void Unhook();
void FinishPendingCloses();

// A few plain stores: this runs on every call from native code.
inline void BeginOutermostCall(lua_State* L) {
    const Registry* registry = RegistryOf(L);
    double limit = registry ? registry->watch.limitSeconds : 0;
    if (limit != gLocal.limitSeconds) [[unlikely]]
        NoteLimit(limit);
    gShared.outermost.store(L, std::memory_order_relaxed);
    gShared.running.store(L, std::memory_order_relaxed);
    gLocal.call += 2;
    gShared.call.store(gLocal.call | 1, std::memory_order_release);
    if (gShared.interrupt.load(std::memory_order_relaxed)) [[unlikely]]
        StopAtOnce(L);
}

inline void EndOutermostCall() {
    gShared.call.store(gLocal.call, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the handler sees no call from here on
    if (gShared.hooked.load(std::memory_order_relaxed)) [[unlikely]]
        Unhook();
    gLocal.name = {};
    if (gLocal.pendingCloses) [[unlikely]]
        FinishPendingCloses();
}

}  // namespace watchdog

class CallScope {
public:
    explicit CallScope(lua_State* L) {
        if (watchdog::gLocal.callDepth++ == 0) watchdog::BeginOutermostCall(L);
    }
    ~CallScope() {
        if (--watchdog::gLocal.callDepth == 0) watchdog::EndOutermostCall();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

// A call from native code runs (on any state): Lua code may be on the stack.
inline bool CallRunning() {
    return watchdog::gLocal.callDepth > 0;
}
// State::Close during a call: the state closes when the outermost call returns (its references go
// inert, State::closed() turns true; the memory goes with the next Close or the destructor).
void DeferClose(Registry* registry);
// A state going away for good no longer waits.
void CancelClose(Registry* registry);

void SetCallTimeLimit(lua_State* L, double seconds);
double CallTimeLimit(lua_State* L);

// `name` must outlive the call. Ignored while a call runs (a nested call is not the one timed).
inline void NameNextCall(std::string_view name) {
    if (watchdog::gLocal.callDepth == 0) watchdog::gLocal.name = name;
}

void InterruptCalls(int signal) noexcept;
void ClearInterrupt() noexcept;
// The signal of the pending interrupt, 0 when none was asked for.
int InterruptSignal() noexcept;

void WatchLibraries(lua_State* L);

}  // namespace luabind
