// RegisterEcsTypes: puts the framework's component types in the engine's type registry, so scene and
// template files, entities and scripts can add them by full type name. The program calls it once at
// start, after engine::RegisterEngineTypes().
#pragma once

namespace GameMain::ECS {

void RegisterEcsTypes();

}  // namespace GameMain::ECS
