// quillabent --lua-api FILE: annotations of everything the bridge binds for the scripts, in the Lua
// language server's form, so a script author's editor completes names and shows classes:
//
//   ---@class Name : Parent       every bound class (from the bridge's registry), its properties as
//   ---@field Prop any            fields (read-only ones say so), its methods and static functions as
//   function Name:Method(...) end functions with ---@param / ---@return
//   ---@enum Name                 every enumeration and constant table reachable from the globals,
//   Name = { Member = 1, ... }    with its values
//
// The bridge keeps no parameter types, so parameters and results are `any`.
#pragma once

#include <lua.h>

#include <string>

namespace app {

std::string LuaApiText(lua_State* L);
// False, with the reason in `error`, when the file cannot be written.
bool WriteLuaApi(lua_State* L, const std::string& file, std::string& error);

}  // namespace app
