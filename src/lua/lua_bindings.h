// The Lua host's own classes for the scripts: LuaMgr, LuaHelper, LuaComponent, UserdataComponent,
// LuaListener, LuaCreator.
#pragma once

#include "luabind/state.h"

namespace lua {

void RegisterLuaHostBindings(luabind::State& state);

}  // namespace lua
