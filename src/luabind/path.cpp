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

// The walkers of RootedCalls, inside the protected call: C closures whose upvalues are the root and
// the path (its segments as interned strings, or its text). Stack: the arguments. Each calls what the
// walk finds — with the root first when asked — and leaves `nresults` (0 or 1) results; a value on the
// way that is neither a table nor a userdata ends the walk quietly, as does a missing segment or an end
// that is not a function. Few API calls on purpose: this is every frame's gateway into the scripts.
constexpr int kRootUpvalue = 1;

bool Indexable(int type) {
    return type == LUA_TTABLE || type == LUA_TUSERDATA;
}

// The walk has left the function on top, above the arguments (`top` of them) and what it passed.
template <bool rootFirst, int nresults>
int CallFound(lua_State* L, int top) {
    if (top == 0) {
        if constexpr (rootFirst) lua_pushvalue(L, lua_upvalueindex(kRootUpvalue));
        lua_call(L, rootFirst ? 1 : 0, nresults);
        return nresults;
    }
    lua_rotate(L, 1, 1);  // the function below the arguments
    lua_settop(L, top + 1);
    if constexpr (rootFirst) {
        lua_pushvalue(L, lua_upvalueindex(kRootUpvalue));
        lua_rotate(L, 2, 1);
    }
    lua_call(L, rootFirst ? top + 1 : top, nresults);
    return nresults;
}

// Upvalues: the root, then each segment. `count` is the number of segments.
template <bool rootFirst, int nresults, int count>
int WalkSegmentsThenCall(lua_State* L) {
    int top = lua_gettop(L);
    static_assert(count > 0 && count <= 4, "longer paths walk with the count as an upvalue");
    lua_pushvalue(L, lua_upvalueindex(2));
    int type = lua_gettable(L, lua_upvalueindex(kRootUpvalue));
    for (int i = 1; i < count; ++i) {
        if (!Indexable(type)) return 0;
        lua_pushvalue(L, lua_upvalueindex(i + 2));
        type = lua_gettable(L, -2);
    }
    if (type != LUA_TFUNCTION) return 0;
    return CallFound<rootFirst, nresults>(L, top);
}

// Upvalues: the root, the number of segments, then each segment: paths of more than four.
template <bool rootFirst, int nresults>
int WalkLongPathThenCall(lua_State* L) {
    int count = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    int top = lua_gettop(L);
    luaL_checkstack(L, count + 1, "path too long");
    lua_pushvalue(L, lua_upvalueindex(kRootUpvalue));
    int type = LUA_TTABLE;
    for (int i = 0; i < count; ++i) {
        if (!Indexable(type)) return 0;
        lua_pushvalue(L, lua_upvalueindex(i + 3));
        type = lua_gettable(L, -2);
    }
    if (type != LUA_TFUNCTION) return 0;
    return CallFound<rootFirst, nresults>(L, top);
}

// Upvalues: the root, the path's text: a path past the cache's size, split as it walks.
template <bool rootFirst, int nresults>
int WalkTextThenCall(lua_State* L) {
    size_t size = 0;
    const char* text = lua_tolstring(L, lua_upvalueindex(2), &size);
    std::string_view path(text, size);
    int top = lua_gettop(L);
    luaL_checkstack(L, 3, "path too long");
    lua_pushvalue(L, lua_upvalueindex(kRootUpvalue));
    int type = LUA_TTABLE;
    for (size_t start = 0;;) {
        size_t dot = path.find('.', start);
        std::string_view segment = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (segment.empty() || !Indexable(type)) return 0;
        lua_pushlstring(L, segment.data(), segment.size());
        type = lua_gettable(L, -2);
        lua_remove(L, -2);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (type != LUA_TFUNCTION) return 0;
    return CallFound<rootFirst, nresults>(L, top);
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
    const Registry::PathSegments* segments = RegistryOf(L)->SplitPath(L, path);
    if (segments && segments->empty()) {  // an empty segment names nothing
        lua_pushnil(L);
        lua_pushnil(L);
        return LUA_TNIL;
    }
    if (segments) {
        lua_pushvalue(L, index);
        int type = LUA_TNIL;
        int owner = 0;
        if (WalkRaw(L, top + 1, segments->refs, &type, &owner) == Walk::Done) {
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
    const Registry::PathSegments* segments = RegistryOf(L)->SplitPath(L, path);
    if (segments && !segments->empty()) {
        lua_pushvalue(L, index);
        int type = LUA_TNIL;
        int owner = 0;
        if (WalkRaw(L, handler + 1, segments->refs, &type, &owner) == Walk::Done) {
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

namespace {

template <bool rootFirst, int nresults>
lua_CFunction SegmentsWalker(size_t count) {
    switch (count) {
        case 1:
            return WalkSegmentsThenCall<rootFirst, nresults, 1>;
        case 2:
            return WalkSegmentsThenCall<rootFirst, nresults, 2>;
        case 3:
            return WalkSegmentsThenCall<rootFirst, nresults, 3>;
        case 4:
            return WalkSegmentsThenCall<rootFirst, nresults, 4>;
        default:
            return WalkLongPathThenCall<rootFirst, nresults>;
    }
}

// The walker for a kind (RootedCalls::Kind) of a path of `count` segments, or of one not cached.
template <bool rootFirst, int nresults>
lua_CFunction Walker(const Registry::PathSegments* segments) {
    return segments ? SegmentsWalker<rootFirst, nresults>(segments->refs.size())
                    : WalkTextThenCall<rootFirst, nresults>;
}

lua_CFunction WalkerFor(int kind, const Registry::PathSegments* segments) {
    switch (kind) {
        case 0:
            return Walker<false, 0>(segments);
        case 1:
            return Walker<false, 1>(segments);
        case 2:
            return Walker<true, 0>(segments);
        default:
            return Walker<true, 1>(segments);
    }
}

// An empty segment names nothing: its walker calls nothing.
int CallNothing(lua_State*) {
    return 0;
}

}  // namespace

RootedCalls::~RootedCalls() {
    lua_State* L = root_.state();
    if (!L) return;  // the state, and what it kept for the paths, is gone
    for (const Registry::PathSegments* segments : used_) {
        auto& walkers = segments->rooted;
        for (auto it = walkers.begin(); it != walkers.end(); ++it) {
            if (it->owner != this) continue;
            for (int ref : it->walkers) luaL_unref(L, LUA_REGISTRYINDEX, ref);
            walkers.erase(it);
            break;
        }
    }
}

int RootedCalls::BeginSlow(lua_State* L, int handler, const Registry::PathSegments* segments,
                           std::string_view path, int kind) {
    if (segments && segments->empty()) {
        lua_pushcfunction(L, CallNothing);
        return handler;
    }
    Registry::PathSegments::Rooted* rooted = nullptr;
    if (segments) {
        for (auto& r : segments->rooted)
            if (r.owner == this) rooted = &r;
        if (rooted && rooted->walkers[kind] != LUA_NOREF) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, rooted->walkers[kind]);
            return handler;
        }
    }
    root_.Push(L);
    int count = segments ? static_cast<int>(segments->refs.size()) : 0;
    if (!segments) {
        lua_pushlstring(L, path.data(), path.size());
    } else {
        luaL_checkstack(L, count + 3, "path too long");
        if (count > 4) lua_pushinteger(L, count);
        for (int ref : segments->refs) lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    }
    int upvalues = !segments ? 2 : count > 4 ? count + 2 : count + 1;
    lua_pushcclosure(L, WalkerFor(kind, segments), upvalues);
    if (!segments) return handler;  // made for this call only
    if (!rooted) {
        rooted = &segments->rooted.emplace_back();
        rooted->owner = this;
        used_.push_back(segments);
    }
    lua_pushvalue(L, -1);
    rooted->walkers[kind] = luaL_ref(L, LUA_REGISTRYINDEX);
    return handler;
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
