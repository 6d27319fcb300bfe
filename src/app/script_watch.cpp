/*
 * Swaps in the code of changed Lua module files while the game runs, keeping a module's table so
 * that its state and the references to it survive. Poll, called between frames, looks at the files
 * at most once per kPeriod. PollNow compares the write time of each loaded module's file with the
 * one it remembers and hands changed ones to Reload, which runs the file and lets the kInstall
 * chunk merge the result into the old table. Until Start has succeeded, Poll and PollNow do
 * nothing.
 */
#include "app/script_watch.h"

#include <lauxlib.h>
#include <lua.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "ecs/app_const.h"
#include "engine/log.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "luabind/error.h"
#include "luabind/load.h"

namespace app {
namespace {

// Puts the freshly run module in place and calls its reload hook. Arguments: the module's name, what its
// chunk returned, the whole debug library (scripts have only part of it). Returns the hook's error, or
// nothing.
constexpr const char* kInstall = R"(local name, fresh, debug = ...
local old = package.loaded[name]
if type(old) == "table" and type(fresh) == "table" then
    -- The new functions name the new table (`local M = {}` ... `function M.f()`): point them at the
    -- table that is kept.
    for key, value in pairs(fresh) do
        if type(value) == "function" then
            for i = 1, math.huge do
                local upvalue, held = debug.getupvalue(value, i)
                if not upvalue then break end
                if held == fresh then debug.setupvalue(value, i, old) end
            end
            old[key] = value
        elseif old[key] == nil then
            old[key] = value
        end
    end
elseif fresh ~= nil then
    package.loaded[name] = fresh
    old = fresh
end
if type(old) == "table" and type(old.OnReload) == "function" then
    local ok, err = pcall(old.OnReload, old)
    if not ok then return tostring(err) end
end
)";

// The names of the modules `require` has loaded.
std::vector<std::string> LoadedModules(lua_State* L) {
    // Names are copied out before any reload, because running a module may add keys to
    // package.loaded, which lua_next does not allow during a walk.
    std::vector<std::string> names;
    lua_getglobal(L, "package");
    if (lua_getfield(L, -1, "loaded") == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // The type is tested first because lua_tostring would turn a number key into a string
            // in place and confuse lua_next.
            if (lua_type(L, -2) == LUA_TSTRING) names.emplace_back(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 2);
    return names;
}

}  // namespace

bool ScriptWatch::Start() {
    if (!AppConst::IsDebugMode) {
        engine::Log::Warning(
            "--watch: this identity reads its scripts from the script bundle; nothing is watched");
        return false;
    }
    active_ = true;
    return true;
}

void ScriptWatch::Poll() {
    if (!active_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLook_) return;
    nextLook_ = now + kPeriod;
    PollNow();
}

void ScriptWatch::PollNow() {
    if (!active_ || !LuaMgr::HasLuaEnv()) return;
    lua_State* L = LuaMgr::LuaEnv().L();
    std::error_code ec;
    for (const std::string& module : LoadedModules(L)) {
        auto it = modules_.find(module);
        if (it == modules_.end()) {
            // Modules of Lua's own (string, table ...) have no file and are looked for once.
            std::optional<std::string> path = LuaHelper::FindFile(module);
            Watched w;
            if (path && std::filesystem::is_regular_file(*path, ec)) {
                w.path = *path;
                w.written = std::filesystem::last_write_time(*path, ec);
            }
            // The first sight only records the write time; a reload needs a later change. An empty
            // path marks a module without a file.
            modules_.emplace(module, w);
            continue;
        }
        Watched& w = it->second;
        if (w.path.empty()) continue;
        const auto written = std::filesystem::last_write_time(w.path, ec);
        // A file missing for a moment, as when an editor replaces it, is tried again at the next
        // look.
        if (ec || written == w.written) continue;
        // Stored before the reload, so a script with an error is reported once per save, not at
        // every look.
        w.written = written;
        Reload(module, w.path);
    }
}

void ScriptWatch::Reload(const std::string& module, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    lua_State* L = LuaMgr::LuaEnv().L();
    const int base = lua_gettop(L);
    lua_pushcfunction(L, luabind::Traceback);
    luabind::CallError error;
    // An empty file still counts as good and loads as an empty chunk; one that cannot be opened is
    // neither good nor at its end.
    bool ok = in.good() || in.eof();
    if (ok) ok = luabind::LoadText(L, text.str(), ("@" + path).c_str(), &error);
    if (ok) {
        lua_pushstring(L, module.c_str());
        lua_pushstring(L, path.c_str());
        ok = luabind::CallWithHandler(L, base + 1, 2, 1, &error);
    }
    if (ok) {
        // The chunk's result sits on the stack; the installer takes the name and it.
        if (!luabind::LoadText(L, kInstall, "=script watch", &error)) ok = false;
        if (ok) {
            lua_pushstring(L, module.c_str());
            // -3 is the chunk's result: the installer and the name lie above it.
            lua_pushvalue(L, -3);
            luabind::PushHostDebugLibrary(L);
            // If the live table has count = 7 and the file says count = 0, the 7 stays: the
            // installer replaces functions but adds other values only where the key is nil.
            ok = luabind::CallWithHandler(L, base + 1, 3, 1, &error);
        }
    }
    const std::string hookError = ok && lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    // Clears the handler, results and errors on every path; hookError is copied before this
    // because Lua may collect a popped string.
    lua_settop(L, base);
    if (ok) {
        engine::Log::Info("--watch: reloaded " + module + " from " + path);
        if (!hookError.empty())
            engine::Log::Error("--watch: the OnReload of " + module + " failed: " + hookError);
    } else {
        engine::Log::Error("--watch: " + module + " (" + path +
                           ") did not load, the previous code keeps running: " +
                           (error.message.empty() ? std::string("the file cannot be read") : error.message));
    }
}

}  // namespace app
