/*
 * Carries failures across the bridge as text, in both directions. When Lua code fails, the message
 * handler stores the stack text in the Registry while the failing frames still exist; after
 * lua_pcall returns, the failure report collects it, trims the stack and passes the result to the
 * caller or the log. When native code throws, the exception's text is raised again as a Lua error.
 */
#include "luabind/error.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "engine/log.h"
#include "luabind/memory_cap.h"
#include "luabind/registry.h"
#include "luabind/watchdog.h"

namespace luabind {

int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 leaves this handler out of the trace. The Registry carries the text because a
    // handler returns just one value to lua_pcall.
    luaL_traceback(L, L, nullptr, 1);
    if (Registry* registry = RegistryOf(L)) registry->lastTraceback = lua_tostring(L, -1);
    lua_pop(L, 1);
    lua_pushstring(L, message);
    return 1;
}

namespace {

std::string MemoryLimitText(size_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

bool ReportCallFailure(lua_State* L, int status, int handler, CallError* error) {
    CallError failure;
    const char* message = lua_tostring(L, -1);
    failure.message = message ? message : "(error object is not a string)";
    if (MemoryCap* cap = status == LUA_ERRMEM ? MemoryCapOf(L) : nullptr; cap && cap->refused) {
        failure.message += ": the scripts reached their memory limit of " + MemoryLimitText(cap->limit);
        cap->refused = false;
    }
    if (Registry* registry = RegistryOf(L)) {
        // Errors in the handler itself or out of memory never reach it: no traceback for those.
        if (status == LUA_ERRRUN) failure.traceback = std::move(registry->lastTraceback);
        // Cleared whatever the status, so a later failure cannot report this trace as its own.
        registry->lastTraceback.clear();
    }
    lua_settop(L, handler - 1);
    if (error)
        *error = std::move(failure);
    else
        LogLuaError(failure);
    return false;
}

bool ProtectedCall(lua_State* L, int nargs, int nresults, CallError* error) {
    // With a function at 3 and two arguments the top is 5, so handler is 3; the insert shifts the
    // function to 4.
    int handler = lua_gettop(L) - nargs;
    lua_pushcfunction(L, Traceback);
    lua_insert(L, handler);
    if (!CallWithHandler(L, handler, nargs, nresults, error)) return false;
    lua_remove(L, handler);
    return true;
}

void LogLuaError(const CallError& error) {
    engine::Log::Exception("LuaException: " + error.message,
                           error.traceback.empty() ? "(no Lua stack)" : error.traceback);
}

bool IsLuaUnwind() {
    // The C++ build of Lua throws a pointer to its internal struct lua_longjmp.
    const std::type_info* type = abi::__cxa_current_exception_type();
    // In the mangled name, P marks a pointer and 11 is the length of lua_longjmp.
    return type && std::strcmp(type->name(), "P11lua_longjmp") == 0;
}

void RaiseError(lua_State* L, std::string_view message) {
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    lua_error(L);
    __builtin_unreachable();
}

void RaiseCurrentException(lua_State* L) {
    // Lua's own unwinding must continue to its pcall with its error value intact.
    if (IsLuaUnwind()) throw;
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown native exception";
    }
    lua_Debug ar;
    const char* name = nullptr;
    // Level 0 is the native function now running; without a known name the message starts with
    // "?".
    if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar)) name = ar.name;
    RaiseError(L, std::string(name ? name : "?") + ": " + what);
}

}  // namespace luabind
