// TextMesh: "Engine.TextMesh", a line of text shown in the scene at its object's place (the labels on
// the overworld's cards). Headless it is only held; the renderer draws it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class TextMesh final : public Component {
    ENGINE_COMPONENT("Engine.TextMesh")

public:
    TextMesh() { SetCallbacks(0); }

    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 1.0f;  // height of a line in scene units
};

}  // namespace engine
