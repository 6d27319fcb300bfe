// Errors across the bridge: protected calls from native code, tracebacks, and native exceptions turned
// into Lua errors.
//
//   CallError            message and Lua traceback of a failed protected call
//   Traceback            the message handler every protected call of the bridge uses
//   ProtectedCall        lua_pcall with the traceback handler; logs the error unless asked for it
//   CallWithHandler      the same with the handler already pushed (callers that walk to the function)
//   ReportCallFailure    what CallWithHandler does when the call failed
//   LogLuaError          how a Lua error reaches the engine log (an exception entry, traceback as stack)
//   GuardNative          runs a bound native call; a C++ exception becomes a Lua error
//   RaiseError           luaL_error with a std::string (for bound code that must raise)
//
// A Lua error raised while native code called Lua never ends the game: the caller gets false, the log
// gets the message with the Lua stack, and the frame goes on.
#pragma once

#include <lauxlib.h>
#include <lua.h>

#include <exception>
#include <string>
#include <string_view>

#include "luabind/watchdog.h"

namespace luabind {

struct CallError {
    std::string message;
    std::string traceback;  // "stack traceback:\n\t..." as Lua prints it
};

// Message handler: turns any error value into text and keeps the Lua stack of the raise point.
int Traceback(lua_State* L);

// Calls the function that sits below its `nargs` arguments on top of the stack. On success the call's
// `nresults` values replace them; on failure nothing is left, the error goes to `error` when given and to
// the log otherwise, and the result is false.
bool ProtectedCall(lua_State* L, int nargs, int nresults, CallError* error = nullptr);

// What a failed call leaves: the error, with the traceback the handler kept, to `error` or the log;
// the stack cut to below `handler`. Out of the way of the calls that succeed, which are every frame's.
[[gnu::cold]] bool ReportCallFailure(lua_State* L, int status, int handler, CallError* error);

// The same with Traceback already on the stack at `handler` (below the function, not necessarily right
// below it). On success the results replace the function and its arguments and everything from
// `handler` down stays for the caller to clear; on failure the stack is cut to below `handler`.
inline bool CallWithHandler(lua_State* L, int handler, int nargs, int nresults, CallError* error = nullptr) {
    int status;
    {
        CallScope scope(L);
        status = lua_pcall(L, nargs, nresults, handler);
    }
    if (status == LUA_OK) [[likely]]
        return true;
    return ReportCallFailure(L, status, handler, error);
}

// One log entry for a Lua error: level exception, "LuaException: <message>", the traceback as its stack.
void LogLuaError(const CallError& error);

// True while the exception being handled is Lua's own unwinding (a Lua error on its way to its pcall).
bool IsLuaUnwind();

[[noreturn]] void RaiseError(lua_State* L, std::string_view message);

// Raises the current C++ exception (inside a catch block) as a Lua error, or rethrows Lua's own.
[[noreturn]] void RaiseCurrentException(lua_State* L);

// Runs `body` (returning the number of results); a C++ exception thrown by it becomes a Lua error with
// the script position in front, so it never crosses Lua's frames as a foreign exception.
template <class Body>
inline int GuardNative(lua_State* L, Body&& body) {
    try {
        return body();
    } catch (...) {
        RaiseCurrentException(L);
    }
}

}  // namespace luabind
