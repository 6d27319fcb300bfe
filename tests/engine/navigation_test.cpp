// Navigation: meshes built from box colliders, paths around walls, agents arriving, obstacles carving.
#include "engine/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// The floor's top lies at y = 0 and spans -10..10 in x and z. The wall is centred at x = -2 and 16
// wide, so it covers -10..6 and leaves a gap of 4 at x = 6..10. No mesh exists until a test steps
// the world, so a test must step before it asks for paths.
class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        level = world.CreateGameObject("Level");
        surface = level->AddComponent<NavMeshSurface>();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        // A wall across the middle with a gap at x > 6.
        Box("Wall", {-2, 1, 0}, {16, 2, 1});
    }
    // Boxes are made children of the level object, which carries the surface that builds the mesh
    // from them.
    GameObject* Box(const char* name, Vector3 pos, Vector3 size) {
        GameObject* go = world.CreateGameObject(name, level->transform());
        go->transform()->set_position(pos);
        go->AddComponent<BoxCollider>()->set_size(size);
        return go;
    }
    // The world owns the objects; level and surface are plain pointers that are valid as long as
    // it lives.
    qbtest::HeadlessWorld world;
    GameObject* level = nullptr;
    NavMeshSurface* surface = nullptr;
};

// Adds up the legs between neighbouring corners. Starting at 1 makes an empty or one-corner path
// give 0 without computing size() - 1 on an empty vector.
float Length(const std::vector<Vector3>& corners) {
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

TEST_F(Navigation, PathsGoAroundWallsAndSamplingFindsTheFloor) {
    world.Step();  // the surface builds on Start
    ASSERT_TRUE(NavMesh::HasMesh());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
    // A straight path would have just its start and end, so a third corner shows a bend.
    EXPECT_GT(path.corners.size(), 2u);
    // By way of (6, 0, 0) each half is sqrt(11 * 11 + 5 * 5), about 12.1, so the whole is about
    // 24.
    EXPECT_GT(Length(path.corners), 20.0f);  // round the wall's end at x = 6, not 10 straight through it
    NavMeshHit hit;
    // The point hangs 2 above the floor, within the search distance of 3. The tolerance on y
    // allows for a surface built from cells. The second point is 40 past the floor's edge on both
    // axes and finds nothing.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 2, 3}, hit, 3));
    EXPECT_NEAR(hit.position.y, 0, 0.3f);
    EXPECT_FALSE(NavMesh::SamplePosition({50, 0, 50}, hit, 3));
}

TEST_F(Navigation, AnAgentWalksToItsDestinationAndStops) {
    GameObject* bot = world.CreateGameObject("Bot");
    bot->transform()->set_position({-5, 0, -5});
    auto* agent = bot->AddComponent<NavMeshAgent>();
    agent->speed = 5;
    // The mesh has to exist before a destination is set, and this step builds it.
    world.Step();
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    EXPECT_TRUE(agent->hasPath());
    // At full speed 5 the route of about 24 takes roughly 5 seconds, so 10 leave room for starting
    // and stopping.
    world.RunSeconds(10);
    EXPECT_LT(Vector3::Distance(bot->transform()->position(), {-5, 0, 5}), 0.3f);
    EXPECT_FALSE(agent->hasPath());
    // On arrival the path is dropped and the distance is exactly 0, not merely small.
    EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST_F(Navigation, ACarvingObstacleClosesTheGap) {
    world.Step();
    NavMeshPath open;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, open));
    GameObject* block = world.CreateGameObject("Block");
    block->transform()->set_position({8, 1, 0});
    auto* obstacle = block->AddComponent<NavMeshObstacle>();
    // Centred at x = 8, a radius of 2.5 covers 5.5..10.5, more than the whole gap of 6..10.
    obstacle->radius = 2.5f;
    world.Step();  // rebuilt in the surface's late update
    NavMeshPath closed;
    bool found = NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, closed);
    // Both answers are accepted for a closed gap: no path at all, or one that ends short of the
    // goal.
    EXPECT_TRUE(!found || closed.status == NavMeshPath::Status::Partial);
    // Switching the object off has to bring the gap back, and the step after it gives the surface
    // its chance to rebuild.
    block->SetActive(false);
    world.Step();
    NavMeshPath reopened;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, reopened));
    EXPECT_EQ(reopened.status, NavMeshPath::Status::Complete);
}

// A surface without colliders reports the lack in the log and leaves no mesh. Path queries and
// agents then return false rather than failing hard.
TEST(NavigationWithoutMesh, QueriesAnswerNothing) {
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    GameObject* empty = world.CreateGameObject("Empty");
    empty->AddComponent<NavMeshSurface>();
    world.Step();
    EXPECT_TRUE(log.Contains("no box colliders to build a navigation mesh from"));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    GameObject* bot = world.CreateGameObject("Bot");
    EXPECT_FALSE(bot->AddComponent<NavMeshAgent>()->SetDestination({1, 0, 1}));
}

// Settings that cannot lay out a grid are refused before Recast sees them (an empty grid made its
// rasteriser write outside its arrays): one error line, no mesh, and the queries answer nothing.
TEST(NavigationSettings, ASettingThatGivesNoUsableGridIsRefusedWithOneLine) {
    // One bad setting with the piece of the error text that must name it. The setters are plain
    // function pointers, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        void (*set)(NavMeshSurface&, Transform&);
        const char* line;
    };
    // The box is 1 wide, which is about 0.48 of a 2.1 cell; Recast adds a half and cuts off the
    // fraction, giving 0 cells. At the other end, cells of 1e-4 would need 10000 along each side,
    // or 100 million columns.
    const Case cases[] = {
        {"a 1x1x1 box in cells of 2.1", [](NavMeshSurface& s, Transform&) { s.cellSize = 2.1f; },
         "smaller than one cell"},
        {"cells of 0", [](NavMeshSurface& s, Transform&) { s.cellSize = 0; }, "cellSize"},
        {"negative cells", [](NavMeshSurface& s, Transform&) { s.cellSize = -0.2f; }, "cellSize"},
        {"cells of NaN", [](NavMeshSurface& s, Transform&) { s.cellSize = std::nanf(""); }, "cellSize"},
        {"infinite cell height",
         [](NavMeshSurface& s, Transform&) { s.cellHeight = std::numeric_limits<float>::infinity(); },
         "cellHeight"},
        {"an agent of height 0", [](NavMeshSurface& s, Transform&) { s.agentHeight = 0; }, "agentHeight"},
        {"a negative radius", [](NavMeshSurface& s, Transform&) { s.agentRadius = -1; }, "agentRadius"},
        {"an infinite climb",
         [](NavMeshSurface& s, Transform&) { s.agentClimb = std::numeric_limits<float>::infinity(); },
         "agentClimb"},
        {"a slope of 91", [](NavMeshSurface& s, Transform&) { s.agentSlope = 91; }, "agentSlope"},
        {"tiny cells", [](NavMeshSurface& s, Transform&) { s.cellSize = 1e-4f; }, "too large"},
        {"a very tall agent", [](NavMeshSurface& s, Transform&) { s.agentHeight = 1e9f; }, "too tall"},
        {"a very wide agent", [](NavMeshSurface& s, Transform&) { s.agentRadius = 1e9f; }, "too wide"},
        {"a box scaled by NaN",
         [](NavMeshSurface&, Transform& box) {
             // Here the surface's settings stay valid and the geometry is at fault: the NaN scale
             // spoils the bounds of a box whose size is fine.
             box.set_localScale({std::nanf(""), 1, 1});
         },
         "not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so neither a mesh nor a log line can carry over from the one
        // before.
        qbtest::HeadlessWorld world;
        qbtest::LogCapture log;
        GameObject* level = world.CreateGameObject("Level");
        auto* surface = level->AddComponent<NavMeshSurface>();
        GameObject* box = world.CreateGameObject("Box", level->transform());
        box->AddComponent<BoxCollider>()->set_size({1, 1, 1});
        // The change has to come before the step, because the surface builds during it.
        c.set(*surface, *box->transform());
        world.Step();
        // Exactly one line is wanted, and the check is fatal because the next one reads element 0.
        ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.messages(LogLevel::Error)[0].find(c.line), std::string::npos)
            << log.messages(LogLevel::Error)[0];
        EXPECT_FALSE(NavMesh::HasMesh());
        NavMeshHit hit;
        // The point is on the box's top face, so the miss comes from the absent mesh and not from
        // distance.
        EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 2));
    }
}

// The refusal comes when the surface builds, not when the file is read. Parse and Build therefore
// succeed, and the object listed after the level is made as usual.
TEST(NavigationSettings, ASceneWithARefusedSurfaceStillLoads) {
    RegisterEngineTypes();
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    auto file = SceneFile::Parse(R"({"objects": [ {"name": "Level", "components": [
        {"type": "Engine.NavMeshSurface", "fields": {"cellSize": 2.1}},
        {"type": "Engine.BoxCollider", "fields": {"size": [1, 1, 1]}} ]},
        {"name": "After"} ]})",
                                 "level.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Build(world).size(), 2u);
    world.Step();
    EXPECT_TRUE(world.Find("After"));
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_TRUE(log.Contains("smaller than one cell"));
}

}  // namespace
