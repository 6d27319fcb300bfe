#include "lua/lua_mgr.h"

#include <vector>

#include "ecs/app_const.h"
#include "ecs/lua_value.h"
#include "ecs/module_logs.h"
#include "engine/bundle.h"
#include "lua/lua_helper.h"

namespace {

std::unique_ptr<luabind::State> gEnv;
std::vector<std::function<void(luabind::State&)>> gRegistrars;

using GameMain::ECS::Value;
using GameMain::ECS::ValueList;
using Scripts::ScriptLog;

constexpr const char* kReleaseSourceFolder = "Assets/Res/LuaBytes/";

// package.searchers entry: finds a module through LuaHelper, as the manager's mode says.
int SearchModule(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    std::optional<std::string> bytes;
    std::string chunkName;
    if (AppConst::IsDebugMode) {
        if (LuaHelper::Inst) {
            std::string path = name;
            bytes = LuaHelper::Inst->ReadFile(path);
            chunkName = "@" + path;
        }
    } else {
        // Release: "ui.Main" is the text asset Assets/Res/LuaBytes/ui/Main.bytes of the bundle "lua".
        std::string prefixed = kReleaseSourceFolder + name;
        if (LuaHelper::Inst) bytes = LuaHelper::Inst->ReadInnerFile("lua", prefixed);
        chunkName = "@" + prefixed;
    }
    if (!bytes) {
        std::string why = "\n\tno module '" + name + "' from the Lua host";
        lua_pushlstring(L, why.data(), why.size());
        return 1;
    }
    luabind::CallError error;
    if (!luabind::LoadText(L, *bytes, chunkName.c_str(), &error))
        return luaL_error(L, "error loading module '%s': %s", name.c_str(), error.message.c_str());
    lua_pushlstring(L, chunkName.data() + 1, chunkName.size() - 1);
    return 2;
}

}  // namespace

LuaMgr::ShellHooks LuaMgr::Shell;

luabind::State& LuaMgr::LuaEnv() {
    if (!gEnv) {
        gEnv = std::make_unique<luabind::State>();
        GameMain::ECS::RegisterValueBindings(*gEnv);
        for (auto& registrar : gRegistrars) registrar(*gEnv);
    }
    return *gEnv;
}

bool LuaMgr::HasLuaEnv() { return gEnv != nullptr; }

void LuaMgr::AddBindings(std::function<void(luabind::State&)> registrar) {
    if (gEnv) registrar(*gEnv);
    gRegistrars.push_back(std::move(registrar));
}

void LuaMgr::Close() {
    if (gEnv) gEnv->Close();
    gEnv.reset();
}

LuaMgr::LuaMgr() { SetCallbacks(0); }

LuaMgr::~LuaMgr() = default;

luabind::LuaRef LuaMgr::MakeScriptTable(const std::function<void(lua_State*)>& pushSelf) {
    lua_State* L = LuaEnv().L();
    lua_newtable(L);
    lua_newtable(L);  // the metatable: every global shows through the table
    lua_pushglobaltable(L);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    if (pushSelf) {
        pushSelf(L);
        lua_setfield(L, -2, "self");
    }
    luabind::LuaRef table(L, -1);
    lua_pop(L, 1);
    return table;
}

void LuaMgr::Awake() {
    EntityComponent::Awake();
    _ScriptTable = MakeScriptTable([this](lua_State* L) { luabind::Push(L, this); });
    ScriptLog& log = ScriptLog::Inst();
    log.Log("Current App Name:{0}", {Value(AppConst::AppName)});
    log.Log("Current App Version:{0},", {Value(AppConst::AppVersion)});
    log.Log("Localstorage App Version:{0}", {Value(Shell.storedAppVersion ? Shell.storedAppVersion() : std::string())});
    InstallLoader();
}

void LuaMgr::InstallLoader() {
    if (AppConst::IsDebugMode) {
        std::string path = (Shell.luaPathOnSandBox ? Shell.luaPathOnSandBox() : std::string()) + "?";
        ScriptLog::Inst().LuaLog("自定义已经解压后的查找路线：" + path);
        LuaHelper::AddSearchPath(path, true);
    }
    lua_State* L = LuaEnv().L();
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    if (lua_istable(L, -1)) {
        // Right after the preload searcher, before Lua's own file searcher.
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
        for (lua_Integer i = n; i >= 2; --i) {
            lua_rawgeti(L, -1, i);
            lua_rawseti(L, -2, i + 1);
        }
        lua_pushcfunction(L, SearchModule);
        lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 2);
}

void LuaMgr::LoadScriptAssetBundle(std::function<void()> callback) {
    const std::string title = "正在加载脚本...";
    if (Shell.setLoadingTitle) Shell.setLoadingTitle(title);
    ScriptLog::Inst().Log(title);
    std::string path = (Shell.sandBoxPath ? Shell.sandBoxPath() : std::string()) + "lua.abpack";
    engine::Ref<LuaMgr> self = this;
    auto finished = [self, callback](const std::string&, std::shared_ptr<engine::AssetBundle> bundle) {
        if (Shell.loadingAt100) Shell.loadingAt100();
        LuaHelper::AddSearchBundle("lua", std::move(bundle));
        if (self) self->_StartLuaMain();
        if (callback) callback();
    };
    if (!Shell.loadAssetBundleAsync) {
        ScriptLog::Inst().Error("LuaMgr: no bundle loader to load {0} with", {Value(path)});
        return;
    }
    Shell.loadAssetBundleAsync(
        path, [](const std::string&, float progress) { if (Shell.loadingAt) Shell.loadingAt(progress); }, finished);
}

void LuaMgr::_StartLuaMain() {
    lua_State* L = LuaEnv().L();
    luabind::RunText(L, GameMain::ECS::Format("require '{0}'", {Value("Main")}), "Main");
    // "Main" in the script table, that is the global Main.
    _ScriptTable.Push(L);
    luabind::PathFunction main = luabind::FindFunction(L, lua_gettop(L), "Main");
    lua_pop(L, 1);
    if (main.function) main.function.Call();
}

bool LuaMgr::DoLuaString(const std::string& str) {
    lua_State* L = LuaEnv().L();
    int top = lua_gettop(L);
    _ScriptTable.Push(L);
    bool ok = luabind::RunText(L, str, "chunk", lua_gettop(L));
    lua_settop(L, top);
    return ok;
}

int LuaMgr::Begin(const std::string& funcName) {
    if (!HasLuaEnv() || !_ScriptTable) return 0;
    lua_State* L = LuaEnv().L();
    _ScriptTable.Push(L);
    int handler = luabind::BeginPathCall(L, lua_gettop(L), funcName);
    if (!handler) lua_pop(L, 1);
    return handler;
}

namespace {

// Calls the function above `handler` with the given arguments; clears the stack down to `base`.
bool Finish(lua_State* L, int handler, int base, int nargs, int nresults) {
    bool ok = luabind::CallWithHandler(L, handler, nargs, nresults);
    if (!ok) lua_settop(L, base);
    return ok;
}

bool TooManyArguments(const ValueList& args) {
    if (args.size() < 2) return false;
    ScriptLog::Inst().Error("原生代码调用Lua函数暂不支持两个及以上的参数，参数个数={0}", {Value(static_cast<int32_t>(args.size()))});
    return true;
}

}  // namespace

void LuaMgr::CallLuaFuncVoid(const std::string& funcName, const ValueList& args) {
    if (!HasLuaEnv()) return;
    lua_State* L = LuaEnv().L();
    int base = lua_gettop(L);
    int handler = Begin(funcName);
    if (!handler) return;
    if (TooManyArguments(args)) {
        lua_settop(L, base);
        return;
    }
    _ScriptTable.Push(L);
    for (const Value& a : args) GameMain::ECS::PushValue(L, a);
    Finish(L, handler, base, 1 + static_cast<int>(args.size()), 0);
    lua_settop(L, base);
}

Value LuaMgr::CallLuaFuncReturn(const std::string& funcName, const ValueList& args) {
    if (!HasLuaEnv()) return {};
    lua_State* L = LuaEnv().L();
    int base = lua_gettop(L);
    int handler = Begin(funcName);
    if (!handler) return {};
    if (TooManyArguments(args)) {
        lua_settop(L, base);
        return {};
    }
    _ScriptTable.Push(L);
    for (const Value& a : args) GameMain::ECS::PushValue(L, a);
    Value result;
    if (Finish(L, handler, base, 1 + static_cast<int>(args.size()), 1)) result = GameMain::ECS::ToValue(L, -1);
    lua_settop(L, base);
    return result;
}

void LuaMgr::CallLuaFunc(const std::string& funcName, const ValueList& args) {
    if (!HasLuaEnv() || !_ScriptTable) return;
    lua_State* L = LuaEnv().L();
    int base = lua_gettop(L);
    _ScriptTable.Push(L);
    int scriptTable = lua_gettop(L);
    luabind::PathFunction found = luabind::FindFunction(L, scriptTable, funcName);
    lua_settop(L, base);
    if (!found.function) return;
    if (args.empty()) {
        found.function.Call();
        return;
    }
    size_t dot = funcName.rfind('.');
    if (dot == std::string::npos) {
        ScriptLog::Inst().Error("CallLuaFunc: {0} has no table to pass before its arguments", {Value(funcName)});
        return;
    }
    // The table that holds the function comes first: the scripts' methods take it as self.
    _ScriptTable.Push(L);
    luabind::PushPath(L, lua_gettop(L), funcName.substr(0, dot));
    luabind::LuaRef owner(L, -1);
    lua_settop(L, base);
    lua_pushcfunction(L, luabind::Traceback);
    int handler = lua_gettop(L);
    found.function.Push(L);
    owner.Push(L);
    for (const Value& a : args) GameMain::ECS::PushValue(L, a);
    Finish(L, handler, base, 1 + static_cast<int>(args.size()), 0);
    lua_settop(L, base);
}

void LuaMgr::CallStaticLuaFunc(const std::string& funcName, const ValueList& args) {
    if (!HasLuaEnv()) return;
    lua_State* L = LuaEnv().L();
    int base = lua_gettop(L);
    int handler = Begin(funcName);
    if (!handler) return;
    for (const Value& a : args) GameMain::ECS::PushValue(L, a);
    Finish(L, handler, base, static_cast<int>(args.size()), 0);
    lua_settop(L, base);
}

void LuaMgr::LuaGC() {
    if (HasLuaEnv()) LuaEnv().CollectGarbage();
}
