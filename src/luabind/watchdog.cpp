#include "luabind/watchdog.h"

#include <lauxlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace luabind {

namespace watchdog {

Shared gShared;
Local gLocal;
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free &&
                  std::atomic<lua_State*>::is_always_lock_free &&
                  std::atomic<pthread_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<int>::is_always_lock_free,
              "the signal handler reads these");

namespace {

using Clock = std::chrono::steady_clock;

int gWatchSignal = 0;  // a real-time signal, chosen when the handler is installed
std::vector<Registry*> gPendingCloses;

bool CallActive(uint64_t call) {
    return (call & 1) != 0;
}

bool StopInEffect() {
    if (gShared.interrupt.load(std::memory_order_relaxed)) return true;
    uint64_t call = gShared.call.load(std::memory_order_relaxed);
    return CallActive(call) && gShared.expired.load(std::memory_order_relaxed) == call;
}

std::string SignalText(int signal) {
    std::string text = "signal " + std::to_string(signal);
    switch (signal) {
        case SIGINT:
            return text + " (SIGINT)";
        case SIGTERM:
            return text + " (SIGTERM)";
        case SIGHUP:
            return text + " (SIGHUP)";
        case SIGQUIT:
            return text + " (SIGQUIT)";
        default:
            return text;
    }
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// The call's name when its caller gave one; otherwise the Lua function at the bottom of L's stack.
std::string CallText(lua_State* L) {
    if (!gLocal.name.empty()) return std::string(gLocal.name);
    lua_Debug ar;
    std::string outermost;
    for (int level = 0; lua_getstack(L, level, &ar); ++level)
        if (lua_getinfo(L, "S", &ar) && ar.what[0] != 'C')
            outermost =
                std::string("the function defined at ") + ar.short_src + ":" + std::to_string(ar.linedefined);
    return outermost.empty() ? "a Lua function" : outermost;
}

// Set by the signal handler, or by the Lua thread when a stop is in effect: raises on every
// instruction while the stop lasts, and takes itself off once it is over.
void StopHook(lua_State* L, lua_Debug*) {
    if (!StopInEffect()) {
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    std::string why = "the script call " + CallText(L);
    if (int signal = gShared.interrupt.load(std::memory_order_relaxed))
        why += " was interrupted by " + SignalText(signal);
    else
        why += " ran longer than its limit of " + SecondsText(gLocal.limitSeconds);
    luaL_where(L, 0);  // in a hook, level 0 is the Lua function that was running
    lua_pushlstring(L, why.data(), why.size());
    lua_concat(L, 2);
    lua_error(L);
}

void SetStopHook(lua_State* L) {
    if (L) lua_sethook(L, StopHook, LUA_MASKCOUNT, 1);
}

void OnWatchSignal(int) {
    if (!CallActive(gShared.call.load(std::memory_order_relaxed))) return;
    if (!pthread_equal(pthread_self(), gShared.luaThread.load(std::memory_order_relaxed))) return;
    int savedErrno = errno;
    // The call runs on this thread, interrupted here: its Lua threads are alive until it returns.
    SetStopHook(gShared.running.load(std::memory_order_relaxed));
    SetStopHook(gShared.outermost.load(std::memory_order_relaxed));
    gShared.hooked.store(true, std::memory_order_relaxed);
    errno = savedErrno;
}

void SignalLuaThread() {
    if (gWatchSignal && gShared.luaThreadKnown.load(std::memory_order_acquire))
        pthread_kill(gShared.luaThread.load(std::memory_order_relaxed), gWatchSignal);
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    return false;
}

// Samples the running call a few times per second; signals the Lua thread when one runs too long.
class Sampler {
public:
    Sampler() : thread_([this] { Run(); }) {}
    ~Sampler() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    void Run() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);  // signals for the process are not this thread's
        uint64_t seen = 0;
        uint64_t interrupted = 0;  // the call last signalled for an interrupt
        Clock::time_point since;
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            int64_t limit = gShared.limitMicros.load(std::memory_order_relaxed);
            wake_.wait_for(lock, std::chrono::microseconds(std::clamp<int64_t>(limit / 10, 5000, 100000)));
            uint64_t call = gShared.call.load(std::memory_order_acquire);
            if (quit_ || !CallActive(call)) continue;
            // InterruptCalls signals the Lua thread itself; this covers a call that began as it did.
            if (gShared.interrupt.load(std::memory_order_relaxed) && interrupted != call) {
                interrupted = call;
                SignalLuaThread();
            }
            if (limit <= 0) continue;
            Clock::time_point now = Clock::now();
            if (call != seen) {
                seen = call;
                since = now;
                continue;
            }
            if (gShared.expired.load(std::memory_order_relaxed) == call) continue;
            if (now - since < std::chrono::microseconds(limit)) continue;
            if (DebuggerAttached()) {
                since = now;  // stopped at a breakpoint, most likely: the limit counts again from here
                continue;
            }
            gShared.expired.store(call, std::memory_order_relaxed);
            SignalLuaThread();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

void InstallSignalHandler() {
    gWatchSignal = SIGRTMIN + 4;  // glibc keeps the first few for itself and counts them in SIGRTMIN
    struct sigaction action {};
    action.sa_handler = OnWatchSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(gWatchSignal, &action, nullptr) != 0)
        engine::Log::Error("luabind: the watchdog's signal handler could not be installed");
}

// The running Lua thread while a coroutine runs; a stop in effect reaches both sides.
class RunningThread {
public:
    RunningThread(lua_State* resumer, lua_State* coroutine) : resumer_(resumer) {
        if (StopInEffect()) SetStopHook(coroutine);
        gShared.running.store(coroutine, std::memory_order_relaxed);
    }
    ~RunningThread() {
        gShared.running.store(resumer_, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (StopInEffect()) SetStopHook(resumer_);
    }

private:
    lua_State* resumer_;
};

// coroutine.resume(co, ...). Upvalue 1: the library's own, whose C code runs in this frame.
int ResumeTracked(lua_State* L) {
    lua_State* coroutine = lua_tothread(L, 1);
    lua_CFunction resume = lua_tocfunction(L, lua_upvalueindex(1));
    if (!coroutine) return resume(L);  // it raises its own argument error
    RunningThread running(L, coroutine);
    return resume(L);
}

// What coroutine.wrap returns. Upvalues: the coroutine, then the library's own function, whose C code
// runs in this frame and finds its coroutine as upvalue 1 as it expects.
int ResumeWrapped(lua_State* L) {
    RunningThread running(L, lua_tothread(L, lua_upvalueindex(1)));
    return lua_tocfunction(L, lua_upvalueindex(2))(L);
}

// coroutine.wrap(f). Upvalue 1: the library's own.
int WrapTracked(lua_State* L) {
    lua_tocfunction(L, lua_upvalueindex(1))(L);  // pushes its function, with the coroutine as upvalue 1
    lua_getupvalue(L, -1, 1);
    lua_insert(L, -2);
    lua_pushcclosure(L, ResumeWrapped, 2);
    return 1;
}

// A script's message handler, run as given except while a stop is in effect: the watchdog's error is
// raised from inside a hook, where Lua runs hooks no more, so a handler run then would be out of reach.
// Upvalue 1: the script's handler.
int GuardedHandler(lua_State* L) {
    if (StopInEffect()) return 1;  // the error as it is
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// xpcall(f, msgh, ...). Upvalue 1: the library's own, whose C code runs in this frame.
int XpcallGuarded(lua_State* L) {
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, GuardedHandler, 1);
    lua_replace(L, 2);
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// table[name] = the wrapper over the function that was there.
void WrapField(lua_State* L, const char* table, const char* name, lua_CFunction wrapper) {
    lua_getglobal(L, table);
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

}  // namespace

void Prepare(double limit) {
    if (!gWatchSignal) InstallSignalHandler();
    pthread_t self = pthread_self();
    if (!gShared.luaThreadKnown.load(std::memory_order_relaxed) ||
        !pthread_equal(gShared.luaThread.load(std::memory_order_relaxed), self)) {
        gShared.luaThread.store(self, std::memory_order_relaxed);
        gShared.luaThreadKnown.store(true, std::memory_order_release);
    }
    if (limit > 0) {
        static Sampler sampler;  // made once, on the first limit; joined at exit
    }
}

void NoteLimit(double limit) {
    gLocal.limitSeconds = limit;
    gShared.limitMicros.store(static_cast<int64_t>(limit * 1e6), std::memory_order_relaxed);
}

void StopAtOnce(lua_State* L) {
    SetStopHook(L);
    gShared.hooked.store(true, std::memory_order_relaxed);
}

void Unhook() {
    gShared.hooked.store(false, std::memory_order_relaxed);
    lua_sethook(gShared.outermost.load(std::memory_order_relaxed), nullptr, 0, 0);
}

void FinishPendingCloses() {
    for (Registry* registry : gPendingCloses) {
        registry->watch.closeRequested = false;
        registry->watch.closed = true;
        registry->life()->L = nullptr;
    }
    gPendingCloses.clear();
    gLocal.pendingCloses = 0;
}

}  // namespace watchdog

void DeferClose(Registry* registry) {
    if (registry->watch.closeRequested) return;
    registry->watch.closeRequested = true;
    watchdog::gPendingCloses.push_back(registry);
    watchdog::gLocal.pendingCloses = static_cast<int>(watchdog::gPendingCloses.size());
}

void CancelClose(Registry* registry) {
    auto& pending = watchdog::gPendingCloses;
    pending.erase(std::remove(pending.begin(), pending.end(), registry), pending.end());
    watchdog::gLocal.pendingCloses = static_cast<int>(pending.size());
    registry->watch.closeRequested = false;
}

void SetCallTimeLimit(lua_State* L, double seconds) {
    Registry* registry = RegistryOf(L);
    if (!registry) return;
    registry->watch.limitSeconds = seconds > 0 ? seconds : 0;
    watchdog::Prepare(registry->watch.limitSeconds);
}

double CallTimeLimit(lua_State* L) {
    Registry* registry = RegistryOf(L);
    return registry ? registry->watch.limitSeconds : 0;
}

void InterruptCalls(int signal) noexcept {
    watchdog::gShared.interrupt.store(signal, std::memory_order_relaxed);
    if (watchdog::CallActive(watchdog::gShared.call.load(std::memory_order_acquire)))
        watchdog::SignalLuaThread();
}

void ClearInterrupt() noexcept {
    watchdog::gShared.interrupt.store(0, std::memory_order_relaxed);
}

int InterruptSignal() noexcept {
    return watchdog::gShared.interrupt.load(std::memory_order_relaxed);
}

void WatchLibraries(lua_State* L) {
    watchdog::WrapField(L, "coroutine", "resume", watchdog::ResumeTracked);
    watchdog::WrapField(L, "coroutine", "wrap", watchdog::WrapTracked);
    watchdog::WrapField(L, "_G", "xpcall", watchdog::XpcallGuarded);
}

}  // namespace luabind
