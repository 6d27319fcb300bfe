/*
 * Registers the light's colour and intensity with the type registry as named fields.
 */
#include "engine/light.h"

#include "engine/type_registry.h"

namespace engine {

void RegisterLightType() {
    RegisterComponent<Light>().Field("color", &Light::color).Field("intensity", &Light::intensity);
}

}  // namespace engine
