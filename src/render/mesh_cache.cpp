#include "render/mesh_cache.h"

#include <vector>

namespace render {
namespace {

struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) Free(entry);
}

void MeshCache::Free(Entry& entry) {
    gl.DeleteBuffers(1, &entry.vertexBuffer);
    gl.DeleteBuffers(1, &entry.indexBuffer);
    gl.DeleteVertexArrays(1, &entry.vao);
    entry.vao = entry.vertexBuffer = entry.indexBuffer = 0;
}

void MeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
    const size_t n = mesh.vertices.size();
    std::vector<MeshVertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector3 p = mesh.vertices[i];
        const engine::Vector3 normal = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3(0, 0, -1);
        const engine::Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : engine::Vector2();
        vertices[i] = {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y};
    }
    // Indexes that name no vertex are dropped with their triangle.
    std::vector<GLuint> indexes;
    indexes.reserve(mesh.triangles.size());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
            static_cast<size_t>(c) >= n)
            continue;
        indexes.insert(indexes.end(), {GLuint(a), GLuint(b), GLuint(c)});
    }
    if (!entry.vao) {
        gl.GenVertexArrays(1, &entry.vao);
        gl.GenBuffers(1, &entry.vertexBuffer);
        gl.GenBuffers(1, &entry.indexBuffer);
    }
    gl.BindVertexArray(entry.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                  vertices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexes.size() * sizeof(GLuint)),
                  indexes.data(), GL_STATIC_DRAW);
    for (GLuint attribute = 0; attribute < 3; ++attribute) gl.EnableVertexAttribArray(attribute);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           reinterpret_cast<void*>(3 * sizeof(float)));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           reinterpret_cast<void*>(6 * sizeof(float)));
    gl.BindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(indexes.size());
    entry.revision = mesh.revision();
}

GpuMesh MeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return {};
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    // A new mesh, one that changed, or another mesh now at the address of one that is gone.
    if (added || entry.revision != mesh->revision() || entry.mesh.lock() != mesh) {
        entry.mesh = mesh;
        Upload(*mesh, entry);
    }
    return {entry.vao, entry.indexCount};
}

void MeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render
