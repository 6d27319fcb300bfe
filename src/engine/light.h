// Light: "Engine.Light", a directional light shining along its object's forward axis. The renderer
// lights meshes with the scene's first one; headless it is only held.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Light final : public Component {
    ENGINE_COMPONENT("Engine.Light")

public:
    Light() { SetCallbacks(0); }

    Color color = Color::white();
    float intensity = 1.0f;
};

void RegisterLightType();

}  // namespace engine
