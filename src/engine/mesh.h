// Meshes: the shapes scene objects show, for the renderer to draw and the game code to measure.
//
//   Mesh          vertices in the object's own space and triangles as index triples; the primitives
//                 "Cube" (1 × 1 × 1), "Quad" (1 × 1 in x–y, facing −z), "Plane" (1 × 1 in x–z, facing up)
//                 and "Capsule" (radius 0.5, height 2, along y) are shared by every object that names them
//   MeshFilter    "Engine.MeshFilter": the object's mesh — a primitive's name, or vertices and triangles
//                 given by the file ({"vertices": [x, y, z, ...], "triangles": [0, 1, 2, ...]})
//   MeshRenderer  "Engine.MeshRenderer": how the mesh is drawn, a plain colour
//
// A description that does not make a mesh (an unknown primitive, a vertex list that is not whole
// triples, an index outside the vertices) is an error line naming the object; the filter keeps no mesh.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct Mesh {
    std::string name;  // the primitive's name; empty for a mesh of its own
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three indices per triangle

    // Null for an unknown name.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);
    // The average of the vertices (each counted once), in the mesh's own space.
    Vector3 Centre() const;
};

class MeshFilter final : public Component {
    ENGINE_COMPONENT("Engine.MeshFilter")

public:
    MeshFilter() { SetCallbacks(0); }

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // How scene files set and write the mesh: a primitive's name or {"vertices", "triangles"}.
    void SetDescription(const nlohmann::json& description);
    nlohmann::json Description() const;

    // The average of the mesh's vertices placed in the world by the object's transform; the object's
    // position when it has no mesh.
    Vector3 WorldCentre() const;

private:
    std::shared_ptr<const Mesh> mesh_;
};

class MeshRenderer final : public Component {
    ENGINE_COMPONENT("Engine.MeshRenderer")

public:
    MeshRenderer() { SetCallbacks(0); }
    Color color{1, 1, 1, 1};
};

// Registers the mesh components with the type registry.
void RegisterMeshTypes();

}  // namespace engine
