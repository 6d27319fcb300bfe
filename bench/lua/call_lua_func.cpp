// CallLuaFuncVoid of a three-segment path, against the same walk and lua_pcall written with the C API: once
// walking outside the protected call (as a quick hand-written call would, where a raising __index ends the
// process), once walking inside it (as the manager must).
#include <benchmark/benchmark.h>

#include "engine/game_object.h"
#include "engine/world.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "luabind/luabind.h"

namespace {

constexpr const char* kScript = "Global = { GameMgr = {} }; count = 0; function Global.GameMgr.OnExitGame(self) count = count + 1 end";

struct Host {
    engine::World world;
    LuaMgr* mgr;
    Host() {
        engine::GameObject* entry = world.CreateGameObject("Entry");
        entry->AddComponent<LuaHelper>();
        mgr = entry->AddComponent<LuaMgr>();
        luabind::RunText(LuaMgr::LuaEnv().L(), kScript, "bench");
    }
    ~Host() { LuaMgr::Close(); }
};

void BM_CallLuaFuncVoid(benchmark::State& state) {
    Host host;
    const GameMain::ECS::ValueList none;
    const std::string path = "Global.GameMgr.OnExitGame";
    for (auto _ : state) host.mgr->CallLuaFuncVoid(path, none);
}
BENCHMARK(BM_CallLuaFuncVoid);

void BM_HandWrittenPathCall(benchmark::State& state) {
    Host host;
    lua_State* L = LuaMgr::LuaEnv().L();
    const luabind::LuaRef& table = host.mgr->ScriptTable();
    for (auto _ : state) {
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
}
BENCHMARK(BM_HandWrittenPathCall);

// The same walk done where an error in an __index function cannot escape: inside the protected call.
int WalkThenCall(lua_State* L) {
    lua_getfield(L, 1, "Global");
    lua_getfield(L, -1, "GameMgr");
    lua_getfield(L, -1, "OnExitGame");
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    return 0;
}

void BM_HandWrittenProtectedWalk(benchmark::State& state) {
    Host host;
    lua_State* L = LuaMgr::LuaEnv().L();
    const luabind::LuaRef& table = host.mgr->ScriptTable();
    for (auto _ : state) {
        int base = lua_gettop(L);
        lua_pushcfunction(L, luabind::Traceback);
        lua_pushcfunction(L, WalkThenCall);
        table.Push(L);
        lua_pcall(L, 1, 0, base + 1);
        lua_settop(L, base);
    }
}
BENCHMARK(BM_HandWrittenProtectedWalk);

}  // namespace
