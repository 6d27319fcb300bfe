// The 3D part of a frame, read back from the off-screen renderer: cameras in depth order with their clear
// flags and viewports, meshes with their materials and the light, culling masks, textures, see-through
// colours, line renderers and skeletal attachments.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/renderers.h"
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

engine::MeshRenderer* AddShape(engine::World& world, engine::PrimitiveType type, const char* shader,
                               Color color, Vector3 position = {}, Vector3 scale = {1, 1, 1}) {
    engine::GameObject* go = world.CreateGameObject(engine::PrimitiveTypeName(type));
    go->transform()->set_position(position);
    go->transform()->set_localScale(scale);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Primitive(type);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->set_shader(shader);
    renderer->set_color(color);
    return renderer;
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
    AddShape(world, engine::PrimitiveType::Quad, "Unlit/Color", Color::green(), {0, 0, 0}, {20, 20, 1})
        ->gameObject()
        ->set_layer(3);
    AddShape(world, engine::PrimitiveType::Cube, "Unlit/Color", Color(0.5f, 0.5f, 0.5f), {0, 0, 0},
             {0.5f, 0.5f, 0.5f})
        ->gameObject()
        ->set_layer(4);

    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(AtScreen(*picture, 8, 56), Color32(255, 0, 0)));   // top left: the full camera
    EXPECT_TRUE(Near(AtScreen(*picture, 56, 56), Color32(0, 0, 255)));  // top right: the right camera
    EXPECT_TRUE(Near(AtScreen(*picture, 8, 8), Color32(0, 255, 0)));    // bottom: over both
    EXPECT_TRUE(Near(AtScreen(*picture, 56, 8), Color32(0, 255, 0)));
    EXPECT_TRUE(Near(AtScreen(*picture, 32, 32), Color32(128, 128, 128)));  // the last camera's cube
}

TEST(ScenePass, MeshesShowTheirMaterialLitByTheDirectionalLight) {
    qbtest::HeadlessWorld world(Screen());
    engine::Camera* camera =
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
    camera->cullingMask = ~(1 << 8);
    // A cube whose front face (towards the camera) is what the middle pixel shows.
    engine::MeshRenderer* cube = AddShape(world, engine::PrimitiveType::Cube, "Standard", Color::white());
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

    // Unlit shaders show the colour as it is; a culled layer shows nothing.
    cube->set_shader("Unlit/Color");
    cube->set_color(Color(1, 0.5f, 0));
    auto unlit = rendertest::Draw(world);
    ASSERT_TRUE(unlit);
    EXPECT_TRUE(Near(AtScreen(*unlit, 32, 32), Color32(255, 128, 0), 2));
    cube->gameObject()->set_layer(8);
    auto culled = rendertest::Draw(world);
    ASSERT_TRUE(culled);
    EXPECT_TRUE(Near(AtScreen(*culled, 32, 32), Color32(0, 0, 0), 2));
}

TEST(ScenePass, EveryPrimitiveFacesOutwards) {
    // Culling removes back faces: a shape wound the wrong way would show the inside of its far side, which
    // faces away from the default light (from behind the viewer) and gets the ambient part only.
    for (auto type :
         {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule,
          engine::PrimitiveType::Cylinder, engine::PrimitiveType::Quad}) {
        SCOPED_TRACE(engine::PrimitiveTypeName(type));
        qbtest::HeadlessWorld world(Screen());
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
        AddShape(world, type, "Standard", Color::white(), {0, 0, 0}, {0.7f, 0.7f, 0.7f});
        auto picture = rendertest::Draw(world);
        ASSERT_TRUE(picture);
        EXPECT_GT(AtScreen(*picture, 32, 32).r, 200);
    }
    // The plane lies flat and faces up: seen from above.
    qbtest::HeadlessWorld world(Screen());
    AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black())
        ->transform()
        ->SetPositionAndRotation({0, 5, 0}, engine::Quaternion::Euler({90, 0, 0}));
    AddShape(world, engine::PrimitiveType::Plane, "Standard", Color::white());
    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_GT(AtScreen(*picture, 32, 32).r, 200);
}

TEST(ScenePass, TexturesKeepTheirTopAtTheTopAndSeeThroughColoursBlend) {
    qbtest::HeadlessWorld world(Screen());
    engine::Camera* camera =
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
    camera->orthographic = true;
    camera->orthographicSize = 0.5f;
    // Picture rows start at the top: red, green over blue, white.
    auto checker = std::make_shared<engine::Texture2D>(2, 2);
    checker->SetPixel(0, 0, {255, 0, 0});
    checker->SetPixel(1, 0, {0, 255, 0});
    checker->SetPixel(0, 1, {0, 0, 255});
    checker->SetPixel(1, 1, {255, 255, 255});
    engine::MeshRenderer* quad =
        AddShape(world, engine::PrimitiveType::Quad, "Unlit/Texture", Color::white());
    quad->sharedMaterial->set_mainTexture(checker);
    auto picture = rendertest::Draw(world);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(AtScreen(*picture, 4, 60), Color32(255, 0, 0)));
    EXPECT_TRUE(Near(AtScreen(*picture, 60, 60), Color32(0, 255, 0)));
    EXPECT_TRUE(Near(AtScreen(*picture, 4, 4), Color32(0, 0, 255)));
    EXPECT_TRUE(Near(AtScreen(*picture, 60, 4), Color32(255, 255, 255)));

    // A change of the pixels shows in the next frame.
    checker->SetPixel(0, 0, {255, 255, 0});
    auto changed = rendertest::Draw(world);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(Near(AtScreen(*changed, 4, 60), Color32(255, 255, 0)));

    // Half see-through white over the black background.
    quad->sharedMaterial->set_mainTexture(nullptr);
    quad->set_color(Color(1, 1, 1, 0.5f));
    auto blended = rendertest::Draw(world);
    ASSERT_TRUE(blended);
    EXPECT_TRUE(Near(AtScreen(*blended, 32, 32), Color32(128, 128, 128), 3));
}

TEST(ScenePass, LineRenderersAreStripsOfTheirWidthAndColour) {
    qbtest::HeadlessWorld world(Screen());
    engine::Camera* camera =
        AddCamera(world, "camera", 0, engine::CameraClearFlags::SolidColor, Color::black());
    camera->orthographic = true;
    camera->orthographicSize = 1;  // 32 pixels per unit
    auto* line = world.CreateGameObject("line")->AddComponent<engine::LineRenderer>();
    line->positions = {{-2, 0, 0}, {2, 0, 0}};
    line->startWidth = line->endWidth = 0.25f;  // 8 pixels
    line->startColor = line->endColor = Color::yellow();
    // In the object's own space, moved up by its transform.
    auto* local = world.CreateGameObject("local")->AddComponent<engine::LineRenderer>();
    local->transform()->set_position({0, 0.5f, 0});
    local->useWorldSpace = false;
    local->positions = {{0, -2, 0}, {0, 2, 0}};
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
