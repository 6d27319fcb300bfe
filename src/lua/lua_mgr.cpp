/*
 * Keeps one Lua state for the process and carries calls between native code and scripts through
 * it. LuaEnv builds the state on demand and runs the stored registrars on it. Awake makes the
 * script table, roots the native calls in it and puts SearchModule among Lua's package searchers,
 * which must be done before the entry module is required. CallByPath then serves native callers
 * with a protected call, while CallFromScript calls unprotected on the script's own thread, so
 * errors reach that script.
 */
#include "lua/lua_mgr.h"

#include <vector>

#include "ecs/app_const.h"
#include "ecs/lua_value.h"
#include "ecs/module_logs.h"
#include "engine/application.h"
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
        // ReadInnerFile leaves the name alone, so the chunk for ui.Main is named
        // @Assets/Res/LuaBytes/ui.Main, dot included.
        chunkName = "@" + prefixed;
    }
    if (!bytes) {
        // Returning a string instead of a loader tells require that this searcher found nothing;
        // require goes on to the next one and shows the collected texts if all fail.
        std::string why = "\n\tno module '" + name + "' from the Lua host";
        lua_pushlstring(L, why.data(), why.size());
        return 1;
    }
    luabind::CallError error;
    // A module that was found but does not load raises an error, which ends the require instead of
    // letting later searchers try.
    if (!luabind::LoadText(L, *bytes, chunkName.c_str(), &error))
        return luaL_error(L, "error loading module '%s': %s", name.c_str(), error.message.c_str());
    // The second result is the extra value that require passes to the loader. It leaves out the
    // leading "@", which only marks the chunk name as a file name for Lua's messages.
    lua_pushlstring(L, chunkName.data() + 1, chunkName.size() - 1);
    return 2;
}

}  // namespace

LuaMgr::ShellHooks LuaMgr::Shell;
LuaMgr::EnvSettings LuaMgr::Settings;

luabind::State& LuaMgr::LuaEnv() {
    // A script closed it during a call that has returned since: its memory goes now, a new one comes.
    if (gEnv && gEnv->closed()) gEnv.reset();
    if (!gEnv) {
        luabind::StateOptions options;
        options.memoryLimitBytes = Settings.memoryLimitBytes;
        options.callTimeLimitSeconds = Settings.callTimeLimitSeconds;
        options.fileRoot = engine::Application::dataRoot();
        // Stored in gEnv before the registrars run, so one that calls LuaEnv gets this state
        // instead of starting another.
        gEnv = std::make_unique<luabind::State>(std::move(options));
        GameMain::ECS::RegisterValueBindings(*gEnv);
        for (auto& registrar : gRegistrars) registrar(*gEnv);
    }
    return *gEnv;
}

bool LuaMgr::HasLuaEnv() {
    if (gEnv && gEnv->closed()) gEnv.reset();
    return gEnv != nullptr;
}

void LuaMgr::AddBindings(std::function<void(luabind::State&)> registrar) {
    if (gEnv) registrar(*gEnv);
    // Kept even after it has run, so that an environment made after a Close gets the same
    // bindings.
    gRegistrars.push_back(std::move(registrar));
}

void LuaMgr::Close() {
    if (!gEnv) return;
    gEnv->Close();  // now, or when the call that asked for it returns
    // While Lua code is still running the state is not closed yet; gEnv then stays, and a later
    // LuaEnv or HasLuaEnv call releases it.
    if (gEnv->closed()) gEnv.reset();
}

LuaMgr::LuaMgr() {
    SetCallbacks(0);
}

LuaMgr::~LuaMgr() = default;

// Reading a name the table lacks falls through to the globals, while a plain assignment stays in
// the table. pushSelf must leave exactly one value, which becomes "self". The stack ends as it
// began, with the table held by the returned reference.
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
    // Until this exists CallByPath returns false, so by-path calls from native code do nothing
    // before Awake.
    calls_ = std::make_unique<luabind::RootedCalls>(_ScriptTable);
    ScriptLog& log = ScriptLog::Inst();
    log.Log("Current App Name:{0}", {Value(AppConst::AppName)});
    log.Log("Current App Version:{0},", {Value(AppConst::AppVersion)});
    log.Log("Localstorage App Version:{0}",
            {Value(Shell.storedAppVersion ? Shell.storedAppVersion() : std::string())});
    InstallLoader();
}

void LuaMgr::InstallLoader() {
    if (AppConst::IsDebugMode) {
        // The folder "/box/Lua/" gives the pattern "/box/Lua/?", where FindFile puts the module's
        // path and extension in place of the "?".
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
        // Moves from the top down so that no searcher is overwritten before it has been copied:
        // with n = 4, entries 4, 3 and 2 go to 5, 4 and 3, which frees slot 2.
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
        // Registered before the start below, because in release mode requiring Main reads from the
        // bundle named "lua". A null bundle is registered as well.
        LuaHelper::AddSearchBundle("lua", std::move(bundle));
        if (self) self->_StartLuaMain();
        if (callback) callback();
    };
    if (!Shell.loadAssetBundleAsync) {
        ScriptLog::Inst().Error("LuaMgr: no bundle loader to load {0} with", {Value(path)});
        return;
    }
    Shell.loadAssetBundleAsync(
        path,
        [](const std::string&, float progress) {
            if (Shell.loadingAt) Shell.loadingAt(progress);
        },
        finished);
}

void LuaMgr::_StartLuaMain() {
    lua_State* L = LuaEnv().L();
    luabind::NameNextCall("require 'Main'");
    luabind::RunText(L, GameMain::ECS::Format("require '{0}'", {Value("Main")}), "Main");
    // The entry module may have closed the environment; then there is no Main to call.
    if (!HasLuaEnv() || !_ScriptTable) return;
    L = gEnv->L();
    // "Main" in the script table, that is the global Main.
    _ScriptTable.Push(L);
    luabind::PathFunction main = luabind::FindFunction(L, lua_gettop(L), "Main");
    lua_pop(L, 1);
    // A global Main function is optional; without one, requiring the module was the whole start.
    if (!main.function) return;
    luabind::NameNextCall("Main");
    main.function.Call();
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

[[gnu::noinline]] void LogTooManyArguments(size_t count) {
    ScriptLog::Inst().Error("原生代码调用Lua函数暂不支持两个及以上的参数，参数个数={0}",
                            {Value(static_cast<int32_t>(count))});
}

// Applied to the shape that puts the script table first: 0 or 1 arguments pass, 2 are logged and
// refused before anything is pushed.
bool TooManyArguments(size_t count) {
    if (count < 2) [[likely]]
        return false;
    LogTooManyArguments(count);
    return true;
}

// CallLuaFunc passes the table that holds the function; a path of one segment names none.
bool HasOwnerPath(std::string_view funcName) {
    if (funcName.find('.') != std::string::npos) return true;
    ScriptLog::Inst().Error("CallLuaFunc: {0} has no table to pass before its arguments",
                            {Value(std::string(funcName))});
    return false;
}

}  // namespace

bool LuaMgr::CallByPath(CallShape shape, std::string_view funcName, const ValueList& args, Value* result) {
    lua_State* L = calls_ ? calls_->state() : nullptr;  // null once the environment that made it has closed
    if (!L) return false;
    engine::TraceSpan span(funcName, engine::TraceSpan::Copy);
    if (shape == CallShape::OwnerFirst) return CallWithOwner(L, funcName, args, result);
    // The hot path: every frame's calls into the scripts come this way.
    int handler = calls_->Begin(L, funcName, shape == CallShape::ScriptTableFirst, result ? 1 : 0);
    for (const Value& a : args) GameMain::ECS::PushValue(L, a);
    luabind::NameNextCall(funcName);
    bool ok = luabind::CallWithHandler(L, handler, static_cast<int>(args.size()), result ? 1 : 0);
    // Converted while the value is still on the stack. After a failed call *result is left
    // untouched, so CallLuaFuncReturn hands back its default Value.
    if (ok && result) *result = GameMain::ECS::ToValue(L, -1);
    lua_settop(L, handler - 1);
    return ok;
}

bool LuaMgr::CallWithOwner(lua_State* L, std::string_view funcName, const ValueList& args, Value* result) {
    // Stack slots from here: the traceback handler, the script table at handler + 1, the owner at
    // handler + 2 and the function at handler + 3.
    int handler = lua_gettop(L) + 1;
    lua_pushcfunction(L, luabind::Traceback);
    _ScriptTable.Push(L);
    bool found = luabind::PushPath(L, handler + 1, funcName) == LUA_TFUNCTION;  // owner, function
    // The owner is passed only along with arguments, so a one-segment path such as "Main" can be
    // called with none but is refused with one.
    if (found && !args.empty()) found = HasOwnerPath(funcName);
    if (!found) {
        lua_settop(L, handler - 1);
        return false;
    }
    int nargs = 0;
    if (!args.empty()) {
        // The function is already on top, so the owner is copied above it as first argument; two
        // arguments make nargs 3.
        lua_pushvalue(L, handler + 2);
        nargs = static_cast<int>(args.size()) + 1;
    }
    for (const Value& a : args) GameMain::ECS::PushValue(L, a);
    luabind::NameNextCall(funcName);
    bool ok = luabind::CallWithHandler(L, handler, nargs, result ? 1 : 0);
    if (ok && result) *result = GameMain::ECS::ToValue(L, -1);
    lua_settop(L, handler - 1);
    return ok;
}

int LuaMgr::CallFromScript(lua_State* L, CallShape shape, std::string_view funcName, int argsIndex,
                           int nresults) {
    // argsIndex must be absolute when it is not 0: the pushes below would make a negative index
    // point elsewhere.
    int count = argsIndex ? static_cast<int>(lua_rawlen(L, argsIndex)) : 0;
    bool call = _ScriptTable && !(shape == CallShape::ScriptTableFirst && TooManyArguments(count));
    if (call) {
        int base = lua_gettop(L);
        _ScriptTable.Push(L);
        call = luabind::PushPath(L, base + 1, funcName) == LUA_TFUNCTION;  // owner, function
        if (call && shape == CallShape::OwnerFirst && count > 0) call = HasOwnerPath(funcName);
        if (call) {
            int nargs = count;
            if (shape == CallShape::ScriptTableFirst || (shape == CallShape::OwnerFirst && count > 0)) {
                lua_pushvalue(L, shape == CallShape::ScriptTableFirst ? base + 1 : base + 2);
                ++nargs;
            }
            // The script decides how many arguments there are, and Lua guarantees only a few free
            // stack slots, so room is reserved before they are pushed.
            luaL_checkstack(L, count, "too many arguments");
            for (int i = 1; i <= count; ++i) lua_rawgeti(L, argsIndex, i);
            // The script table and the owner stay beneath the results; a C function that returns
            // this count hands over only the values on top. nresults must be a real count, not
            // LUA_MULTRET, because it is returned as it is.
            lua_call(L, nargs, nresults);
            return nresults;
        }
        lua_settop(L, base);
    }
    for (int i = 0; i < nresults; ++i) lua_pushnil(L);
    return nresults;
}

void LuaMgr::CallLuaFuncVoid(std::string_view funcName, const ValueList& args) {
    if (TooManyArguments(args.size())) return;
    CallByPath(CallShape::ScriptTableFirst, funcName, args, nullptr);
}

Value LuaMgr::CallLuaFuncReturn(std::string_view funcName, const ValueList& args) {
    Value result;
    if (TooManyArguments(args.size())) return result;
    CallByPath(CallShape::ScriptTableFirst, funcName, args, &result);
    return result;
}

void LuaMgr::CallLuaFunc(std::string_view funcName, const ValueList& args) {
    CallByPath(CallShape::OwnerFirst, funcName, args, nullptr);
}

void LuaMgr::CallStaticLuaFunc(std::string_view funcName, const ValueList& args) {
    CallByPath(CallShape::ArgumentsOnly, funcName, args, nullptr);
}

void LuaMgr::LuaGC() {
    // Asking HasLuaEnv first keeps a collection request from creating an environment, as LuaEnv
    // alone would.
    if (HasLuaEnv()) LuaEnv().CollectGarbage();
}
