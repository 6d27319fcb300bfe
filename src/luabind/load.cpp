/*
 * Compiles Lua source and runs it under the bridge's protected call. Load failures and runtime
 * failures reach the caller the same way: through `error`, or the log when it is null.
 */
#include "luabind/load.h"

#include <lauxlib.h>

#include <string>

namespace luabind {

bool IsBinaryChunk(std::string_view text) {
    return text.size() >= 4 && text.substr(0, 4) == LUA_SIGNATURE;
}

bool LoadText(lua_State* L, std::string_view text, const char* chunkName, CallError* error) {
    CallError failure;
    if (IsBinaryChunk(text)) {
        failure.message =
            std::string("refused the precompiled chunk ") + chunkName + ": only Lua text is loaded";
    } else if (luaL_loadbufferx(L, text.data(), text.size(), chunkName, "t") == LUA_OK) {
        return true;
    } else {
        const char* message = lua_tostring(L, -1);
        failure.message = message ? message : "chunk failed to load";
        // The text is already copied into failure.message, so the error value can go.
        lua_pop(L, 1);
    }
    if (error)
        *error = std::move(failure);
    else
        LogLuaError(failure);
    return false;
}

bool RunText(lua_State* L, std::string_view text, const char* chunkName, int envIndex, int nresults,
             CallError* error) {
    // Loading pushes the chunk, which shifts relative indices: with three values on the stack, -1
    // becomes 3 here, but would name the chunk afterwards.
    if (envIndex != 0) envIndex = lua_absindex(L, envIndex);
    if (!LoadText(L, text, chunkName, error)) return false;
    if (envIndex != 0) {
        lua_pushvalue(L, envIndex);
        // A main chunk's first and only upvalue is its _ENV.
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return ProtectedCall(L, 0, nresults, error);
}

}  // namespace luabind
