#include "engine/mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kPrimitiveNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
constexpr int kSegments = 24;  // around the round shapes
constexpr int kRings = 16;     // pole to pole on the sphere

struct Builder {
    Mesh& mesh;

    int Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(uv);
        return static_cast<int>(mesh.vertices.size()) - 1;
    }
    // Winds the triangle clockwise seen from outside (its normals' side): in this left-handed space that
    // is when (b - a) x (c - a) points along the normal.
    void Triangle(int a, int b, int c) {
        const auto& v = mesh.vertices;
        const auto& n = mesh.normals;
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    }
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat rectangle: corner + s*u + t*v for s, t in 0..1, facing `normal`.
    void Face(Vector3 corner, Vector3 u, Vector3 v, Vector3 normal, int cells = 1) {
        const int first = static_cast<int>(mesh.vertices.size());
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
                Vertex(corner + u * s + v * t, normal, {s, t});
            }
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                int a = first + j * (cells + 1) + i;
                Quad(a, a + 1, a + cells + 2, a + cells + 1);
            }
    }
    // A surface of revolution about y from rings given bottom to top: radius, height and the normal's
    // horizontal and vertical parts.
    struct Ring {
        float radius, y, normalXZ, normalY;
    };
    void Revolve(const std::vector<Ring>& rings) {
        const int first = static_cast<int>(mesh.vertices.size());
        for (size_t r = 0; r < rings.size(); ++r)
            for (int s = 0; s <= kSegments; ++s) {
                float angle = 2.0f * static_cast<float>(M_PI) * s / kSegments;
                float c = std::cos(angle), sn = std::sin(angle);
                const Ring& ring = rings[r];
                Vertex({ring.radius * c, ring.y, ring.radius * sn},
                       Vector3(ring.normalXZ * c, ring.normalY, ring.normalXZ * sn).normalized(),
                       {static_cast<float>(s) / kSegments, static_cast<float>(r) / (rings.size() - 1)});
            }
        for (size_t r = 0; r + 1 < rings.size(); ++r)
            for (int s = 0; s < kSegments; ++s) {
                int a = first + static_cast<int>(r) * (kSegments + 1) + s;
                int b = a + kSegments + 1;
                if (rings[r].radius > 0) Triangle(a, a + 1, b + 1);
                if (rings[r + 1].radius > 0) Triangle(a, b + 1, b);
            }
    }
    void Disc(float y, float radius, float normalY) {
        int centre = Vertex({0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
        const int first = static_cast<int>(mesh.vertices.size());
        for (int s = 0; s <= kSegments; ++s) {
            float angle = 2.0f * static_cast<float>(M_PI) * s / kSegments;
            float c = std::cos(angle), sn = std::sin(angle);
            Vertex({radius * c, y, radius * sn}, {0, normalY, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        for (int s = 0; s < kSegments; ++s) Triangle(centre, first + s, first + s + 1);
    }
};

// Rings of a hemisphere of radius r centred at height cy, on the side `dir` (+1 up, -1 down): from the
// equator to the pole, or from the pole to the equator.
void HemisphereRings(std::vector<Builder::Ring>& out, float r, float cy, int dir, int steps, bool fromPole) {
    for (int i = 0; i <= steps; ++i) {
        int k = fromPole ? steps - i : i;
        float lat = static_cast<float>(M_PI) * 0.5f * k / steps;  // 0 at the equator
        out.push_back({r * std::cos(lat), cy + dir * r * std::sin(lat), std::cos(lat), dir * std::sin(lat)});
    }
}

}  // namespace

const char* PrimitiveTypeName(PrimitiveType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? kPrimitiveNames[i] : "";
}

bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
    for (int i = 0; i < 6; ++i)
        if (name == kPrimitiveNames[i]) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    return false;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = PrimitiveTypeName(type);
    Builder b{*mesh};
    switch (type) {
        case PrimitiveType::Cube: {
            const float h = 0.5f;
            b.Face({-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // front (facing -z)
            b.Face({h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // back
            b.Face({-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});  // left
            b.Face({h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});    // right
            b.Face({-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // top
            b.Face({-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // bottom
            break;
        }
        case PrimitiveType::Plane:
            b.Face({-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}, 10);
            break;
        case PrimitiveType::Quad:
            b.Face({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Sphere: {
            std::vector<Builder::Ring> rings;
            for (int i = 0; i <= kRings; ++i) {
                float lat = static_cast<float>(M_PI) * (static_cast<float>(i) / kRings - 0.5f);
                rings.push_back({0.5f * std::cos(lat), 0.5f * std::sin(lat), std::cos(lat), std::sin(lat)});
            }
            rings.front().radius = rings.back().radius = 0;
            b.Revolve(rings);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<Builder::Ring> rings;
            HemisphereRings(rings, 0.5f, -0.5f, -1, kRings / 2, true);
            HemisphereRings(rings, 0.5f, 0.5f, 1, kRings / 2, false);
            rings.front().radius = rings.back().radius = 0;
            b.Revolve(rings);
            break;
        }
        case PrimitiveType::Cylinder:
            b.Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
            b.Disc(1, 0.5f, 1);
            b.Disc(-1, 0.5f, -1);
            break;
    }
    return mesh;
}

void Mesh::Bounds(Vector3& lo, Vector3& hi) const {
    lo = hi = vertices.empty() ? Vector3() : vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
}

Vector3 Mesh::boundsCenter() const {
    Vector3 lo, hi;
    Bounds(lo, hi);
    return (lo + hi) * 0.5f;
}

Vector3 Mesh::boundsExtents() const {
    Vector3 lo, hi;
    Bounds(lo, hi);
    return (hi - lo) * 0.5f;
}

}  // namespace engine
