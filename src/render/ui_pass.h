// The UI toolkit's tree over the 3D scene: images and loader pictures stretched to their rectangles,
// graphs as filled rectangles, text fields and rich text in their font, size, colour and alignment —
// progress bars, sliders and buttons are drawn through the children they are made of. A loader that
// shows a package component draws that component in its place. Everything is tinted by its alpha.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/world.h"
#include "render/gpu_resources.h"

namespace ui {
class UiComponent;
}

namespace render {

class UiPass {
public:
    void Draw(engine::World& world, GpuResources& gpu, int width, int height);

private:
    void DrawTree(ui::UiComponent& top, engine::Vector2 offset, float scale, float alpha, GpuResources& gpu,
                  int depth);
    int FaceFor(const std::string& fontName, GpuResources& gpu);
    std::unordered_map<std::string, int> faces_;
};

}  // namespace render
