// Copying a live object with engine::Instantiate (made directly through the type registry), against
// the text form it replaced — the original described as a template, written out, read back and built —
// measured side by side in one run. Each iteration makes a batch of copies each way and destroys them.
//   speedup   text-form time / direct time (target: at least 5x)
//   PoolTemplate     the object pool benchmark's template: a root with a few parts, no components
//   WithComponents   the same with a collider, a rigid body and a camera whose fields are copied
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "support/text_copy.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The object pool benchmark's reward model.
engine::GameObject* MakeTemplate(engine::World& world, bool withComponents) {
    engine::GameObject* root = world.CreateGameObject("Cards_VIP");
    for (const char* part : {"Model", "Shine", "Label"}) {
        engine::GameObject* child = world.CreateGameObject(part, root->transform());
        child->transform()->set_localPosition({0, 0.5f, 0});
    }
    world.CreateGameObject("Glow", root->transform()->Find("Shine"));
    if (withComponents) {
        root->AddComponent<engine::BoxCollider>()->set_size({1, 2, 0.1f});
        root->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
        root->transform()->Find("Label")->gameObject()->AddComponent<engine::Camera>()->fieldOfView = 30;
    }
    root->SetActive(false);
    return root;
}

void CopyBatch(benchmark::State& state, bool withComponents) {
    constexpr int kBatch = 16;
    engine::RegisterEngineTypes();
    engine::World world;
    engine::GameObject* model = MakeTemplate(world, withComponents);
    std::vector<engine::GameObject*> out(kBatch);
    double direct = 0, text = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (auto& o : out) o = engine::Instantiate(model, nullptr);
        for (auto* o : out) world.DestroyImmediate(o);
        const double ours = Seconds(start);
        state.SetIterationTime(ours);
        direct += ours;

        start = Clock::now();
        for (auto& o : out) o = qbtest::CopyThroughText(model, nullptr);
        for (auto* o : out) world.DestroyImmediate(o);
        text += Seconds(start);
    }
    const double copies = static_cast<double>(state.iterations()) * kBatch;
    state.counters["direct_us"] = direct * 1e6 / copies;
    state.counters["text_us"] = text * 1e6 / copies;
    state.counters["speedup"] = text / direct;
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Copy_PoolTemplate(benchmark::State& state) {
    CopyBatch(state, false);
}
void BM_Copy_WithComponents(benchmark::State& state) {
    CopyBatch(state, true);
}
BENCHMARK(BM_Copy_PoolTemplate)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Copy_WithComponents)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
