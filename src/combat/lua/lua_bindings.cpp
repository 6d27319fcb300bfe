#include "combat/lua/lua_bindings.h"

namespace Scripts {

void RegisterCombatBindings(luabind::State& state) {
    BindCombatActors(state);
    BindCombatAnimation(state);
    BindCombatBots(state);
}

}  // namespace Scripts
