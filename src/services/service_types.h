// Registers the services' component types with the engine's type registry, so scene and template
// files (and AddComponent by name) can name them. PooledSceneObject stays out: only the pool adds it,
// and a copy of a pooled object made by anyone else must not pass for one of the pool's.
#pragma once

namespace services {

void RegisterServiceTypes();

}  // namespace services
