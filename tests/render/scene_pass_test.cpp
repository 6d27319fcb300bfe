// The 3D part of a frame, read back from the off-screen renderer: cameras in depth order with their clear
// flags and viewports, meshes in their colour under the light, culling masks, the primitives' faces,
// see-through colours, line renderers and skeletal attachments.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/light.h"
#include "engine/line_renderer.h"
#include "engine/mesh.h"
#include "engine/transform.h"
#include "render_fixture.h"
#include "skeletal/atlas.h"
#include "skeletal/skeleton_animation.h"
#include "skeletal/skeleton_data.h"
#include "support/test_world.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;
using rendertest::AtScreen;
using rendertest::Near;

constexpr int kSize = 64;

engine::WorldSettings Screen(int w = kSize, int h = kSize) {
    engine::WorldSettings s;
    s.screenWidth = w;
    s.screenHeight = h;
    return s;
}

engine::Camera* AddCamera(engine::World& world, const char* name, float depth, engine::CameraClearFlags flags,
                          Color background, engine::Rect rect = {0, 0, 1, 1}) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->transform()->set_position({0, 0, -5});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->depth = depth;
    camera->clearFlags = flags;
    camera->backgroundColor = background;
    camera->rect = rect;
    return camera;
}

engine::MeshRenderer* AddShape(engine::World& world, const char* primitive, Color color,
                               Vector3 position = {}, Vector3 scale = {1, 1, 1}) {
    engine::GameObject* go = world.CreateGameObject(primitive);
    go->transform()->set_position(position);
    go->transform()->set_localScale(scale);
    go->AddComponent<engine::MeshFilter>()->set_mesh(engine::Mesh::Primitive(primitive));
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->color = color;
    return renderer;
}

// What faces towards a camera looking along +z show under the default light (from behind the viewer).
bool Greenish(Color32 c) {
    return c.g > 150 && c.r < 60 && c.b < 60;
}
// (The ambient part is a little blue.)
bool Greyish(Color32 c) {
    return c.r > 80 && c.r < 150 && std::abs(c.r - c.g) < 4 && std::abs(c.r - c.b) < 10;
}

TEST(ScenePass, CamerasDrawInDepthOrderWithTheirClearFlagsAndViewports) {
    qbtest::HeadlessWorld world(Screen());
    // Made out of order: the depths decide. The right half's camera clears blue over the red one; the
    // bottom half's camera clears only the depth and draws a green quad over both; a camera that clears
    // nothing draws a grey cube over all of that; a disabled camera would have cleared everything white.
    AddCamera(world, "right", 1, engine::CameraClearFlags::SolidColor, Color::blue(), {0.5f, 0, 0.5f, 1})
        ->cullingMask = 1;
    AddCamera(world, "full", 0, engine::CameraClearFlags::Skybox, Color::red())->cullingMask = 1;
    engine::Camera* bottom =
        AddCamera(world, "bottom", 2, engine::CameraClearFlags::Depth, Color::white(), {0, 0, 1, 0.5f});
    bottom->cullingMask = 1 << 3;
    engine::Camera* last = AddCamera(world, "last", 3, engine::CameraClearFlags::Nothing, Color::white());
    last->cullingMask = 1 << 4;
    AddCamera(world, "off", 9, engine::CameraClearFlags::SolidColor, Color::white())->set_enabled(false);
    AddShape(world, "Quad", Color::green(), {0, 0, 0}, {20, 20, 1})->gameObject()->set_layer(3);
    AddShape(world, "Cube", Color(0.5f, 0.5f, 0.5f), {0, 0, 0}, {0.5f, 0.5f, 0.5f})
        ->gameObject()
        ->set_layer(4);

    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(AtScreen(*picture, 8, 56), Color32(255, 0, 0)));   // top left: the full camera
    EXPECT_TRUE(Near(AtScreen(*picture, 56, 56), Color32(0, 0, 255)));  // top right: the right camera
    EXPECT_TRUE(Greenish(AtScreen(*picture, 8, 8)));                    // bottom: over both
    EXPECT_TRUE(Greenish(AtScreen(*picture, 56, 8)));
    EXPECT_TRUE(Greyish(AtScreen(*picture, 32, 32)));  // the last camera's cube
}

TEST(ScenePass, MeshesShowTheirColourLitByTheDirectionalLight) {
    qbtest::HeadlessWorld world(Screen());
    engine::Camera* camera =
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
    camera->cullingMask = ~(1 << 8);
    // A cube whose front face (towards the camera) is what the middle pixel shows.
    engine::MeshRenderer* cube = AddShape(world, "Cube", Color::white());
    engine::GameObject* sun = world.CreateGameObject("sun");
    sun->AddComponent<engine::Light>();

    auto brightness = [&](Vector3 lightForward) {
        sun->transform()->set_forward(lightForward);
        auto picture = rendertest::Draw(world);
        return picture ? AtScreen(*picture, 32, 32).r : -1;
    };
    const int facing = brightness({0, 0, 1});   // shining along +z onto the face looking at -z
    const int behind = brightness({0, 0, -1});  // from behind the cube: the front face gets ambient only
    EXPECT_GT(facing, 240);
    EXPECT_GT(behind, 60);
    EXPECT_LT(behind, 160);

    // The colour is the renderer's (seen in the ambient part only, which treats red and green alike); a
    // culled layer shows nothing.
    cube->color = Color(1, 0.5f, 0);
    auto coloured = rendertest::Draw(world);
    ASSERT_TRUE(coloured);
    const Color32 c = AtScreen(*coloured, 32, 32);
    EXPECT_NEAR(c.r, behind, 2);
    EXPECT_NEAR(c.g, c.r / 2, 2);
    EXPECT_EQ(c.b, 0);
    cube->gameObject()->set_layer(8);
    auto culled = rendertest::Draw(world);
    ASSERT_TRUE(culled);
    EXPECT_TRUE(Near(AtScreen(*culled, 32, 32), Color32(0, 0, 0), 2));
}

TEST(ScenePass, EveryPrimitiveFacesOutwards) {
    // Culling removes back faces: a shape wound the wrong way would show the inside of its far side, which
    // faces away from the default light (from behind the viewer) and gets the ambient part only.
    for (const char* type : {"Cube", "Capsule", "Quad"}) {
        SCOPED_TRACE(type);
        qbtest::HeadlessWorld world(Screen());
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
        AddShape(world, type, Color::white(), {0, 0, 0}, {0.7f, 0.7f, 0.7f});
        auto picture = rendertest::Draw(world);
        ASSERT_TRUE(picture);
        EXPECT_GT(AtScreen(*picture, 32, 32).r, 200);
    }
    // The plane lies flat and faces up: seen from above.
    qbtest::HeadlessWorld world(Screen());
    AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black())
        ->transform()
        ->SetPositionAndRotation({0, 5, 0}, engine::Quaternion::Euler({90, 0, 0}));
    AddShape(world, "Plane", Color::white(), {0, 0, 0}, {10, 1, 10});
    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_GT(AtScreen(*picture, 32, 32).r, 200);
}

TEST(ScenePass, SeeThroughColoursBlendOverWhatLiesBehind) {
    qbtest::HeadlessWorld world(Screen());
    AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
    engine::MeshRenderer* quad = AddShape(world, "Quad", Color::white(), {0, 0, 0}, {5, 5, 1});
    auto opaque = rendertest::Draw(world);
    ASSERT_TRUE(opaque);
    quad->color = Color(1, 1, 1, 0.5f);
    auto half = rendertest::Draw(world);
    ASSERT_TRUE(half);
    EXPECT_NEAR(AtScreen(*half, 32, 32).r, AtScreen(*opaque, 32, 32).r / 2.0, 2);
}

TEST(ScenePass, LineRenderersAreStripsOfTheirWidthAndColour) {
    qbtest::HeadlessWorld world(Screen());
    engine::Camera* camera =
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
    camera->orthographic = true;
    camera->orthographicSize = 1;  // 32 pixels per unit
    auto* line = world.CreateGameObject("line")->AddComponent<engine::LineRenderer>();
    line->set_positionCount(2);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    line->startWidth = line->endWidth = 0.25f;  // 8 pixels
    line->startColor = line->endColor = Color::yellow();
    // In the object's own space, moved up by its transform.
    auto* local = world.CreateGameObject("local")->AddComponent<engine::LineRenderer>();
    local->transform()->set_position({0, 0.5f, 0});
    local->useWorldSpace = false;
    local->set_positionCount(2);
    local->SetPosition(0, {0, -2, 0});
    local->SetPosition(1, {0, 2, 0});
    local->startWidth = local->endWidth = 0.25f;
    local->startColor = local->endColor = Color::green();

    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(AtScreen(*picture, 8, 32), Color32(255, 235, 4)));
    EXPECT_TRUE(Near(AtScreen(*picture, 8, 38), Color32(0, 0, 0)));  // beyond half the width
    EXPECT_TRUE(Near(AtScreen(*picture, 32, 60), Color32(0, 255, 0)));
    const engine::Rect yellow = rendertest::Bounds(*picture, [](Color32 c) {
        return Near(c, {255, 235, 4});
    });
    EXPECT_NEAR(yellow.height, 8, 1);
}

TEST(ScenePass, SkeletalAttachmentsAreCutFromTheirAtlasRegion) {
    // A 16x8 page: the left half red, the right half blue; the region "left" is the red half.
    auto page = std::make_shared<engine::Texture2D>(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) page->SetPixel(x, y, x < 8 ? Color32(255, 0, 0) : Color32(0, 0, 255));
    auto atlas = skeletal::ParseAtlas("page.png\nsize: 16,8\nleft\n  xy: 0, 0\n  size: 8, 8\n",
                                      skeletal::Material{"Skeleton/Straight Alpha", "page.png", page});
    ASSERT_TRUE(atlas);
    auto data = skeletal::ReadSkeletonJson(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "left"}],
        "skins": {"default": {"s": {"left": {"x": 0.5, "width": 1, "height": 1}}}}, "animations": {}})",
                                           atlas);
    ASSERT_TRUE(data);

    qbtest::HeadlessWorld world(Screen());
    engine::Camera* camera =
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
    camera->orthographic = true;
    camera->orthographicSize = 1;  // 32 pixels per unit
    auto* animation = world.CreateGameObject("hero")->AddComponent<skeletal::SkeletonAnimation>();
    animation->skeletonData = data;
    animation->Initialize();

    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    // One unit square, its centre half a unit right of the object: x 32..64, y 16..48 on the screen.
    // Filtering blends the last texel with its neighbour on the page, so the edges may be off a pixel.
    const engine::Rect red = rendertest::Bounds(*picture, [](Color32 c) { return Near(c, {255, 0, 0}, 60); });
    EXPECT_NEAR(red.x, 32, 1);
    EXPECT_NEAR(red.width, 32, 2);
    EXPECT_NEAR(red.y, 16, 1);
    EXPECT_NEAR(red.height, 32, 1);
    EXPECT_EQ(rendertest::CountNear(*picture, {0, 0, kSize, kSize}, {0, 0, 255}, 60), 0);
}

}  // namespace
