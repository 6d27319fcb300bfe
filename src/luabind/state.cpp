#include "luabind/state.h"

#include <lauxlib.h>
#include <lualib.h>

#include <string>

#include "engine/log.h"
#include "luabind/engine_bindings.h"
#include "luabind/load.h"
#include "luabind/math_bindings.h"

namespace luabind {

namespace {

int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    engine::Log::Error(std::string("luabind: unprotected Lua error: ") +
                       (message ? message : "(not a string)"));
    return 0;  // Lua aborts
}

int Print(lua_State* L) {
    std::string line;
    for (int i = 1, top = lua_gettop(L); i <= top; ++i) {
        size_t size = 0;
        const char* text = luaL_tolstring(L, i, &size);
        if (i > 1) line += '\t';
        line.append(text, size);
        lua_pop(L, 1);
    }
    engine::Log::Info(line);
    return 0;
}

// load(chunk [, name [, mode [, env]]]) with the mode always "t". Upvalue: the original load.
int LoadTextOnly(lua_State* L) {
    lua_settop(L, 4);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 4, LUA_MULTRET);
    return lua_gettop(L);
}

// loadfile(name [, mode [, env]]) with the mode always "t". Upvalue: the original loadfile.
int LoadFileTextOnly(lua_State* L) {
    lua_settop(L, 3);
    lua_pushliteral(L, "t");
    lua_replace(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 3, LUA_MULTRET);
    return lua_gettop(L);
}

int DoFileTextOnly(lua_State* L) {
    const char* name = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (luaL_loadfilex(L, name, "t") != LUA_OK) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// The package.path searcher of require, loading text only. Upvalue: the package table.
int SearchLuaText(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "searchpath");
    lua_pushstring(L, name);
    lua_getfield(L, lua_upvalueindex(1), "path");
    lua_call(L, 2, 2);
    if (lua_isnil(L, -2)) return 1;  // the "no file ..." text
    const char* file = lua_tostring(L, -2);
    if (luaL_loadfilex(L, file, "t") != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file,
                          lua_tostring(L, -1));
    lua_pushstring(L, file);
    return 2;
}

void RestrictLoading(lua_State* L) {
    lua_getglobal(L, "load");
    lua_pushcclosure(L, LoadTextOnly, 1);
    lua_setglobal(L, "load");
    lua_getglobal(L, "loadfile");
    lua_pushcclosure(L, LoadFileTextOnly, 1);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, DoFileTextOnly);
    lua_setglobal(L, "dofile");

    lua_getglobal(L, "package");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_createtable(L, 2, 0);  // preload first, then Lua text on package.path; no native libraries
    lua_getfield(L, -2, "searchers");
    lua_rawgeti(L, -1, 1);
    lua_rawseti(L, -3, 1);
    lua_pop(L, 1);
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, SearchLuaText, 1);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -2, "searchers");
    lua_pop(L, 1);
}

}  // namespace

State::State() {
    L_ = luaL_newstate();
    if (!L_) {
        engine::Log::Error("luabind: Lua could not allocate its state");
        return;
    }
    lua_atpanic(L_, Panic);
    registry_ = std::make_unique<Registry>(L_);
    *static_cast<Registry**>(lua_getextraspace(L_)) = registry_.get();
    luaL_openlibs(L_);
    RestrictLoading(L_);
    lua_pushcfunction(L_, Print);
    lua_setglobal(L_, "print");
    BindMathTypes(L_);
    BindEngineTypes(L_);
}

State::~State() {
    Close();
}

bool State::DoString(std::string_view text, const char* chunkName) {
    if (!L_) return false;
    return RunText(L_, text, chunkName);
}

LuaRef State::Globals() const {
    if (!L_) return {};
    lua_pushglobaltable(L_);
    LuaRef globals(L_, -1);
    lua_pop(L_, 1);
    return globals;
}

void State::CollectGarbage() {
    if (L_) lua_gc(L_, LUA_GCCOLLECT);
}

void State::Close() {
    if (!L_) return;
    // References released by finalizers during the close must not touch the closing state.
    registry_->life()->L = nullptr;
    lua_close(L_);
    L_ = nullptr;
    registry_.reset();
}

}  // namespace luabind
