// quillabent --lua-api FILE: annotations of everything the bridge binds for the scripts, in the Lua
// language server's form, so a script author's editor completes names and shows classes:
//
//   ---@class Name : Parent       every bound class (from the bridge's registry), its properties as
//   ---@field Prop Type           fields (read-only ones say so), its methods and static functions as
//   function Name:Method(a1) end  functions with ---@param / ---@return, further overloads as
//                                 ---@overload fun(...)
//   ---@enum Name                 every enumeration and constant table reachable from the globals,
//   Name = { Member = 1, ... }    with its values
//
// Types come from what the bridge recorded when each member was bound (luabind/signature.h): integer,
// number, boolean, string, function, table, a bound class's name, `T[]` for a sequence, `T?` for an
// optional value or an object pointer; `any` for a hand-written function or a value of any type.
#pragma once

#include <lua.h>

#include <string>

namespace app {

std::string LuaApiText(lua_State* L);
// False, with the reason in `error`, when the file cannot be written.
bool WriteLuaApi(lua_State* L, const std::string& file, std::string& error);

}  // namespace app
