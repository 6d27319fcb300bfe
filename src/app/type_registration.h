// Registers every library's component types with the engine's type registry and every library's Lua
// registrar with the Lua host, once, lowest layer first.
#pragma once

namespace app {

void RegisterAllTypes();
void RegisterAllBindings();

}  // namespace app
