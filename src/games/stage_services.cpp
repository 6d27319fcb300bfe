/*
 * Holds the getters installed by the shell and hands out what they return. The games go through
 * GameContextOf, PoolOf and CallScripts, which ask the getter afresh on each call, so nothing is
 * cached here. A missing getter and a getter returning null are treated alike: one log line per
 * kind, then null or no call.
 */
#include "games/stage_services.h"

#include "ecs/context.h"
#include "ecs/module_logs.h"
#include "lua/lua_mgr.h"
#include "services/game_obj_pool.h"

namespace games {
namespace {

// A function-local static is built on first use, so it is ready however early it is called.
StageServices& Installed() {
    static StageServices services;
    return services;
}

// One line for each missing piece, not one per frame or per call.
void Missing(bool& said, const char* caller, const char* what) {
    // The flag belongs to the kind of piece, not to the caller: the line names whichever caller
    // came first, and later ones stay silent.
    if (said) return;
    said = true;
    Scripts::ScriptLog::Inst().Error("{0}: there is no {1}; the overworld cannot use it",
                                     {GameMain::ECS::Value(caller), GameMain::ECS::Value(what)});
}

bool saidContext = false, saidPool = false, saidLua = false;

}  // namespace

void SetStageServices(StageServices services) {
    Installed() = std::move(services);
    // New services start with a clean record, so a piece still missing after this is reported once
    // more.
    saidContext = saidPool = saidLua = false;
}

GameMain::ECS::Context* GameContextOf(const char* caller) {
    // Calling an empty std::function throws, hence the test before the call.
    GameMain::ECS::Context* c = Installed().context ? Installed().context() : nullptr;
    if (!c) Missing(saidContext, caller, "game context");
    return c;
}

Scripts::GameObjPool* PoolOf(const char* caller) {
    Scripts::GameObjPool* p = Installed().pool ? Installed().pool() : nullptr;
    if (!p) Missing(saidPool, caller, "object pool");
    return p;
}

void CallScripts(const std::string& path, const GameMain::ECS::ValueList& args) {
    lua::LuaMgr* lua = Installed().luaMgr ? Installed().luaMgr() : nullptr;
    if (!lua) {
        Missing(saidLua, path.c_str(), "Lua manager");
        return;
    }
    lua->CallLuaFuncVoid(path, args);
}

}  // namespace games
