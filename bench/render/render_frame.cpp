// One headless frame drawn by the software renderer (Mesa, off-screen) at the phone's two usual
// sizes, for a scene shaped like the overworld's: a lit road of boxes, capsule characters, a backdrop,
// lines, a skeletal animation, a UI panel of images, text and a bar, and the GUI's label.
// The baseline is the empty frame at the same size (clear, finish), measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/imgui.h"
#include "engine/light.h"
#include "engine/line_renderer.h"
#include "engine/mesh.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "render/offscreen_context.h"
#include "render/renderer.h"
#include "skeletal/atlas.h"
#include "skeletal/skeleton_animation.h"
#include "skeletal/skeleton_data.h"
#include "ui/stage.h"
#include "ui/ui_component.h"
#include "ui/ui_image.h"
#include "ui/ui_package.h"
#include "ui/ui_root.h"

namespace {

using engine::Color;
using engine::Vector3;

struct Gpu {
    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<render::Renderer> renderer;
};

Gpu& Shared() {
    static Gpu gpu = [] {
        Gpu g;
        std::string error;
        g.context = render::OffscreenContext::Create(error);
        if (g.context) g.renderer = render::Renderer::Create({}, error);
        return g;
    }();
    return gpu;
}

std::shared_ptr<engine::Texture2D> Checker(int size, engine::Color32 a, engine::Color32 b) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / 16 + y / 16) % 2) ? a : b);
    return t;
}

void Shape(engine::World& w, const char* primitive, Vector3 at, Vector3 scale, Color color) {
    engine::GameObject* go = w.CreateGameObject("shape");
    go->transform()->set_position(at);
    go->transform()->set_localScale(scale);
    go->AddComponent<engine::MeshFilter>()->set_mesh(engine::Mesh::Primitive(primitive));
    go->AddComponent<engine::MeshRenderer>()->color = color;
}

class FpsLabel : public engine::Component {
    ENGINE_COMPONENT("Bench.FpsLabel")
public:
    void OnGUI() override {
        engine::GuiStyle style;
        style.fontSize = 20;
        engine::gui::Label(engine::Rect(135, 100, 150, 20), "59.98 FPS", style);
    }
};

constexpr const char* kPanel =
    R"({"name": "Bench", "components": {"Hud": {"width": 750, "height": 1334, "children": [
    {"type": "graph", "name": "top", "width": 750, "height": 120, "color": "#20304080"},
    {"type": "image", "name": "i0", "x": 20, "y": 20, "width": 80, "height": 80},
    {"type": "image", "name": "i1", "x": 120, "y": 20, "width": 80, "height": 80},
    {"type": "image", "name": "i2", "x": 220, "y": 20, "width": 80, "height": 80},
    {"type": "image", "name": "i3", "x": 20, "y": 1150, "width": 160, "height": 160},
    {"type": "image", "name": "i4", "x": 570, "y": 1150, "width": 160, "height": 160},
    {"type": "text", "name": "coins", "x": 320, "y": 30, "width": 200, "height": 60, "fontSize": 40,
     "color": "#FFD700", "text": "12345"},
    {"type": "text", "name": "title", "x": 75, "y": 200, "width": 600, "height": 60, "fontSize": 36,
     "color": "#FFFFFF", "align": "center", "text": "翻译小游戏：选一张卡片"},
    {"type": "richtext", "name": "hint", "x": 75, "y": 1000, "width": 600, "height": 100, "fontSize": 28,
     "color": "#FFFFFF", "text": "点击[color=#FF4040]宝箱[/color]领取奖励，连续三天可得双倍"},
    {"type": "progress", "name": "bar", "x": 100, "y": 1100, "width": 550, "height": 30, "value": 64,
     "children": [{"type": "graph", "name": "back", "width": 550, "height": 30, "color": "#1D2540"},
                  {"type": "graph", "name": "bar", "width": 550, "height": 30, "color": "#F5B942"},
                  {"type": "text", "name": "title", "width": 550, "height": 30, "fontSize": 22,
                   "color": "#FFFFFF", "align": "center", "verticalAlign": "middle"}]}
]}}})";

// The 3D part of the scene described at the top.
void BuildWorld(engine::World& w) {
    engine::GameObject* cam = w.CreateGameObject("Main Camera");
    cam->transform()->SetPositionAndRotation({0, 4, -10}, engine::Quaternion::Euler({15, 0, 0}));
    cam->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
    w.CreateGameObject("sun")->AddComponent<engine::Light>()->transform()->set_eulerAngles({50, -30, 0});
    Shape(w, "Plane", {0, 0, 20}, {30, 1, 60}, Color(0.35f, 0.6f, 0.3f));
    for (int i = 0; i < 20; ++i)
        Shape(w, "Cube", {(i % 2 ? 2.5f : -2.5f), 0.5f, i * 2.0f}, {1, 1, 1}, Color(0.8f, 0.6f, 0.4f));
    for (int i = 0; i < 10; ++i)
        Shape(w, "Capsule", {-2.0f + i * 0.45f, 1, 2.0f + i}, {0.5f, 0.5f, 0.5f}, Color(0.3f, 0.5f, 0.9f));
    for (int i = 0; i < 4; ++i)
        Shape(w, "Capsule", {-3.0f + i * 2, 2, 6}, {0.8f, 0.8f, 0.8f}, Color(0.9f, 0.2f, 0.2f));
    Shape(w, "Quad", {0, 8, 40}, {80, 30, 1}, Color(0.55f, 0.75f, 0.95f));  // the backdrop
    for (int i = 0; i < 3; ++i) {
        auto* line = w.CreateGameObject("tracer")->AddComponent<engine::LineRenderer>();
        line->set_positionCount(2);
        line->SetPosition(0, {-4, 1.5f, 0});
        line->SetPosition(1, {4, 1.5f + i, 20});
        line->startWidth = 0.02f;
        line->endWidth = 0.05f;
    }
    auto atlas = skeletal::ParseAtlas("role.png\nsize: 256,256\nbody\n  xy: 0, 0\n  size: 128, 128\n",
                                      skeletal::Material{"Skeleton/Straight Alpha", "role.png",
                                                         Checker(256, {255, 255, 255}, {200, 120, 80})});
    std::string skin, slots, bones = R"({"name": "root"})";
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        bones += R"(, {"name": "b)" + n + R"(", "parent": "root", "x": )" + std::to_string(i * 12) + "}";
        slots += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + n +
                 R"(", "attachment": "body"})";
        skin += std::string(i ? ", " : "") + R"("s)" + n + R"(": {"body": {"width": 40, "height": 40}})";
    }
    auto data =
        skeletal::ReadSkeletonJson(R"({"bones": [)" + bones + R"(], "slots": [)" + slots +
                                       R"(], "skins": {"default": {)" + skin + R"(}}, "animations": {}})",
                                   atlas);
    engine::GameObject* role = w.CreateGameObject("role");
    role->transform()->set_position({0, 1, 3});
    role->transform()->set_localScale({0.02f, 0.02f, 0.02f});
    auto* animation = role->AddComponent<skeletal::SkeletonAnimation>();
    animation->skeletonData = data;
    animation->Initialize();
}

// Its UI and GUI.
void BuildUi(engine::World& w) {
    ui::Stage::inst().root().SetContentScaleFactor(750, 1334);
    ui::UiPackage::AddPackage(std::string_view(kPanel));
    auto hud = ui::As<ui::UiComponent>(ui::UiPackage::CreateObject("Bench", "Hud"));
    auto icon = std::make_shared<ui::UiTexture>(Checker(128, {255, 200, 0}, {255, 120, 0}));
    for (const char* name : {"i0", "i1", "i2", "i3", "i4"})
        ui::As<ui::UiImage>(hud->GetChild(name))->set_texture(icon);
    hud->MakeFullScreen();
    ui::Stage::inst().root().AddChild(hud);
    w.CreateGameObject("gui")->AddComponent<FpsLabel>();
}

enum Parts { k3D = 1, kUi = 2, kAll = 3 };

void BuildScene(engine::World& w, int parts) {
    if (parts & k3D) BuildWorld(w);
    if (parts & kUi) BuildUi(w);
    w.Step();
    w.Step();
}

engine::WorldSettings Size(int width, int height) {
    engine::WorldSettings s;
    s.screenWidth = width;
    s.screenHeight = height;
    return s;
}

// The frame as a window run draws it: every pass, then the wait for the software rasteriser (its
// threads do most of the work, so the time is wall-clock time). With a picture: the read-back too.
void Frames(benchmark::State& state, int parts, bool picture) {
    Gpu& gpu = Shared();
    if (!gpu.renderer) return state.SkipWithError("no off-screen context");
    engine::World world(Size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    if (parts) BuildScene(world, parts);
    gpu.renderer->DrawFrame(world);
    for (auto _ : state) {
        gpu.renderer->DrawFrame(world);
        if (picture)
            benchmark::DoNotOptimize(gpu.renderer->ReadPixels());
        else
            gpu.renderer->Finish();
    }
    state.counters["drawCalls"] = gpu.renderer->stats().drawCalls;
}

void BM_OverworldFrame(benchmark::State& state) {
    Frames(state, kAll, false);
}
void BM_OverworldFrameWithPicture(benchmark::State& state) {
    Frames(state, kAll, true);
}
// Its parts alone: where the time goes.
void BM_Overworld3DOnly(benchmark::State& state) {
    Frames(state, k3D, false);
}
void BM_OverworldUiOnly(benchmark::State& state) {
    Frames(state, kUi, false);
}
// Baseline: an empty world's frame at the same size (the clear and the wait).
void BM_EmptyFrame(benchmark::State& state) {
    Frames(state, 0, false);
}
BENCHMARK(BM_OverworldFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OverworldFrameWithPicture)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Overworld3DOnly)->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverworldUiOnly)->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
