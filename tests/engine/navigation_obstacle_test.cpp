// Obstacles that do not carve leave the navigation mesh alone: switching one on or moving it asks for
// no rebuild, while a carving one does.
#include <gtest/gtest.h>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/navigation.h"
#include "engine/transform.h"
#include "support/test_world.h"

using namespace engine;

namespace {

TEST(NavigationObstacles, OnlyCarvingObstaclesAskForARebuild) {
    qbtest::HeadlessWorld world;
    GameObject* level = world.CreateGameObject("Level");
    level->AddComponent<NavMeshSurface>();
    GameObject* floor = world.CreateGameObject("Floor", level->transform());
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->set_size({20, 1, 20});
    world.Step();
    auto& nav = world.Service<NavigationService>();
    ASSERT_TRUE(nav.HasMesh());
    ASSERT_FALSE(nav.ObstaclesChanged());
    for (bool carving : {false, true}) {
        SCOPED_TRACE(carving ? "carving" : "not carving");
        GameObject* bot = world.CreateGameObject("Bot");
        auto* obstacle = bot->AddComponent<NavMeshObstacle>();
        obstacle->carving = carving;
        obstacle->set_enabled(false);
        nav.ObstaclesChanged();  // the enable in Awake came before the flag was set
        obstacle->set_enabled(true);
        EXPECT_EQ(nav.ObstaclesChanged(), carving);
        bot->transform()->set_position({3, 0, 3});
        EXPECT_EQ(nav.ObstaclesChanged(), carving);
        world.DestroyImmediate(bot);
        nav.ObstaclesChanged();
    }
}

}  // namespace
