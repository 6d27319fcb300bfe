// The game-state logic systems for the scripts, under the Scripts namespace table.
#pragma once

namespace luabind {
class State;
}

namespace Scripts {

// After the entity framework's and the combat registrars.
void RegisterLogicBindings(luabind::State& state);

}  // namespace Scripts
