// The engine's meshes as vertex arrays: copied on first use, let go of when the mesh is gone. Meshes
// carry no normals: each triangle gets its face's, so shapes show their facets under the light.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/mesh.h"
#include "render/gl_api.h"

namespace render {

struct GpuMesh {
    GLuint vao = 0;
    GLsizei vertexCount = 0;  // three per triangle
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Null-vao for an empty mesh.
    GpuMesh Get(const std::shared_ptr<const engine::Mesh>& mesh);
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> mesh;
        GLuint vao = 0, vertexBuffer = 0;
        GLsizei vertexCount = 0;
    };
    void Upload(const engine::Mesh& mesh, Entry& entry);
    void Free(Entry& entry);
    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace render
