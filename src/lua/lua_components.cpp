#include "lua/lua_components.h"

#include "engine/game_object.h"
#include "engine/type_registry.h"
#include "lua/lua_mgr.h"

namespace lua {

void LuaComponent::Awake() {
    EntityComponent::Awake();
    _ScriptTable = LuaMgr::MakeScriptTable([this](lua_State* L) { luabind::Push(L, this); });
    if (_ScriptName.empty()) return;
    lua_State* L = LuaMgr::LuaEnv().L();
    _ScriptTable.Push(L);
    int table = lua_gettop(L);
    luabind::PathFunction awake = luabind::FindFunction(L, table, _ScriptName + ".Awake");
    _LuaUpdate = luabind::FindFunction(L, table, _ScriptName + ".Update").function;
    _LuaDestroy = luabind::FindFunction(L, table, _ScriptName + ".Destroy").function;
    lua_settop(L, table - 1);
    if (awake.function) awake.function.Call(this, gameObject());
}

void LuaComponent::Update() {
    if (_LuaUpdate) _LuaUpdate.Call();
}

void LuaComponent::OnDispose() {
    if (_LuaDestroy) _LuaDestroy.Call();
    _ScriptTable.Reset();
    _LuaUpdate.Reset();
    _LuaDestroy.Reset();
}

void RegisterLuaTypes() {
    engine::RegisterComponent<LuaComponent>().Property("ScriptName", &LuaComponent::ScriptName,
                                                       &LuaComponent::SetScriptName);
    engine::RegisterComponent<UserdataComponent>();
    engine::RegisterComponent<LuaListener>();
}

}  // namespace lua
