// The components a renderer reads: what a scene object looks like. The engine itself draws nothing;
// a renderer (src/render) walks the scene and draws these through the cameras.
//
//   MeshFilter      "Engine.MeshFilter": the object's mesh; scene files name a built-in shape ("primitive")
//   MeshRenderer    "Engine.MeshRenderer": draws the filter's mesh with a material ("color", "shader")
//   LineRenderer    "Engine.LineRenderer": a strip through points, its width and colour running from the
//                   start to the end
//   Light           "Engine.Light": a directional light shining along its object's forward axis
//
// Objects are drawn by the cameras whose culling mask holds their layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/material.h"
#include "engine/math.h"
#include "engine/mesh.h"

namespace engine {

class MeshFilter final : public Component {
    ENGINE_COMPONENT("Engine.MeshFilter")

public:
    MeshFilter() { SetCallbacks(0); }

    std::shared_ptr<Mesh> sharedMesh;

    // The built-in shape a scene file names: a new mesh of that shape, or an error line for an unknown
    // name (the mesh stays as it was). Empty when the mesh is not a built-in shape.
    std::string primitive() const;
    void set_primitive(const std::string& name);
};

class MeshRenderer final : public Component {
    ENGINE_COMPONENT("Engine.MeshRenderer")

public:
    // A "Standard" material of its own, white.
    MeshRenderer();

    // Shared with whoever else was given it; may be null (then nothing is drawn).
    std::shared_ptr<Material> sharedMaterial;

    // The material's "_Color"; scene files set it as "color".
    Color color() const;
    void set_color(Color c);
    // The material's shader by name; an unknown name is an error line and keeps the shader.
    std::string shader() const;
    void set_shader(const std::string& name);
};

class LineRenderer final : public Component {
    ENGINE_COMPONENT("Engine.LineRenderer")

public:
    LineRenderer() { SetCallbacks(0); }

    std::vector<Vector3> positions;
    // World positions, or positions in the object's own space.
    bool useWorldSpace = true;
    float startWidth = 1.0f, endWidth = 1.0f;
    Color startColor = Color::white(), endColor = Color::white();
    // Optional; its "_Color" tints the line and its texture runs along it.
    std::shared_ptr<Material> material;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void set_positionCount(int count) { positions.resize(count > 0 ? count : 0); }
    // Out-of-range indexes are ignored.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
};

class Light final : public Component {
    ENGINE_COMPONENT("Engine.Light")

public:
    Light() { SetCallbacks(0); }

    Color color = Color::white();
    float intensity = 1.0f;
};

// The components above for scene files (called by RegisterEngineTypes).
void RegisterRenderingTypes();

}  // namespace engine
