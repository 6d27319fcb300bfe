#include "luabind/path.h"

#include <lauxlib.h>

#include <string>

#include "engine/log.h"

namespace luabind {

namespace {

// Lua's own limit on __index chains.
constexpr int kMaxIndexHops = 2000;

// Stack: container, key. Replaces the key with container[key] and returns true when that needs no
// function call (plain tables and __index tables); otherwise leaves the stack as it was and returns false.
bool IndexWithoutCalls(lua_State* L) {
    lua_pushvalue(L, -2);  // container, key, t
    for (int hop = 0; hop < kMaxIndexHops; ++hop) {
        if (lua_type(L, -1) == LUA_TTABLE) {
            lua_pushvalue(L, -2);
            if (lua_rawget(L, -2) != LUA_TNIL) {  // container, key, t, value
                lua_replace(L, -3);
                lua_pop(L, 1);
                return true;
            }
            lua_pop(L, 1);
        }
        int handler = LUA_TNIL;
        if (lua_getmetatable(L, -1)) {  // container, key, t, mt
            handler = lua_getfield(L, -1, "__index");
            lua_remove(L, -2);  // container, key, t, handler
        } else {
            lua_pushnil(L);
        }
        if (handler == LUA_TNIL) {
            lua_pop(L, 2);
            lua_pushnil(L);
            lua_replace(L, -2);
            return true;
        }
        if (handler != LUA_TTABLE) {
            lua_pop(L, 2);
            return false;
        }
        lua_replace(L, -2);  // container, key, handler as the new t
    }
    lua_pop(L, 1);
    return false;
}

// Walks with plain indexing when possible. Stack on entry: owner (nil), current. Returns false when a
// segment needs an __index function.
bool WalkWithoutCalls(lua_State* L, std::string_view path) {
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string_view segment = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (segment.empty() || lua_isnil(L, -1)) {
            lua_pushnil(L);
            lua_replace(L, -3);
            lua_pushnil(L);
            lua_replace(L, -2);
            return true;
        }
        lua_pushlstring(L, segment.data(), segment.size());
        if (!IndexWithoutCalls(L)) {
            lua_pop(L, 1);
            return false;
        }
        lua_remove(L, -3);  // current becomes the owner
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

// The same walk with full indexing, in protected mode. Arguments: root, light userdata of the path.
int WalkWithCalls(lua_State* L) {
    std::string_view path = *static_cast<const std::string_view*>(lua_touserdata(L, 2));
    lua_settop(L, 1);
    lua_pushnil(L);
    lua_insert(L, 1);  // owner, current
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string_view segment = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        int type = lua_type(L, -1);
        bool indexable = type == LUA_TTABLE || luaL_getmetafield(L, -1, "__index") != LUA_TNIL;
        if (indexable && type != LUA_TTABLE) lua_pop(L, 1);
        if (segment.empty() || !indexable) {
            lua_settop(L, 0);
            lua_pushnil(L);
            lua_pushnil(L);
            return 2;
        }
        lua_pushlstring(L, segment.data(), segment.size());
        lua_gettable(L, -2);
        lua_remove(L, 1);
        if (dot == std::string_view::npos) return 2;
        start = dot + 1;
    }
}

}  // namespace

int PushPath(lua_State* L, int index, std::string_view path) {
    index = lua_absindex(L, index);
    int top = lua_gettop(L);
    lua_pushnil(L);
    lua_pushvalue(L, index);
    if (WalkWithoutCalls(L, path)) return lua_type(L, -1);
    lua_settop(L, top);
    lua_pushcfunction(L, WalkWithCalls);
    lua_pushvalue(L, index);
    lua_pushlightuserdata(L, &path);
    if (!ProtectedCall(L, 2, 2)) {
        lua_pushnil(L);
        lua_pushnil(L);
    }
    return lua_type(L, -1);
}

void SetGlobalPath(lua_State* L, std::string_view name) {
    lua_pushglobaltable(L);
    size_t start = 0;
    for (;;) {
        size_t dot = name.find('.', start);
        std::string_view segment = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        lua_pushlstring(L, segment.data(), segment.size());
        if (dot == std::string_view::npos) {
            lua_pushvalue(L, -3);
            lua_rawset(L, -3);
            lua_pop(L, 2);
            return;
        }
        lua_pushvalue(L, -1);
        int type = lua_rawget(L, -3);
        if (type == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -2);
            lua_pushvalue(L, -2);
            lua_rawset(L, -5);  // parent[segment] = new table
        } else if (type != LUA_TTABLE) {
            engine::Log::Error("luabind: cannot place " + std::string(name) + ": '" + std::string(segment) +
                               "' is already a " + luaL_typename(L, -1));
            lua_pop(L, 4);
            return;
        }
        lua_remove(L, -2);  // the segment name
        lua_remove(L, -2);  // the parent
        start = dot + 1;
    }
}

PathFunction FindFunction(lua_State* L, int index, std::string_view path) {
    PathFunction found;
    if (PushPath(L, index, path) == LUA_TFUNCTION) {
        found.owner = LuaRef(L, -2);
        found.function = LuaFunction(L, -1);
    }
    lua_pop(L, 2);
    return found;
}

}  // namespace luabind
