/*
 * Runs each phase in EcsSystem first and then the table's hook of the same name through CallHook;
 * Activate, Deactivate and Clear run only the hook.
 */
#include "ecs/lua/lua_system.h"

#include <lua.h>

#include "luabind/error.h"
#include "luabind/object_convert.h"

namespace GameMain::ECS {

LuaSystem::LuaSystem(luabind::LuaRef table, std::string className)
    : table_(std::move(table)),
      className_(className.empty() ? std::string(kTypeName) : std::move(className)) {}

void LuaSystem::Initialize() {
    EcsSystem::Initialize();
    CallHook("Initialize");
}

void LuaSystem::Execute() {
    EcsSystem::Execute();
    CallHook("Execute");
}

void LuaSystem::Cleanup() {
    EcsSystem::Cleanup();
    CallHook("Cleanup");
}

void LuaSystem::TearDown() {
    EcsSystem::TearDown();
    CallHook("TearDown");
}

void LuaSystem::Activate() {
    CallHook("Activate");
}
void LuaSystem::Deactivate() {
    CallHook("Deactivate");
}
void LuaSystem::Clear() {
    CallHook("Clear");
}

void LuaSystem::CallHook(const char* name) {
    lua_State* L = table_.state();
    if (!L || table_.type() != LUA_TTABLE) return;
    int top = lua_gettop(L);
    table_.Push(L);
    if (lua_getfield(L, -1, name) == LUA_TFUNCTION) {
        lua_insert(L, -2);  // fn, table
        // Null when no shared_ptr owns the system; the hook then receives nil as its second
        // argument.
        auto self = std::static_pointer_cast<LuaSystem>(weak_from_this().lock());
        if (self)
            luabind::PushShared(L, self);
        else
            lua_pushnil(L);
        // The result is ignored so that a failing hook does not stop the phase; lua_settop below
        // restores the stack either way.
        luabind::ProtectedCall(L, 2, 0);
    }
    lua_settop(L, top);
}

}  // namespace GameMain::ECS
