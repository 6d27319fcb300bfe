// The engine's meshes as vertex arrays: copied on first use and again when the mesh says it changed,
// let go of when the mesh is gone.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/mesh.h"
#include "render/gl_api.h"

namespace render {

struct GpuMesh {
    GLuint vao = 0;
    GLsizei indexCount = 0;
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
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        uint32_t revision = 0;
    };
    void Upload(const engine::Mesh& mesh, Entry& entry);
    void Free(Entry& entry);
    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace render
