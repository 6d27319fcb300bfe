// Registers the shell's components with the engine's type registry (Entry with its font fields,
// Scripts.Assist, the panels), so the first scene and AddComponent(typeName) can make them. Once, at start.
#pragma once

namespace shell {

void RegisterShellTypes();

}  // namespace shell
