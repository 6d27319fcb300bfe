// The immediate-mode GUI's last pass, over everything: windows as dark panels with their title, buttons
// as grey panels with their caption in the middle, boxes as faint panels, labels as text, each in its
// style's font size, colour and alignment. What lies inside a window is clipped to it.
#pragma once

#include "engine/world.h"
#include "render/gpu_resources.h"

namespace render {

class GuiPass {
public:
    void Draw(engine::World& world, GpuResources& gpu, int width, int height);
};

}  // namespace render
