// Registers every component type of every library with the engine's type registry, once.
#pragma once

namespace app {

void RegisterAllTypes();

}  // namespace app
