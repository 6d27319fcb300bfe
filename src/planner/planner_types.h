// Registers the planner's components with the engine's type registry, so scene and template files
// can add them by name and set their fields.
#pragma once

namespace Oruvel {

void RegisterPlannerTypes();

}  // namespace Oruvel
