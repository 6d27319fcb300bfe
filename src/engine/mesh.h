// Meshes: triangle lists with normals and texture coordinates, and the engine's built-in shapes.
//
//   Mesh                vertices, normals, uv, triangles (three vertex indices each, clockwise seen from
//                       the front, as the phone engine winds them); `revision` tells a renderer to re-read
//   PrimitiveType       Sphere, Capsule, Cylinder, Cube, Plane, Quad
//   Mesh::Primitive     a new mesh of a built-in shape, sized as the phone engine sizes them: the cube,
//                       sphere and quad one unit across, the capsule and cylinder two units tall along y,
//                       the plane ten by ten units facing up, the quad facing -z
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// "Sphere", "Capsule" ... and back; false when the name is unknown.
const char* PrimitiveTypeName(PrimitiveType type);
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out);

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, or empty
    std::vector<Vector2> uv;       // one per vertex, or empty
    std::vector<int> triangles;

    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

    // Call after changing the arrays, so that whatever copied them (a renderer) copies them again.
    void MarkChanged() { ++revision_; }
    uint32_t revision() const { return revision_; }

    // The centre of the vertices' bounding box and its half sizes, in the mesh's own space.
    Vector3 boundsCenter() const;
    Vector3 boundsExtents() const;

private:
    void Bounds(Vector3& lo, Vector3& hi) const;
    uint32_t revision_ = 0;
};

}  // namespace engine
