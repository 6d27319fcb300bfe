// The 3D part of a frame: every enabled camera in depth order (lowest first) clears its viewport as its
// clear flags say and draws the objects whose layer its culling mask holds —
//   meshes (MeshFilter + MeshRenderer) in their renderer's colour, each face lit by the scene's first
//     directional light (or, with none, by a light from above and behind the viewer) plus an ambient
//     part; opaque ones first, nearest first, then those whose colour is see-through, farthest first
//   skeletal animations, each attachment a textured quad cut from its atlas region, in slot order
//   line renderers as strips that face the camera
#pragma once

#include <string>

#include "engine/world.h"
#include "render/gpu_resources.h"
#include "render/shader_program.h"

namespace render {

class ScenePass {
public:
    bool Init(std::string& error);
    // Draws into the bound framebuffer, which is the world's screen size (width × height).
    void Draw(engine::World& world, GpuResources& gpu, int width, int height);

private:
    ShaderProgram meshProgram_;
};

}  // namespace render
