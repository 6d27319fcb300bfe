// Loading Lua chunks: text only. A precompiled chunk can crash the runtime, so every chunk the bridge
// loads (and every chunk scripts load through load, loadfile, dofile and require) must be Lua text; one
// that starts with Lua's binary signature is refused.
//
//   IsBinaryChunk(text)                   starts with "\x1bLua"
//   LoadText(L, text, name, error)        pushes the compiled chunk, or reports why it was refused
//   RunText(L, text, name, env, ...)      loads and runs it, with an optional table as its _ENV
#pragma once

#include <lua.h>

#include <string_view>

#include "luabind/error.h"

namespace luabind {

bool IsBinaryChunk(std::string_view text);

// On success pushes the chunk as a function and returns true. Otherwise pushes nothing, fills `error`
// (or logs when it is null) and returns false. `chunkName` follows Lua's convention ("=name", "@file",
// or a plain name that messages show as [string "name"]).
bool LoadText(lua_State* L, std::string_view text, const char* chunkName, CallError* error = nullptr);

// Loads `text` and calls it in protected mode. `envIndex`, when not 0, is a stack index of the table
// the chunk sees as its globals. Leaves `nresults` results on success.
bool RunText(lua_State* L, std::string_view text, const char* chunkName, int envIndex = 0, int nresults = 0,
             CallError* error = nullptr);

}  // namespace luabind
