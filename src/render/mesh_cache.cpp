/*
 * Expands indexed meshes into flat-shaded vertex buffers and caches them by mesh address. Get
 * uploads on first use, or when the weak pointer shows that the address now belongs to another
 * mesh; Sweep frees entries whose mesh is gone. The cache does not keep meshes alive. Edits to a
 * mesh already uploaded are not noticed, as only its identity is compared.
 */
#include "render/mesh_cache.h"

#include <vector>

namespace render {
namespace {

// Interleaved as 24 bytes per vertex, with the normal at byte 12; the attribute pointers in Upload
// depend on this layout.
struct MeshVertex {
    float x, y, z, nx, ny, nz;
};

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) Free(entry);
}

void MeshCache::Free(Entry& entry) {
    gl.DeleteBuffers(1, &entry.vertexBuffer);
    gl.DeleteVertexArrays(1, &entry.vao);
    entry.vao = entry.vertexBuffer = 0;
}

void MeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
    const size_t n = mesh.vertices.size();
    std::vector<MeshVertex> vertices;
    vertices.reserve(mesh.triangles.size());
    // Leftover indexes are ignored: 7 of them give two triangles. Corners are not shared, since
    // each face has its own normal, so a cube of 12 triangles becomes 36 vertices.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int i[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        // Indexes that name no vertex are dropped with their triangle.
        if (i[0] < 0 || i[1] < 0 || i[2] < 0 || static_cast<size_t>(i[0]) >= n ||
            static_cast<size_t>(i[1]) >= n || static_cast<size_t>(i[2]) >= n)
            continue;
        const engine::Vector3 a = mesh.vertices[i[0]], b = mesh.vertices[i[1]], c = mesh.vertices[i[2]];
        // Clockwise seen from the front in this left-handed space: (b - a) x (c - a) points outwards.
        const engine::Vector3 normal = engine::Vector3::Cross(b - a, c - a).normalized();
        for (const engine::Vector3& p : {a, b, c})
            vertices.push_back({p.x, p.y, p.z, normal.x, normal.y, normal.z});
    }
    // A reused entry keeps its GL names, and BufferData replaces the old contents.
    if (!entry.vao) {
        gl.GenVertexArrays(1, &entry.vao);
        gl.GenBuffers(1, &entry.vertexBuffer);
    }
    gl.BindVertexArray(entry.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                  vertices.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           reinterpret_cast<void*>(3 * sizeof(float)));
    // Unbinding keeps later attribute calls from altering this vertex array.
    gl.BindVertexArray(0);
    entry.vertexCount = static_cast<GLsizei>(vertices.size());
}

GpuMesh MeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return {};
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    // A new mesh, or another mesh now at the address of one that is gone.
    if (added || entry.mesh.lock() != mesh) {
        entry.mesh = mesh;
        Upload(*mesh, entry);
    }
    return {entry.vao, entry.vertexCount};
}

void MeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            // erase returns the next entry, so the loop advances by itself only in the other
            // branch.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render
