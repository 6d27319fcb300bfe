// The device bridge's classes in Lua: SDKAssist, ATSDK, SDKListener and LoginController, under those
// names. The Lua host calls RegisterSdkBindings once on its state, after the engine's classes.
//
// Converter<sdk::StoreCommand> reads the scripts' request table of GetZOBLSpace ({name=, cmd=, args=};
// a missing entry is ""), for the shell's binding of Scripts.Assist.
#pragma once

#include "luabind/convert.h"
#include "luabind/state.h"
#include "sdk/backend_client.h"

namespace sdk {

void RegisterSdkBindings(luabind::State& state);

}  // namespace sdk

template <>
struct luabind::Converter<sdk::StoreCommand> {
    static constexpr const char* kName = "table of name, cmd and args";
    static void Push(lua_State* L, const sdk::StoreCommand& command);
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE; }
    static bool To(lua_State* L, int index, sdk::StoreCommand& out);
};
