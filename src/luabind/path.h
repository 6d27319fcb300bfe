// Dotted paths: "Global.GameMgr.OnExitGame" names a value by indexing table after table.
//
//   PushPath(L, index, path)          pushes the owning table and the value; returns the value's type
//   FindFunction(L, index, path)      the function and its owning table, held as references
//   CallPath(L, index, path, args...) finds the function and calls it in protected mode
//   SetGlobalPath(L, path)            stores the value on top of the stack at a path under the globals
//
// Each segment indexes the previous value as Lua would (a metatable's __index table is followed, so a
// script table whose __index is the global table sees every global). A missing segment, an empty one, or
// a segment that indexes a value that cannot be indexed yields nil without an error. An __index
// function is called in protected mode; if it raises, the error is logged and the path yields nil.
#pragma once

#include <lua.h>

#include <string_view>

#include "luabind/error.h"
#include "luabind/ref.h"

namespace luabind {

// Walks `path` from the value at stack index `index` (0 is refused with an error line). Always pushes two values: the table that holds the last
// segment (nil when an earlier segment is missing) and the value (nil when missing).
int PushPath(lua_State* L, int index, std::string_view path);

// Pops the value on top of the stack into the globals at `path`, making the tables on the way
// ("GameMain.ECS.Matcher" makes GameMain and GameMain.ECS). A segment that holds something other than a
// table stops it with an error line.
void SetGlobalPath(lua_State* L, std::string_view path);

struct PathFunction {
    LuaRef owner;          // the table the function was found in
    LuaFunction function;  // empty when the path names no function
};

PathFunction FindFunction(lua_State* L, int index, std::string_view path);

// For CallPath: pushes the traceback handler and, above it, the function at `path` (with what the walk
// passed left in between). Returns the handler's index, or 0 with the stack as it was when `path`
// names no function.
int BeginPathCall(lua_State* L, int index, std::string_view path);

// Calls the function at `path` with `args` (no results). False when there is none (no log) or when the
// call raised an error (logged with its traceback).
template <class... A>
bool CallPath(lua_State* L, int index, std::string_view path, const A&... args) {
    int handler = BeginPathCall(L, index, path);
    if (!handler) return false;
    (luabind::Push(L, args), ...);
    if (!CallWithHandler(L, handler, static_cast<int>(sizeof...(A)), 0)) return false;
    lua_settop(L, handler - 1);
    return true;
}

}  // namespace luabind
