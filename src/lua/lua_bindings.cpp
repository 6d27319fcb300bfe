/*
 * Registers the C++ script host classes with a Lua state, so that scripts can reach them by name.
 * The small functions ahead of RegisterLuaHostBindings adapt members whose signatures do not suit
 * a direct binding, while CallFromScript works on the Lua stack itself because its last argument
 * is optional. A state needs this registration before its scripts use these names.
 */
#include "lua/lua_bindings.h"

#include "ecs/lua_value.h"
#include "lua/lua_components.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "luabind/luabind.h"

namespace {

using GameMain::ECS::Value;
using GameMain::ECS::ValueList;

// mgr:CallLuaFuncVoid(path [, args]) and the other by-path calls: the arguments are a sequence table
// (or nothing), and a Lua error raised by the function called reaches the calling script.
template <LuaMgr::CallShape shape, int nresults>
int CallFromScript(lua_State* L) {
    // The manager is argument 1 only with the colon form; mgr.CallLuaFuncVoid(path) puts the path
    // there and ends in this error.
    LuaMgr* mgr = luabind::ToObject<LuaMgr>(L, 1);
    if (!mgr) return luaL_error(L, "LuaMgr: call it on the manager (mgr:CallLuaFuncVoid(path, args))");
    std::string path = luaL_checkstring(L, 2);
    // 0 stands for "no arguments", as no Lua stack slot has that index. For
    // mgr:CallLuaFuncVoid("A.b", {1, 2}) the path is at 2 and the table at 3; nil counts as left
    // out, and anything else but a table raises an error.
    int argsIndex = lua_isnoneornil(L, 3) ? 0 : 3;
    if (argsIndex) luaL_checktype(L, argsIndex, LUA_TTABLE);
    return mgr->CallFromScript(L, shape, path, argsIndex, nresults);
}
// A variable that cannot be had as a Value reaches the script as a default Value, not as an error.
Value GetVariableValue(LuaMgr& m, const std::string& path) {
    return m.GetVariable<Value>(path).value_or(Value());
}
void LoadBundle(LuaMgr& m, luabind::LuaFunction callback) {
    // Captured by copy, because the parameter itself ends when this function returns.
    m.LoadScriptAssetBundle([callback] { callback.Call(); });
}

std::optional<std::string> FindFileOf(const std::string& name) {
    return LuaHelper::FindFile(name);
}
// `name` is this function's own copy, so a change made to it during the read stays here.
std::optional<std::string> ReadInner(LuaHelper& h, const std::string& zip, std::string name) {
    return h.ReadInnerFile(zip, name);
}
std::optional<std::string> ReadOuter(LuaHelper& h, std::string name) {
    return h.ReadFile(name);
}

// A function and not a stored pointer, so it yields whatever Inst holds at the time it is called.
LuaHelper* HelperInst() {
    return LuaHelper::Inst;
}

Value GetUserData(const UserdataComponent& c) {
    return c.UserData();
}
void SetUserData(UserdataComponent& c, Value v) {
    // Taken by value and moved on, which spares a second copy of the value.
    c.SetUserData(std::move(v));
}
Value GetUserData2(const UserdataComponent& c) {
    return c.UserData2();
}
void SetUserData2(UserdataComponent& c, Value v) {
    c.SetUserData2(std::move(v));
}

}  // namespace

void RegisterLuaHostBindings(luabind::State& state) {
    lua_State* L = state.L();
    // The four raw calls share one template. CallLuaFuncVoid and CallLuaFuncReturn differ only in
    // asking for 0 or 1 results; CallLuaFunc and CallStaticLuaFunc ask for none and differ in the
    // call shape handed to the manager.
    luabind::Class<LuaMgr>(L, "LuaMgr")
        .Base<GameMain::ECS::EntityComponent>()
        .Method<&LoadBundle>("LoadScriptAssetBundle")
        .Method<&LuaMgr::DoLuaString>("DoLuaString")
        .RawMethod("CallLuaFuncVoid", &CallFromScript<LuaMgr::CallShape::ScriptTableFirst, 0>)
        .RawMethod("CallLuaFuncReturn", &CallFromScript<LuaMgr::CallShape::ScriptTableFirst, 1>)
        .RawMethod("CallLuaFunc", &CallFromScript<LuaMgr::CallShape::OwnerFirst, 0>)
        .RawMethod("CallStaticLuaFunc", &CallFromScript<LuaMgr::CallShape::ArgumentsOnly, 0>)
        .Method<&GetVariableValue>("GetVariable")
        .Method<&LuaMgr::LuaGC>("LuaGC")
        .StaticMethod<&LuaMgr::Close>("Close");
    // FindFile and GetFitPath are two script names for the same lookup, so a change to FindFileOf
    // affects both.
    luabind::Class<LuaHelper>(L, "LuaHelper")
        .Base<engine::Component>()
        .StaticProperty<&HelperInst>("Inst")
        .StaticField<&LuaHelper::IsZip>("IsZip")
        .StaticMethod<&LuaHelper::AddSearchPath>("AddSearchPath")
        .StaticMethod<&LuaHelper::RemoveSearchPath>("RemoveSearchPath")
        .StaticMethod<&LuaHelper::GetPackagePath>("GetPackagePath")
        .StaticMethod<&FindFileOf>("FindFile")
        .StaticMethod<&FindFileOf>("GetFitPath")
        .StaticMethod<&LuaHelper::FindFileError>("FindFileError")
        .StaticMethod<&LuaHelper::Dispose>("Dispose")
        .Method<&ReadInner>("ReadInnerFile")
        .Method<&ReadOuter>("ReadFile");
    luabind::Class<LuaComponent>(L, "LuaComponent")
        .Base<GameMain::ECS::EntityComponent>()
        .Property<&LuaComponent::ScriptName, &LuaComponent::SetScriptName>("ScriptName")
        .Method<&LuaComponent::OnDispose>("OnDispose");
    // Both properties go through the free functions above, which fix the exchanged type as Value.
    luabind::Class<UserdataComponent>(L, "UserdataComponent")
        .Base<engine::Component>()
        .Property<&GetUserData, &SetUserData>("UserData")
        .Property<&GetUserData2, &SetUserData2>("UserData2");
    luabind::Class<LuaListener>(L, "LuaListener").Base<engine::Component>();
    // Registered by name alone, with neither a base nor members, so a script finds nothing to call
    // on it through this binding.
    luabind::Class<LuaCreator>(L, "LuaCreator");
}
