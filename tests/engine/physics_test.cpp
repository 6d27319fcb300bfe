// Physics: ray casts and overlaps with layers, falling bodies, collision and trigger reports, the
// character controller against floors and walls.
#include <gtest/gtest.h>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Checks physics queries and simulation against a headless world. Tests place axis-aligned boxes
// with the fixture's Box helper, then either ask Physics directly, with no step in between, or
// advance the world with Step or RunSeconds and look at the outcome. A Reports component on the
// moving object turns its callbacks into strings in order of arrival, so a test can compare both
// what was reported and how often.
class Reports : public Component {
    ENGINE_COMPONENT("Tests.Reports")
public:
    std::vector<std::string> got;
    void OnCollisionEnter(const Collision& c) override { got.push_back("enter:" + c.gameObject()->name()); }
    void OnCollisionExit(const Collision& c) override { got.push_back("exit:" + c.gameObject()->name()); }
    void OnTriggerEnter(Collider* other) override { got.push_back("trigger-enter:" + other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { got.push_back("trigger-exit:" + other->gameObject()->name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The collider is centred on pos, so each face lies half of size away: size 1 at z = 5 has its
    // near face at 4.5. The distances expected below rest on this.
    GameObject* Box(const char* name, Vector3 pos, Vector3 size, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->set_layer(layer);
        go->transform()->set_position(pos);
        go->AddComponent<BoxCollider>()->set_size(size);
        return go;
    }
    qbtest::HeadlessWorld world;
};

TEST_F(PhysicsTest, RaycastsFindTheNearestColliderOnTheLayersAsked) {
    Box("Near", {0, 0, 5}, {1, 1, 1}, 8);
    Box("Far", {0, 0, 10}, {1, 1, 1}, 0);
    Box("Hidden", {0, 0, 2}, {1, 1, 1}, 2);  // "Ignore Raycast"
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    // With no mask given, layer 2 is left out, so the ray passes Hidden at z = 2 and stops at
    // Near's face, whose normal points back at the origin.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << 0));
    EXPECT_EQ(hit.gameObject()->name(), "Far");
    // Hidden's face at 1.5 is within the range of 3 but masked out; the next one, Near's at 4.5,
    // is too far.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 3.0f, Physics::kAllLayers & ~(1 << 2)));
    auto all = Physics::RaycastAll(ray, Physics::kInfinity, Physics::kAllLayers);
    // Asking for all layers brings Hidden back. The hits must come sorted by distance: 1.5, 4.5,
    // 9.5.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "Hidden");
    EXPECT_EQ(all[2].gameObject()->name(), "Far");
}

TEST_F(PhysicsTest, MovedAndDestroyedCollidersAreSeenAtOnce) {
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    Ray ray({0, 0, 0}, {0, 0, 1});
    box->transform()->set_position({3, 0, 5});
    // No step runs between the move and the query. The box now spans x = 2.5 to 3.5, clear of the
    // ray at x = 0.
    EXPECT_FALSE(Physics::Raycast(ray));
    box->transform()->set_position({0, 0, 5});
    box->transform()->set_localScale({1, 1, 4});  // now reaches z = 3
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(PhysicsTest, QueriesBetweenChangesFollowTheParentsAndTheLayers) {
    // Queries skip placing the shapes when nothing changed; every kind of change must still be seen.
    GameObject* holder = world.CreateGameObject("Holder");
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    // The holder is still at the origin, so parenting leaves the box where it was.
    box->transform()->SetParent(holder->transform());
    Ray ray({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(Physics::Raycast(ray));
    holder->transform()->set_position({3, 0, 0});
    EXPECT_FALSE(Physics::Raycast(ray)) << "the parent moved the box away";
    holder->transform()->set_localEulerAngles({0, -30.96f, 0});  // turns (3, 0, 5) back onto the ray's line
    // The box swings about the holder at x = 3, which puts its centre near (0.43, 0, 4.29).
    // Turned, it reaches about 0.69 to either side in x, so it covers the ray at x = 0.
    EXPECT_TRUE(Physics::Raycast(ray));
    box->set_layer(2);
    EXPECT_FALSE(Physics::Raycast(ray)) << "Ignore Raycast";
    box->set_layer(0);
    GameObject* near = Box("Near", {0, 0, 2}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject(), near) << "a new collider joins at once";
}

TEST_F(PhysicsTest, OverlapSphereReturnsEachColliderOnce) {
    Box("A", {0, 0, 0}, {1, 1, 1}, 8);
    Box("B", {1.2f, 0, 0}, {1, 1, 1}, 9);
    Box("C", {10, 0, 0}, {1, 1, 1}, 8);
    // The sphere spans x = 0.1 to 1.1 and cuts both A, which ends at 0.5, and B, which starts at
    // 0.7.
    EXPECT_EQ(Physics::OverlapSphere({0.6f, 0, 0}, 0.5f).size(), 2u);
    auto onlyA = Physics::OverlapSphere({0.6f, 0, 0}, 0.5f, 1 << 8);
    ASSERT_EQ(onlyA.size(), 1u);
    EXPECT_EQ(onlyA[0]->gameObject()->name(), "A");
    EXPECT_FALSE(Physics::CheckSphere({5, 0, 0}, 1));
}

TEST_F(PhysicsTest, ABodyFallsLandsAndReportsTheCollisionOnce) {
    // The floor's top is at y = 0, so a ball of radius 0.5 comes to rest with its centre at 0.5.
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform()->set_position({0, 3, 0});
    ball->AddComponent<SphereCollider>()->set_radius(0.5f);
    ball->AddComponent<Rigidbody>();
    auto* reports = ball->AddComponent<Reports>();
    world.RunSeconds(3);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    ASSERT_FALSE(reports->got.empty());
    EXPECT_EQ(reports->got[0], "enter:Floor");
    // A contact that lasts must not be reported as a new enter on later steps.
    EXPECT_EQ(std::count(reports->got.begin(), reports->got.end(), "enter:Floor"), 1);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExit) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->set_isTrigger(true);
    GameObject* mover = world.CreateGameObject("Mover");
    mover->transform()->set_position({-5, 0, 0});
    mover->AddComponent<SphereCollider>();
    auto* rb = mover->AddComponent<Rigidbody>();
    // Kinematic, so that only the positions set in the loop move it and gravity does not.
    rb->set_isKinematic(true);
    auto* reports = mover->AddComponent<Reports>();
    for (int i = 0; i < 100; ++i) {
        // Goes from x = -5 to 4.9 in steps of 0.1, right through the zone between -1 and 1.
        mover->transform()->set_position({-5 + i * 0.1f, 0, 0});
        world.Step();
    }
    // Comparing the whole list also rules out repeated reports and collision reports from the
    // trigger.
    EXPECT_EQ(reports->got, (std::vector<std::string>{"trigger-enter:Zone", "trigger-exit:Zone"}));
}

TEST_F(PhysicsTest, CharacterControllerStandsOnTheFloorAndSlidesAlongWalls) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("Wall", {3, 1, 0}, {1, 4, 20});
    GameObject* player = world.CreateGameObject("Player");
    player->transform()->set_position({0, 1.1f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    world.Step();
    // Without the floor this move would end at y = 0.6; the floor has to stop it near 1.0.
    cc->Move({0, -0.5f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, 1.0f, 0.1f);
    // Walking diagonally into the wall keeps the sideways part of the motion.
    for (int i = 0; i < 60; ++i) cc->Move(Vector3(1, 0, 1).normalized() * 0.1f);
    Vector3 p = player->transform()->position();
    // The 60 moves add up to about 4.24 on each axis. The wall's face at 2.5, less the
    // controller's radius of 0.5, holds x at 2.0.
    EXPECT_LT(p.x, 2.5f - 0.5f + 0.01f);
    // A controller that stuck at the wall instead of sliding would stay near z = 2, where it first
    // touches.
    EXPECT_GT(p.z, 3.0f);
    EXPECT_TRUE(cc->collisionFlags() & CharacterController::Sides);
}

}  // namespace
