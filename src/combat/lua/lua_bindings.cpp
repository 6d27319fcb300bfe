/*
 * Registers the combat mode's bindings by calling its three parts in turn.
 */
#include "combat/lua/lua_bindings.h"

namespace combat {

void RegisterCombatBindings(luabind::State& state) {
    BindCombatActors(state);
    BindCombatAnimation(state);
    BindCombatBots(state);
}

}  // namespace combat
