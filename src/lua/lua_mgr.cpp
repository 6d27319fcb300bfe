#include "lua/lua_mgr.h"

#include <unordered_map>
#include <vector>

#include "ecs/app_const.h"
#include "ecs/lua_value.h"
#include "ecs/module_logs.h"
#include "engine/bundle.h"
#include "engine/trace.h"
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

namespace {

// A dotted path split once into NUL-terminated segments. Their addresses stay put, so Lua's string cache
// knows them by address on every later call, as it knows literals.
struct SplitPath {
    std::vector<std::string> segments;
};

const SplitPath& Split(const std::string& path) {
    static std::unordered_map<std::string, SplitPath> cache;
    static const std::string* lastPath = nullptr;
    static const SplitPath* last = nullptr;
    if (lastPath && *lastPath == path) return *last;
    auto it = cache.find(path);
    if (it == cache.end()) {
        // Paths built at run time could grow the cache without end; past this it starts over.
        if (cache.size() >= 1024) {
            cache.clear();
            lastPath = nullptr;
            last = nullptr;
        }
        SplitPath split;
        for (size_t start = 0;;) {
            size_t dot = path.find('.', start);
            split.segments.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        it = cache.emplace(path, std::move(split)).first;
    }
    lastPath = &it->first;
    last = &it->second;
    return *last;
}

// Runs inside the protected call: walks the path (at 2, a light userdata) from the root at 1 with Lua's own
// indexing, so an __index function runs and an error in it is caught; then calls what it found with the
// arguments at 3 and above. A missing or empty segment, a value that cannot be indexed, or an end that is
// not a function ends it quietly.
int WalkAndCall(lua_State* L) {
    const SplitPath& path = *static_cast<const SplitPath*>(lua_touserdata(L, 2));
    int top = lua_gettop(L);
    lua_pushvalue(L, 1);
    for (const std::string& segment : path.segments) {
        int type = lua_type(L, -1);
        if (segment.empty() || (type != LUA_TTABLE && type != LUA_TUSERDATA)) return 0;
        lua_getfield(L, -1, segment.c_str());
    }
    if (lua_type(L, -1) != LUA_TFUNCTION) return 0;
    lua_replace(L, 1);  // the function takes the root's place
    lua_settop(L, top);
    lua_remove(L, 2);  // and the arguments follow it
    lua_call(L, top - 2, LUA_MULTRET);
    return lua_gettop(L);
}

bool TooManyArguments(const ValueList& args) {
    if (args.size() < 2) return false;
    ScriptLog::Inst().Error("原生代码调用Lua函数暂不支持两个及以上的参数，参数个数={0}", {Value(static_cast<int32_t>(args.size()))});
    return true;
}

}  // namespace

bool LuaMgr::CallByPath(const std::string& funcName, bool withScriptTable, const ValueList& args, Value* result) {
    if (!HasLuaEnv() || !_ScriptTable) return false;
    engine::TraceSpan span(funcName, engine::TraceSpan::Copy);
    lua_State* L = LuaEnv().L();
    int base = lua_gettop(L);
    lua_pushcfunction(L, luabind::Traceback);
    lua_pushcfunction(L, WalkAndCall);
    _ScriptTable.Push(L);
    lua_pushlightuserdata(L, const_cast<SplitPath*>(&Split(funcName)));
    if (withScriptTable) lua_pushvalue(L, -2);
    for (const Value& a : args) GameMain::ECS::PushValue(L, a);
    bool ok = luabind::CallWithHandler(L, base + 1, lua_gettop(L) - base - 2, result ? 1 : 0);
    if (ok && result) *result = GameMain::ECS::ToValue(L, -1);
    lua_settop(L, base);
    return ok;
}

void LuaMgr::CallLuaFuncVoid(const std::string& funcName, const ValueList& args) {
    if (TooManyArguments(args)) return;
    CallByPath(funcName, true, args, nullptr);
}

Value LuaMgr::CallLuaFuncReturn(const std::string& funcName, const ValueList& args) {
    Value result;
    if (TooManyArguments(args)) return result;
    CallByPath(funcName, true, args, &result);
    return result;
}

void LuaMgr::CallLuaFunc(const std::string& funcName, const ValueList& args) {
    if (!HasLuaEnv() || !_ScriptTable) return;
    engine::TraceSpan span(funcName, engine::TraceSpan::Copy);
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
    luabind::CallWithHandler(L, handler, 1 + static_cast<int>(args.size()), 0);
    lua_settop(L, base);
}

void LuaMgr::CallStaticLuaFunc(const std::string& funcName, const ValueList& args) {
    CallByPath(funcName, false, args, nullptr);
}

void LuaMgr::LuaGC() {
    if (HasLuaEnv()) LuaEnv().CollectGarbage();
}
