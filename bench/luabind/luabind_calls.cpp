// What the bridge costs against the C API written by hand, measured side by side in one run:
//   - a bound native method called from Lua vs a hand-written lua_CFunction doing the same work
//     (target: at most 1.5x), for a class with methods only and for one that also has properties;
//   - a native call of a Lua function found by a three-segment dotted path vs the same walk and
//     lua_pcall written by hand (target: at most 1.3x).
// Each benchmark alternates the bridge and the baseline inside its loop and reports both times per
// call and their ratio as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "luabind/luabind.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Counter {
    int64_t total = 0;
    void Add(int64_t n) { total += n; }
    int64_t Total() const { return total; }
};

// A second class so one variant can carry properties (its lookups go through an __index function).
struct CounterWithProperties : Counter {};

int HandAdd(lua_State* L) {
    Counter* counter = *static_cast<Counter**>(luaL_checkudata(L, 1, "HandCounter"));
    counter->Add(luaL_checkinteger(L, 2));
    return 0;
}

void PushHandCounter(lua_State* L, Counter* counter) {
    *static_cast<Counter**>(lua_newuserdatauv(L, sizeof(Counter*), 0)) = counter;
    if (luaL_newmetatable(L, "HandCounter")) {
        lua_newtable(L);
        lua_pushcfunction(L, HandAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

constexpr int kCallsPerChunk = 10000;

double SecondsOf(lua_State* L, int chunkRef) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, chunkRef);
    Clock::time_point start = Clock::now();
    lua_call(L, 0, 0);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int CompileLoop(lua_State* L, const char* object) {
    std::string code = std::string("local c = ") + object + " for i = 1, " + std::to_string(kCallsPerChunk) +
                       " do c:Add(i) end";
    luabind::LoadText(L, code, "=loop");
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void Report(benchmark::State& state, double bridge, double baseline, int64_t calls) {
    state.counters["bridge_ns"] = bridge * 1e9 / static_cast<double>(calls);
    state.counters["baseline_ns"] = baseline * 1e9 / static_cast<double>(calls);
    state.counters["ratio"] = bridge / baseline;
}

void MethodCall(benchmark::State& state, bool withProperties) {
    luabind::State lua;
    lua_State* L = lua.L();
    luabind::Class<Counter>(L, "Counter").Method<&Counter::Add>("Add");
    luabind::Class<CounterWithProperties>(L, "CounterWithProperties")
        .Method<&Counter::Add>("Add")
        .Property<&Counter::Total>("Total");
    Counter bound;
    CounterWithProperties boundWithProperties;
    Counter hand;
    if (withProperties)
        luabind::PushObject(L, &boundWithProperties);
    else
        luabind::PushObject(L, &bound);
    lua_setglobal(L, "bound");
    PushHandCounter(L, &hand);
    lua_setglobal(L, "hand");
    int bridgeLoop = CompileLoop(L, "bound");
    int handLoop = CompileLoop(L, "hand");

    double bridge = 0, baseline = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        bridge += SecondsOf(L, bridgeLoop);
        baseline += SecondsOf(L, handLoop);
        calls += kCallsPerChunk;
    }
    benchmark::DoNotOptimize(bound.total + boundWithProperties.total + hand.total);
    Report(state, bridge, baseline, calls);
}

void BM_MethodCall(benchmark::State& state) {
    MethodCall(state, false);
}
void BM_MethodCallOnClassWithProperties(benchmark::State& state) {
    MethodCall(state, true);
}

// The hand-written gateway call: walk the three segments with the C API, then a protected call with
// a traceback handler, as any careful native caller would write it.
bool HandCall(lua_State* L) {
    lua_getglobal(L, "Global");
    if (lua_getfield(L, -1, "GameMgr") != LUA_TTABLE) {
        lua_pop(L, 2);
        return false;
    }
    if (lua_getfield(L, -1, "OnExitGame") != LUA_TFUNCTION) {
        lua_pop(L, 3);
        return false;
    }
    lua_replace(L, -3);
    lua_pop(L, 1);
    int handler = lua_gettop(L);
    lua_pushcfunction(L, luabind::Traceback);
    lua_insert(L, handler);
    bool ok = lua_pcall(L, 0, 0, handler) == LUA_OK;
    lua_settop(L, handler - 1);
    return ok;
}

void BM_CallByDottedPath(benchmark::State& state) {
    luabind::State lua;
    lua_State* L = lua.L();
    lua.DoString(
        "Global = { GameMgr = { calls = 0 } }\n"
        "function Global.GameMgr.OnExitGame() end");
    lua_pushglobaltable(L);
    const std::string path = "Global.GameMgr.OnExitGame";
    constexpr int kCalls = 1000;
    double bridge = 0, baseline = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(luabind::CallPath(L, 1, path));
        Clock::time_point middle = Clock::now();
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(HandCall(L));
        Clock::time_point end = Clock::now();
        bridge += std::chrono::duration<double>(middle - start).count();
        baseline += std::chrono::duration<double>(end - middle).count();
        calls += kCalls;
    }
    Report(state, bridge, baseline, calls);
}

}  // namespace

BENCHMARK(BM_MethodCall);
BENCHMARK(BM_MethodCallOnClassWithProperties);
BENCHMARK(BM_CallByDottedPath);
