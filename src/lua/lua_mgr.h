// LuaMgr: the process's one Lua environment and the gateway through which native code calls the scripts
// by dotted path ("Global.GameMgr.OnExitGame").
//
//   LuaMgr::LuaEnv()            the environment, created (with every registered binding) on first use
//   LuaMgr::Settings            its limits: the watchdog's time limit of one call, the scripts' memory
//   LuaMgr::AddBindings(fn)     a subsystem's registrar; run on the environment now or when it is made
//   LuaMgr::Shell               what the Lua host needs from the shell above it (paths, bundle loads,
//                               the loading panel); the shell fills it in at start-up
//   component LuaMgr            on the Entry object: the script table, the source loader, the calls
//
// By-path calls resolve in the script table, whose __index is the global table. A Lua error raised by a
// function that native code called is logged with its traceback and the caller goes on (the call
// reports false / nothing); one called by a script (through the bindings) reaches that script as a Lua
// error. Close() asked for while Lua code runs takes effect when the outermost call returns.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ecs/entity_component.h"
#include "ecs/value.h"
#include "luabind/luabind.h"

namespace engine {
class AssetBundle;
}

class LuaMgr final : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("LuaMgr")

public:
    struct ShellHooks {
        std::function<std::string()> sandBoxPath;       // the sandbox folder, with its trailing "/"
        std::function<std::string()> luaPathOnSandBox;  // the sandbox Lua folder, with its trailing "/"
        std::function<std::string()> storedAppVersion;  // the "AppVersion" preference
        // Loads a bundle over frames: progress(path, 0..1) each frame, then finished(path, bundle or null).
        std::function<void(
            const std::string& path, std::function<void(const std::string&, float)> progress,
            std::function<void(const std::string&, std::shared_ptr<engine::AssetBundle>)> finished)>
            loadAssetBundleAsync;
        std::function<void(const std::string&)> setLoadingTitle;
        std::function<void(float)> loadingAt;
        std::function<void()> loadingAt100;
    };
    static ShellHooks Shell;

    // Read when the environment is made; a command-line flag may set them before that.
    struct EnvSettings {
        double callTimeLimitSeconds = 5;  // a call from native code that runs longer is ended; 0: off
        size_t memoryLimitBytes = size_t{512} << 20;  // 0: no limit
    };
    static EnvSettings Settings;

    static luabind::State& LuaEnv();
    // An open environment exists (one closed by a script is let go of here).
    static bool HasLuaEnv();
    static void AddBindings(std::function<void(luabind::State&)> registrar);

    LuaMgr();
    ~LuaMgr() override;
    void Awake() override;

    void LoadScriptAssetBundle(std::function<void()> callback);
    // Runs Lua text named "chunk" with the script table as its globals; false when it failed (logged).
    bool DoLuaString(const std::string& str);
    // The function at funcName, with the script table first and at most one argument after it. Paths
    // are views: a literal costs nothing to pass.
    void CallLuaFuncVoid(std::string_view funcName, const GameMain::ECS::ValueList& args);
    GameMain::ECS::Value CallLuaFuncReturn(std::string_view funcName, const GameMain::ECS::ValueList& args);
    // The function at funcName with the table that holds it first, then every argument.
    void CallLuaFunc(std::string_view funcName, const GameMain::ECS::ValueList& args);
    // The function at funcName with exactly these arguments.
    void CallStaticLuaFunc(std::string_view funcName, const GameMain::ECS::ValueList& args);
    // The value at a dotted path of the global table, converted to T; nothing when absent or another kind.
    template <class T>
    std::optional<T> GetVariable(const std::string& funcName) {
        if (!HasLuaEnv()) return std::nullopt;
        lua_State* L = LuaEnv().L();
        lua_pushglobaltable(L);
        luabind::PushPath(L, -1, funcName);
        T out{};
        bool ok = luabind::Converter<T>::To(L, -1, out);
        lua_pop(L, 3);
        if (!ok) return std::nullopt;
        return out;
    }
    void LuaGC();
    // Disposes the environment; every reference into it becomes inert. Asked for while Lua code runs,
    // it takes effect when the outermost call from native code returns; the next use makes a new one.
    static void Close();

    // What comes before the arguments of a by-path call.
    enum class CallShape {
        ScriptTableFirst,  // CallLuaFuncVoid, CallLuaFuncReturn: the script table, then at most one
        OwnerFirst,        // CallLuaFunc: the table that holds the function, when there are arguments
        ArgumentsOnly,     // CallStaticLuaFunc
    };
    // A by-path call made by a script, on its own thread L: the arguments are the sequence in the table
    // at argsIndex (0: none), and a Lua error raised in the call propagates to the script. Leaves
    // nresults results on L and returns nresults (nils when nothing was called).
    int CallFromScript(lua_State* L, CallShape shape, std::string_view funcName, int argsIndex, int nresults);

    const luabind::LuaRef& ScriptTable() const { return _ScriptTable; }
    // A new table whose __index is the global table, with "self" set to `self` (pushed by the caller's
    // binding); the Lua-driven components make theirs the same way.
    static luabind::LuaRef MakeScriptTable(const std::function<void(lua_State*)>& pushSelf);

private:
    void _StartLuaMain();
    void InstallLoader();
    // A by-path call from native code: a protected call whose error is logged; the first result goes to
    // `result` when given.
    bool CallByPath(CallShape shape, std::string_view funcName, const GameMain::ECS::ValueList& args,
                    GameMain::ECS::Value* result);
    bool CallWithOwner(lua_State* L, std::string_view funcName, const GameMain::ECS::ValueList& args,
                       GameMain::ECS::Value* result);

    luabind::LuaRef _ScriptTable;
    std::unique_ptr<luabind::RootedCalls> calls_;  // the by-path calls from native code, from _ScriptTable
};
