// Dotted paths: "Global.GameMgr.OnExitGame" names a value by indexing table after table.
//
//   PushPath(L, index, path)          pushes the owning table and the value; returns the value's type
//   FindFunction(L, index, path)      the function and its owning table, held as references
//   CallPath(L, index, path, args...) finds the function and calls it in protected mode
//   RootedCalls                       calls from one root, with the walk inside the protected call
//   SetGlobalPath(L, path)            stores the value on top of the stack at a path under the globals
//
// Each segment indexes the previous value as Lua would (a metatable's __index table is followed, so a
// script table whose __index is the global table sees every global). A missing segment, an empty one, or
// a segment that indexes a value that cannot be indexed yields nil without an error. An __index
// function is called in protected mode; if it raises, the error is logged and the path yields nil.
#pragma once

#include <lua.h>

#include <string_view>
#include <vector>

#include "luabind/error.h"
#include "luabind/ref.h"
#include "luabind/registry.h"

namespace luabind {

// Walks `path` from the value at stack index `index` (0 is refused with an error line). Always pushes two
// values: the table that holds the last segment (nil when an earlier segment is missing) and the value (nil
// when missing).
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

// Calls by dotted path from one root (a table or userdata held by `root`), walking inside the protected
// call with Lua's own indexing: an __index function on the way runs, and an error it raises is the
// call's error.
//   int handler = calls.Begin(L, path, rootFirst, nresults);   pushes the handler and the path's walker
//   push the arguments
//   CallWithHandler(L, handler, nargs, nresults);             nresults 0 or 1, as Begin was told
// With rootFirst the function gets the root before the arguments. A path that names no function calls
// nothing and reports success, with nil for a result. Each path seen gets a walker that holds the root
// and the path's segments as interned strings: a later call pushes one closure and splits, hashes and
// allocates nothing.
class RootedCalls {
public:
    explicit RootedCalls(LuaRef root) : root_(std::move(root)) {}
    ~RootedCalls();
    RootedCalls(const RootedCalls&) = delete;
    RootedCalls& operator=(const RootedCalls&) = delete;

    const LuaRef& root() const { return root_; }

    // The state the root lives in; null once it has closed.
    lua_State* state() const { return root_.state(); }

    int Begin(lua_State* L, std::string_view path, bool rootFirst, int nresults) {
        int handler = lua_gettop(L) + 1;
        lua_pushcfunction(L, Traceback);
        const Registry::PathSegments* segments = RegistryOf(L)->SplitPath(L, path);
        int kind = (rootFirst ? 2 : 0) + (nresults ? 1 : 0);
        if (segments && !segments->rooted.empty() && segments->rooted.front().owner == this &&
            segments->rooted.front().walkers[kind] != LUA_NOREF) [[likely]] {
            lua_rawgeti(L, LUA_REGISTRYINDEX, segments->rooted.front().walkers[kind]);
            return handler;
        }
        return BeginSlow(L, handler, segments, path, kind);
    }

private:
    int BeginSlow(lua_State* L, int handler, const Registry::PathSegments* segments, std::string_view path,
                  int kind);

    LuaRef root_;
    std::vector<const Registry::PathSegments*> used_;  // the paths whose walkers this made
};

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
