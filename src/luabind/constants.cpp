#include "luabind/constants.h"

#include <lauxlib.h>

#include <string>

#include "engine/log.h"
#include "luabind/error.h"
#include "luabind/path.h"
#include "luabind/state.h"

namespace luabind {

namespace {

// __newindex of a constant table. Upvalue: its name.
int RefuseWrite(lua_State* L) {
    RaiseError(L, std::string(lua_tostring(L, lua_upvalueindex(1))) + " is read-only");
}

// __pairs: iterate the values behind the proxy. Upvalue: the values.
int PairsOfValues(lua_State* L) {
    lua_getglobal(L, "next");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushnil(L);
    return 3;
}

// __len of a constant table. Upvalue: the values.
int LengthOfValues(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(lua_rawlen(L, lua_upvalueindex(1))));
    return 1;
}

}  // namespace

Constants::Constants(State& state, std::string_view fullName) : Constants(state.L(), fullName) {}

Constants::Constants(lua_State* L, std::string_view fullName) : L_(L) {
    lua_pushglobaltable(L);
    int type = PushPath(L, -1, fullName);
    // A table made here has a metatable whose __index is the table of values.
    if (type == LUA_TTABLE && lua_getmetatable(L, -1)) {
        if (lua_getfield(L, -1, "__index") == LUA_TTABLE) {
            values_ = luaL_ref(L, LUA_REGISTRYINDEX);
            lua_pop(L, 4);
            return;
        }
        lua_pop(L, 2);
    }
    lua_pop(L, 3);

    std::string name(fullName);
    lua_newtable(L);  // the values
    lua_pushvalue(L, -1);
    values_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);  // the proxy scripts see
    lua_createtable(L, 0, 5);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, name.c_str());
    lua_pushcclosure(L, RefuseWrite, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushvalue(L, -3);
    lua_pushcclosure(L, PairsOfValues, 1);
    lua_setfield(L, -2, "__pairs");
    lua_pushvalue(L, -3);
    lua_pushcclosure(L, LengthOfValues, 1);
    lua_setfield(L, -2, "__len");
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_remove(L, -2);
    SetGlobalPath(L, fullName);
}

void Constants::PushValues() {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, values_);
}

}  // namespace luabind
