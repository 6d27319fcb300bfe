// Registers the device bridge's components (SDKListener, LoginController) with the engine's type
// registry, so scenes and AddComponent(typeName) can make them. The program calls it once at start.
#pragma once

namespace sdk {

void RegisterSdkTypes();

}  // namespace sdk
