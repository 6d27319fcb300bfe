// Cameras: projections between world and screen, rays through screen points, the main camera by tag.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// One set-up for the round-trip test. The name is streamed into depth failures and also forms the
// end of the test's name, so it has to be unique in the suite once its spaces are replaced.
struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

class Cameras : public ::testing::TestWithParam<CameraCase> {};

TEST_P(Cameras, WorldToScreenToRayRoundTrips) {
    const CameraCase& c = GetParam();
    qbtest::HeadlessWorld world;
    GameObject* go = world.CreateGameObject("Cam");
    go->set_tag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    go->transform()->set_position(c.position);
    go->transform()->set_eulerAngles(c.euler);

    // These are in the camera's own space with a positive z, so they lie in front of it however it
    // is placed or turned, and z must come back as screen.z.
    const Vector3 points[] = {{0, 0, 10}, {3, -2, 25}, {-4, 6, 7}};
    for (Vector3 local : points) {
        Vector3 worldPoint = go->transform()->TransformPoint(local);
        Vector3 screen = cam->WorldToScreenPoint(worldPoint);
        EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.name;
        qbtest::ExpectNear(cam->ScreenToWorldPoint(screen), worldPoint, 2e-3f);
        // The ray through the screen point passes through the world point.
        Ray ray = cam->ScreenPointToRay(screen);
        Vector3 toPoint = worldPoint - ray.origin;
        // The dot product is the distance along the ray to the spot nearest worldPoint, which
        // holds for a direction of unit length. If the ray passes beside the point, closest
        // differs by that gap.
        Vector3 closest = ray.GetPoint(Vector3::Dot(toPoint, ray.direction));
        qbtest::ExpectNear(closest, worldPoint, 2e-3f);
    }
    // The centre of the view is the middle of the screen.
    Vector3 centre = cam->WorldToScreenPoint(go->transform()->TransformPoint({0, 0, 5}));
    // A point straight ahead lands at half the width and half the height, so these numbers rest on
    // a 1080 by 1920 screen.
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960, 1e-2f);
    EXPECT_EQ(Camera::main(), cam);
}

INSTANTIATE_TEST_SUITE_P(Projections, Cameras,
                         ::testing::Values(CameraCase{"perspective", false, {0, 0, 0}, {0, 0, 0}},
                                           CameraCase{"perspective turned", false, {5, 3, -2}, {20, 135, 10}},
                                           CameraCase{"orthographic", true, {0, 10, 0}, {90, 0, 0}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "perspective turned" becomes "perspective_turned".
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(CameraMain, IsTheEnabledCameraTaggedMainCamera) {
    qbtest::HeadlessWorld world;
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera is created first, so a lookup that simply took the first camera would
    // fail below.
    GameObject* other = world.CreateGameObject("Other");
    other->AddComponent<Camera>();
    GameObject* main = world.CreateGameObject("Main");
    main->set_tag("MainCamera");
    auto* cam = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // The object stays active and tagged. Disabling the component alone must empty the lookup,
    // with no fallback to the untagged camera.
    cam->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
