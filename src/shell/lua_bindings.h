// The shell's classes as the scripts see them: Entry, Scripts.Assist (with its routine handle
// Scripts.AssistRoutine), Utils, GameContext, PanelComponent, LoadingPanel and LoginPanel. The Lua host
// calls the registrar once on its state, after the registrars of the libraries below the shell (their
// classes are the bases and field types used here).
#pragma once

namespace luabind {
class State;
}

namespace shell {

void RegisterShellBindings(luabind::State& state);

// The game-state logic systems for the scripts, under the Scripts namespace table
// (lua_bindings_logic.cpp); after the entity framework's and the combat registrars.
void RegisterLogicBindings(luabind::State& state);

}  // namespace shell
