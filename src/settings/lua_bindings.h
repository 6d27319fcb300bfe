// AppConst as the scripts see it: every field that is not a constant readable and writable, the
// constants read-only. The program runs the registrar once on the Lua host's state.
#pragma once

namespace luabind {
class State;
}

namespace settings {

void RegisterSettingsBindings(luabind::State& state);

}  // namespace settings
