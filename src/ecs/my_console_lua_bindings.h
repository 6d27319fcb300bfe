// The debug console as the scripts see it: "MyConsole" with its switches, the record count and the
// HTML report. The Lua host calls the registrar once on its state.
#pragma once

namespace luabind {
class State;
}

namespace GameMain::ECS {

void RegisterConsoleBindings(luabind::State& state);

}  // namespace GameMain::ECS
