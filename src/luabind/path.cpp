#include "luabind/path.h"

#include <lauxlib.h>

#include <string>

#include "engine/log.h"
#include "luabind/registry.h"

namespace luabind {

namespace {

// Lua's own limit on __index chains.
constexpr int kMaxIndexHops = 2000;

enum class Walk { Done, NeedsCalls };

// The walk every frame's calls take: raw lookups in tables and in __index tables, no function called.
// Starting from the value on top, pushes what each segment finds (and the __index tables it passed)
// without removing anything, so a step costs two API calls. On Done the value is on top, its type in
// *type, and *owner is the stack index of the table the last segment was looked up in (0 when an
// earlier segment was missing). NeedsCalls when an __index function is in the way.
Walk WalkRaw(lua_State* L, int top, const std::vector<int>& segments, int* type, int* owner) {
    if (!lua_checkstack(L, static_cast<int>(segments.size()) * 3 + 4)) return Walk::NeedsCalls;
    // `top` is always the index of the value on top: the one the next lookup indexes.
    int current = lua_type(L, top);
    *owner = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (current == LUA_TNIL) break;  // an earlier segment was missing
        *owner = top;
        int lookup = current;
        for (int hop = 0;; ++hop) {
            if (lookup == LUA_TTABLE) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, segments[i]);
                current = lua_rawget(L, top);
                if (current != LUA_TNIL) {
                    ++top;
                    break;
                }
                lua_pop(L, 1);
            }
            if (!lua_getmetatable(L, top)) {
                lua_pushnil(L);
                current = LUA_TNIL;
                ++top;
                break;
            }
            int handler = lua_getfield(L, top + 1, "__index");
            top += 2;
            if (handler == LUA_TNIL) {
                current = LUA_TNIL;  // the nil __index field stands as the value
                break;
            }
            if (handler != LUA_TTABLE || hop == kMaxIndexHops) return Walk::NeedsCalls;
            lookup = LUA_TTABLE;
        }
        if (current == LUA_TNIL && i + 1 < segments.size()) *owner = 0;
    }
    *type = current;
    return Walk::Done;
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

// 0 is no stack index; Lua would read whatever sits below the current frame.
bool ValidRoot(int index) {
    if (index != 0) return true;
    engine::Log::Error("luabind: a dotted path needs the stack index of its root table, not 0");
    return false;
}

}  // namespace

int PushPath(lua_State* L, int index, std::string_view path) {
    int top = lua_gettop(L);
    if (!ValidRoot(index)) {
        lua_pushnil(L);
        lua_pushnil(L);
        return LUA_TNIL;
    }
    if (index < 0 && index > LUA_REGISTRYINDEX) index = top + 1 + index;
    const std::vector<int>* segments = RegistryOf(L)->PathSegments(L, path);
    if (segments && segments->empty()) {  // an empty segment names nothing
        lua_pushnil(L);
        lua_pushnil(L);
        return LUA_TNIL;
    }
    if (segments) {
        lua_pushvalue(L, index);
        int type = LUA_TNIL;
        int owner = 0;
        if (WalkRaw(L, top + 1, *segments, &type, &owner) == Walk::Done) {
            if (owner)
                lua_pushvalue(L, owner);
            else
                lua_pushnil(L);
            lua_copy(L, -1, top + 1);
            lua_copy(L, -2, top + 2);
            lua_settop(L, top + 2);
            return type;
        }
        lua_settop(L, top);
    }
    lua_pushcfunction(L, WalkWithCalls);
    lua_pushvalue(L, index);
    lua_pushlightuserdata(L, &path);
    if (!ProtectedCall(L, 2, 2)) {
        lua_pushnil(L);
        lua_pushnil(L);
    }
    return lua_type(L, -1);
}

int BeginPathCall(lua_State* L, int index, std::string_view path) {
    if (!ValidRoot(index)) return 0;
    int handler = lua_gettop(L) + 1;
    if (index < 0 && index > LUA_REGISTRYINDEX) index = handler + index;
    lua_pushcfunction(L, Traceback);
    const std::vector<int>* segments = RegistryOf(L)->PathSegments(L, path);
    if (segments && !segments->empty()) {
        lua_pushvalue(L, index);
        int type = LUA_TNIL;
        int owner = 0;
        if (WalkRaw(L, handler + 1, *segments, &type, &owner) == Walk::Done) {
            if (type == LUA_TFUNCTION) return handler;
            lua_settop(L, handler - 1);
            return 0;
        }
        lua_settop(L, handler);
    }
    if (PushPath(L, index, path) == LUA_TFUNCTION) return handler;
    lua_settop(L, handler - 1);
    return 0;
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
