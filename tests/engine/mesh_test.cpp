// Meshes: primitives and meshes of their own from scene files, copies that keep them, the centre of a
// placed mesh, and descriptions that make no mesh.
#include "engine/mesh.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace engine;
using qbtest::ExpectNear;

namespace {

// gtest builds a new fixture for each test, so the world and the captured log start fresh. The
// types are registered in SetUp because scene files name components by text and Build has to find
// them.
class Meshes : public ::testing::Test {
protected:
    void SetUp() override { RegisterEngineTypes(); }
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
};

TEST_F(Meshes, SceneFilesNameAPrimitiveOrBringTheirOwnAndCopiesKeepIt) {
    auto scene = SceneFile::Parse(R"({"objects": [
        {"name": "Box", "components": [{"type": "Engine.MeshFilter", "fields": {"mesh": "Cube"}},
                                       {"type": "Engine.MeshRenderer", "fields": {"color": "#FF8000"}}]},
        {"name": "Face", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Engine.MeshFilter",
                         "fields": {"mesh": {"vertices": [0, 0, 0, 3, 0, 0, 0, 0, 3], "triangles": [0, 1, 2]}}}]}
    ]})",
                                  "meshes");
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->Build(world).size(), 2u);
    GameObject* box = GameObject::Find("Box");
    EXPECT_EQ(box->GetComponent<MeshFilter>()->mesh(), Mesh::Primitive("Cube")) << "one shared primitive";
    // The green byte 0x80 is 128, and the comparison is exact, so the conversion must divide by
    // 255 and not by 256.
    EXPECT_EQ(box->GetComponent<MeshRenderer>()->color.g, 128.0f / 255.0f);

    GameObject* face = GameObject::Find("Face");
    auto* filter = face->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter->mesh());
    // The centre is the average of the corners: (0 + 3 + 0) / 3 = 1 in x and in z. The middle of
    // the bounding box would be (1.5, 0, 1.5).
    ExpectNear(filter->mesh()->Centre(), {1, 0, 1});
    // Turned a quarter about y and doubled: the local centre (1, 0, 1) lands at (10 + 2, 0, -2).
    ExpectNear(filter->WorldCentre(), {12, 0, -2}, 1e-3f);

    GameObject* copy = Instantiate(face);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->GetComponent<MeshFilter>()->mesh());
    // Contents are compared, not pointers, so the copy may share the mesh or hold its own.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh()->vertices.size(), 3u);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh()->triangles, (std::vector<int>{0, 1, 2}));
}

TEST_F(Meshes, DescriptionsThatMakeNoMeshAreErrorsAndLeaveNone) {
    // In order: an unknown primitive name, two numbers where a vertex takes three, triangle
    // indices 1 and 2 with a single vertex, a string among the coordinates, and a value that is
    // neither a name nor an object.
    const char* bad[] = {R"("Teapot")", R"({"vertices": [0, 0]})",
                         R"({"vertices": [0, 0, 0], "triangles": [0, 1, 2]})", R"({"vertices": [0, "a", 0]})",
                         R"(42)"};
    for (const char* text : bad) {
        GameObject* go = world.CreateGameObject("Odd");
        auto* filter = go->AddComponent<MeshFilter>();
        // Cleared for each description, so the count of one error below belongs to this one alone.
        log.Clear();
        filter->SetDescription(nlohmann::json::parse(text));
        EXPECT_FALSE(filter->mesh()) << text;
        EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u) << text;
        // Without a mesh the centre falls back to the object's position, so callers still get a
        // usable point.
        ExpectNear(filter->WorldCentre(), go->transform()->position());
    }
}

}  // namespace
