// The Lua host's hot path against the C API written by hand, measured side by side in one run: each
// benchmark alternates batches of the two inside its loop and reports both times per call and their
// ratio as counters, over three repetitions (min and median).
//   BM_CallLuaFuncVoid         CallLuaFuncVoid of a three-segment path, watchdog off, against the same
//                              walk with lua_getfield and a lua_pcall (target: ratio at most 1.3)
//   BM_CallLuaFuncVoidWatched  the same with the watchdog armed around every call, as the game runs it
//                              (target: at most 1.3 too)
//   BM_ScriptLoopWatched       what the armed hook costs a script while it runs: a Lua loop of 10000
//                              additions called with the watchdog against the same call without it
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "luabind/luabind.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScript = R"(
Global = { GameMgr = {} }
count = 0
function Global.GameMgr.OnExitGame(self) count = count + 1 end
function Spin(n) local x = 0 for i = 1, n do x = x + i end return x end
)";

constexpr double kWatchdogSeconds = 5;

struct Host {
    engine::World world;
    LuaMgr* mgr;
    explicit Host(double callTimeLimitSeconds) {
        LuaMgr::Settings.callTimeLimitSeconds = callTimeLimitSeconds;
        engine::GameObject* entry = world.CreateGameObject("Entry");
        entry->AddComponent<LuaHelper>();
        mgr = entry->AddComponent<LuaMgr>();
        luabind::RunText(LuaMgr::LuaEnv().L(), kScript, "bench");
    }
    ~Host() {
        LuaMgr::Close();
        LuaMgr::Settings = {};
    }
};

// The hand-written call: the walk with lua_getfield, the script table first, a traceback handler.
void HandCall(lua_State* L, const luabind::LuaRef& table) {
    int base = lua_gettop(L);
    lua_pushcfunction(L, luabind::Traceback);
    table.Push(L);
    if (lua_getfield(L, -1, "Global") == LUA_TTABLE && lua_getfield(L, -1, "GameMgr") == LUA_TTABLE &&
        lua_getfield(L, -1, "OnExitGame") == LUA_TFUNCTION) {
        table.Push(L);
        lua_pcall(L, 1, 0, base + 1);
    }
    lua_settop(L, base);
}

void Report(benchmark::State& state, double bridge, double baseline, int64_t calls) {
    state.counters["bridge_ns"] = bridge * 1e9 / static_cast<double>(calls);
    state.counters["baseline_ns"] = baseline * 1e9 / static_cast<double>(calls);
    state.counters["ratio"] = bridge / baseline;
}

void CallLuaFuncVoid(benchmark::State& state, double callTimeLimitSeconds) {
    Host host(callTimeLimitSeconds);
    lua_State* L = LuaMgr::LuaEnv().L();
    const luabind::LuaRef& table = host.mgr->ScriptTable();
    const GameMain::ECS::ValueList none;
    const std::string path = "Global.GameMgr.OnExitGame";
    constexpr int kCalls = 1000;
    double bridge = 0, baseline = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kCalls; ++i) host.mgr->CallLuaFuncVoid(path, none);
        Clock::time_point middle = Clock::now();
        for (int i = 0; i < kCalls; ++i) HandCall(L, table);
        Clock::time_point end = Clock::now();
        bridge += std::chrono::duration<double>(middle - start).count();
        baseline += std::chrono::duration<double>(end - middle).count();
        calls += kCalls;
    }
    Report(state, bridge, baseline, calls);
}

void BM_CallLuaFuncVoid(benchmark::State& state) {
    CallLuaFuncVoid(state, 0);
}
void BM_CallLuaFuncVoidWatched(benchmark::State& state) {
    CallLuaFuncVoid(state, kWatchdogSeconds);
}

void BM_ScriptLoopWatched(benchmark::State& state) {
    Host host(kWatchdogSeconds);
    lua_State* L = LuaMgr::LuaEnv().L();
    lua_getglobal(L, "Spin");
    luabind::LuaFunction spin(L, -1);
    lua_pop(L, 1);
    constexpr int kCalls = 20;
    constexpr int kAdditions = 10000;
    double watched = 0, unwatched = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        luabind::SetCallTimeLimit(L, kWatchdogSeconds);
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(spin.Call(kAdditions));
        Clock::time_point middle = Clock::now();
        luabind::SetCallTimeLimit(L, 0);
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(spin.Call(kAdditions));
        Clock::time_point end = Clock::now();
        watched += std::chrono::duration<double>(middle - start).count();
        unwatched += std::chrono::duration<double>(end - middle).count();
        calls += kCalls;
    }
    Report(state, watched, unwatched, calls);
}

double MinOf(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(BM_CallLuaFuncVoid)->Repetitions(3)->ComputeStatistics("min", MinOf)->ReportAggregatesOnly(true);
BENCHMARK(BM_CallLuaFuncVoidWatched)
    ->Repetitions(3)
    ->ComputeStatistics("min", MinOf)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ScriptLoopWatched)->Repetitions(3)->ComputeStatistics("min", MinOf)->ReportAggregatesOnly(true);
