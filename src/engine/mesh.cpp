/*
 * Builds the shared primitive shapes and turns JSON descriptions into meshes and back. A
 * description passes from MeshFilter::SetDescription to MeshFromJson, which either looks a name up
 * through Mesh::Primitive or checks and copies the vertex and index lists. The finished mesh is
 * held as a shared pointer to const, so filters naming the same primitive share one copy. A mesh's
 * name decides how Description writes it: a named mesh goes out as the name, an unnamed one as its
 * full lists.
 */
#include "engine/mesh.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Triangles wind clockwise seen from outside, as the engine's left-handed world draws front faces.
std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    // The bits of i pick the corner's signs, and the face table below depends on this numbering:
    // corner 5 is binary 101, so +x, -y, +z, or (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Faces by corner indices (bit 0: +x, bit 1: +y, bit 2: +z).
    m->triangles = {0, 2, 3, 0, 3, 1,   // -z
                    5, 7, 6, 5, 6, 4,   // +z
                    4, 6, 2, 4, 2, 0,   // -x
                    1, 3, 7, 1, 7, 5,   // +x
                    2, 6, 7, 2, 7, 3,   // +y
                    4, 0, 1, 4, 1, 5};  // -y
    return m;
}

// One corner order serves both squares. Upright, the corners go round clockwise as seen from -z;
// laid flat, with y put into z, they go round clockwise as seen from above. So the front faces are
// -z and +y without a second index list.
std::shared_ptr<Mesh> MakeSquare(const char* name, bool upright) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    for (Vector2 c : {Vector2(-0.5f, -0.5f), Vector2(-0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(0.5f, -0.5f)})
        m->vertices.push_back(upright ? Vector3(c.x, c.y, 0) : Vector3(c.x, 0, c.y));
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

// Rings of `segments` vertices: a cylinder of height 1 between two hemispheres of radius 0.5.
std::shared_ptr<Mesh> MakeCapsule() {
    constexpr int segments = 12, capRings = 3;
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    m->vertices.push_back({0, -1, 0});
    std::vector<float> ringY, ringR;
    // Lower cap, from just above the pole to the equator, where a reaches 0. With three rings the
    // angles are 60, 30 and 0 degrees, giving heights of about -0.933, -0.75 and -0.5 and radii of
    // 0.25, 0.433 and 0.5. The pole itself is a single vertex, not a ring.
    for (int i = 1; i <= capRings; ++i) {
        float a = mathf::kPi * 0.5f * (1.0f - static_cast<float>(i) / capRings);
        ringY.push_back(-0.5f - 0.5f * std::sin(a));
        ringR.push_back(0.5f * std::cos(a));
    }
    // Mirrors the lower rings in reverse order, so heights keep rising: 0.5, 0.75, 0.933. The two
    // rings of radius 0.5 end up next to each other, and the strip between them is the cylinder
    // wall.
    for (int i = capRings - 1; i >= 0; --i) {
        ringY.push_back(-ringY[i]);
        ringR.push_back(ringR[i]);
    }
    for (size_t r = 0; r < ringY.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * mathf::kPi * s / segments;
            m->vertices.push_back({ringR[r] * std::cos(a), ringY[r], ringR[r] * std::sin(a)});
        }
    m->vertices.push_back({0, 1, 0});
    // Taken after the last push: 1 bottom pole, 6 rings of 12 and 1 top pole make 74 vertices, so
    // top is 73.
    const int top = static_cast<int>(m->vertices.size()) - 1;
    const int rings = static_cast<int>(ringY.size());
    // Vertex 0 is the bottom pole, hence the 1. The modulo joins the last segment to the first:
    // at(0, 12) is 1 again, not 13, which belongs to the next ring.
    auto at = [](int ring, int s) { return 1 + ring * segments + (s % segments); };
    for (int s = 0; s < segments; ++s) m->triangles.insert(m->triangles.end(), {0, at(0, s), at(0, s + 1)});
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s)
            m->triangles.insert(m->triangles.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                                     at(r + 1, s + 1), at(r, s + 1)});
    // s + 1 comes before s here, the reverse of the bottom fan, because the direction of growing s
    // looks opposite from above and from below; both fans then face outwards.
    for (int s = 0; s < segments; ++s)
        m->triangles.insert(m->triangles.end(), {top, at(rings - 1, s + 1), at(rings - 1, s)});
    return m;
}

// Null with `error` set when the description is not a whole mesh.
std::shared_ptr<const Mesh> MeshFromJson(const json& d, std::string& error) {
    if (d.is_string()) {
        auto primitive = Mesh::Primitive(d.get_ref<const std::string&>());
        if (!primitive) error = "unknown primitive '" + d.get<std::string>() + "'";
        return primitive;
    }
    // The triangle list may be left out, but the vertex list may not. An empty vertex list passes
    // and gives a mesh without vertices, which is why the centre functions test for that.
    if (!d.is_object() || !d.contains("vertices") || !d["vertices"].is_array()) {
        error = "expected a primitive's name or {\"vertices\": [...], \"triangles\": [...]}";
        return nullptr;
    }
    const json& v = d["vertices"];
    if (v.size() % 3 != 0) {
        error = "the vertex list is not whole x, y, z triples";
        return nullptr;
    }
    // The name stays empty, which later tells Description to write the lists out. The vertices are
    // read before the triangles because the index check needs their final count.
    auto mesh = std::make_shared<Mesh>();
    for (size_t i = 0; i < v.size(); i += 3) {
        if (!v[i].is_number() || !v[i + 1].is_number() || !v[i + 2].is_number()) {
            error = "vertex " + std::to_string(i / 3) + " is not three numbers";
            return nullptr;
        }
        mesh->vertices.push_back({v[i].get<float>(), v[i + 1].get<float>(), v[i + 2].get<float>()});
    }
    if (d.contains("triangles")) {
        const json& t = d["triangles"];
        if (!t.is_array() || t.size() % 3 != 0) {
            error = "the triangle list is not whole index triples";
            return nullptr;
        }
        // With 4 vertices, 0 to 3 pass and 4 fails. A number such as 1.0 fails too, as it is not
        // stored as an integer. The comparison is made in 64 bits, before the value is narrowed to
        // int.
        for (const json& index : t) {
            if (!index.is_number_integer() || index.get<int64_t>() < 0 ||
                index.get<int64_t>() >= static_cast<int64_t>(mesh->vertices.size())) {
                error = "a triangle index is not one of the vertices";
                return nullptr;
            }
            mesh->triangles.push_back(index.get<int>());
        }
    }
    return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    // The first call builds the four shapes, whatever name it asks for; later calls return the
    // same pointers. Initialisation of function-local statics is thread-safe in C++. Names match
    // exactly, including case.
    static const std::shared_ptr<const Mesh> cube = MakeCube();
    static const std::shared_ptr<const Mesh> quad = MakeSquare("Quad", true);
    static const std::shared_ptr<const Mesh> plane = MakeSquare("Plane", false);
    static const std::shared_ptr<const Mesh> capsule = MakeCapsule();
    if (name == "Cube") return cube;
    if (name == "Quad") return quad;
    if (name == "Plane") return plane;
    if (name == "Capsule") return capsule;
    return nullptr;
}

// An empty mesh gives the zero vector, which avoids dividing by a count of 0. Since vertices are
// averaged and not areas, a part with many vertices pulls the centre towards it.
Vector3 Mesh::Centre() const {
    if (vertices.empty()) return {};
    Vector3 sum;
    for (const Vector3& v : vertices) sum += v;
    return sum / static_cast<float>(vertices.size());
}

void MeshFilter::SetDescription(const json& description) {
    std::string error;
    auto mesh = MeshFromJson(description, error);
    if (!mesh) {
        Log::Error("MeshFilter of '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                   "': " + error);
        // Returns before mesh_ is touched, so a bad description leaves the filter with whatever it
        // held before.
        return;
    }
    mesh_ = std::move(mesh);
}

// JSON null without a mesh. A named mesh is reduced to its name, so a mesh that carries its own
// data must keep its name empty, or its vertices are lost on writing.
json MeshFilter::Description() const {
    if (!mesh_) return nullptr;
    if (!mesh_->name.empty()) return mesh_->name;
    json vertices = json::array();
    for (const Vector3& v : mesh_->vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    return {{"vertices", std::move(vertices)}, {"triangles", mesh_->triangles}};
}

Vector3 MeshFilter::WorldCentre() const {
    Transform* t = transform();
    // Covers a mesh with no vertices as well as no mesh at all, so the division below has a count
    // of at least 1.
    if (!mesh_ || mesh_->vertices.empty()) return t->position();
    // The matrix once, then every vertex through it: the average of the placed vertices.
    Matrix4x4 m = t->localToWorldMatrix();
    Vector3 sum;
    for (const Vector3& v : mesh_->vertices) sum += m.MultiplyPoint3x4(v);
    return sum / static_cast<float>(mesh_->vertices.size());
}

void RegisterMeshTypes() {
    // The mesh is registered as a getter and setter pair, not as a plain field, so that a value
    // from a file goes through the checks in MeshFromJson.
    RegisterComponent<MeshFilter>().Property<json>("mesh", &MeshFilter::Description,
                                                   &MeshFilter::SetDescription);
    RegisterComponent<MeshRenderer>().Field("color", &MeshRenderer::color);
}

}  // namespace engine
