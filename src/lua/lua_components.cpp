/*
 * Ties a scene object to a named Lua table: waking builds a script table, looks up three functions
 * by path and calls the first, while the frame update and disposal call the two that were kept.
 * The closing function registers the component types with the engine.
 */
#include "lua/lua_components.h"

#include "engine/game_object.h"
#include "engine/type_registry.h"
#include "lua/lua_mgr.h"

namespace lua {

void LuaComponent::Awake() {
    EntityComponent::Awake();
    scriptTable_ = LuaMgr::MakeScriptTable([this](lua_State* L) { luabind::Push(L, this); });
    if (scriptName_.empty()) return;
    lua_State* L = LuaMgr::LuaEnv().L();
    scriptTable_.Push(L);
    int table = lua_gettop(L);
    luabind::PathFunction awake = luabind::FindFunction(L, table, scriptName_ + ".Awake");
    luaUpdate_ = luabind::FindFunction(L, table, scriptName_ + ".Update").function;
    luaDestroy_ = luabind::FindFunction(L, table, scriptName_ + ".Destroy").function;
    // Balances the stack before Awake runs; the functions found are held by references, not by
    // stack slots.
    lua_settop(L, table - 1);
    if (awake.function) awake.function.Call(this, gameObject());
}

void LuaComponent::Update() {
    if (luaUpdate_) luaUpdate_.Call();
}

void LuaComponent::OnDispose() {
    if (luaDestroy_) luaDestroy_.Call();
    scriptTable_.Reset();
    luaUpdate_.Reset();
    luaDestroy_.Reset();
}

void RegisterLuaTypes() {
    engine::RegisterComponent<LuaComponent>().Property("ScriptName", &LuaComponent::ScriptName,
                                                       &LuaComponent::SetScriptName);
    engine::RegisterComponent<UserdataComponent>();
    engine::RegisterComponent<LuaListener>();
}

}  // namespace lua
