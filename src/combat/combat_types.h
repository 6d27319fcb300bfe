// The combat component types in the engine's type registry, with the fields scene and template files
// may set. The program calls RegisterCombatTypes once.
#pragma once

namespace combat {

// The layer of the actors ("Humans").
inline constexpr int kHumansLayer = 8;

// Registers the types and names the layer "Humans".
void RegisterCombatTypes();

}  // namespace combat
