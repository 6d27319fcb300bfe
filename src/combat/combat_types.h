// The combat component types in the engine's type registry, with the fields scene and template files
// may set. The program calls RegisterCombatTypes once.
#pragma once

namespace Scripts {

void RegisterCombatTypes();

}  // namespace Scripts
