// Runs a chunk of Lua for a test and gives back what it returned as text, so that a case can compare
// one string: tostring of the first result, or "error: <message>" when the chunk fails to load or run.
#pragma once

#include <lua.hpp>
#include <string>

namespace qbtest {

inline std::string EvalLua(lua_State* L, const std::string& chunk) {
    const int top = lua_gettop(L);
    std::string out;
    if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
        out = std::string("error: ") + lua_tostring(L, -1);
    else
        out = luaL_tolstring(L, -1, nullptr);
    lua_settop(L, top);
    return out;
}

}  // namespace qbtest
