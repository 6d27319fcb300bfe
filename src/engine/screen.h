// Screen: the current world's screen size in pixels (y grows upwards from the bottom edge).
#pragma once

#include "engine/world.h"

namespace engine {

struct Screen {
    static int width() { return World::Require().settings().screenWidth; }
    static int height() { return World::Require().settings().screenHeight; }
    static float dpi() { return World::Require().settings().screenDpi; }
};

}  // namespace engine
