// Handing out and recycling pooled copies of a template, as a ratio to making each copy from the
// template (engine::Instantiate, the direct copy) and destroying it, measured in the same run.
//   speedup   baseline time / pooled time (higher is better; the pool is meant to be at least 10x)
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "services/game_obj_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A reward model as the mini-games pool them: a root with a few parts.
engine::GameObject* MakeTemplate(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject("Cards_VIP");
    for (const char* part : {"Model", "Shine", "Label"}) {
        engine::GameObject* child = world.CreateGameObject(part, root->transform());
        child->transform()->set_localPosition({0, 0.5f, 0});
    }
    world.CreateGameObject("Glow", root->transform()->Find("Shine"));
    root->SetActive(false);
    return root;
}

void BM_PooledHandOutAndRecycle(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    engine::World world;
    engine::GameObject* model = MakeTemplate(world);
    auto* pool = world.CreateGameObject("Entry")->AddComponent<Scripts::GameObjPool>();
    pool->Init();
    pool->CacheTemplate("Cards_VIP", model);
    std::vector<engine::GameObject*> out(batch);
    for (auto& o : out) o = pool->GetPooledObject("Cards_VIP");  // warm: the copies exist
    for (auto* o : out) pool->RecyclePooledObject(o);

    double pooled = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto& o : out) o = pool->GetPooledObject("Cards_VIP");
        for (auto* o : out) pool->RecyclePooledObject(o);
        const double ours = Seconds(t0, Clock::now());
        state.SetIterationTime(ours);
        pooled += ours;

        t0 = Clock::now();
        for (auto& o : out) o = engine::Instantiate(model, nullptr);
        for (auto* o : out) world.DestroyImmediate(o);
        baseline += Seconds(t0, Clock::now());
    }
    if (pool->IdleCount("Cards_VIP") != static_cast<size_t>(batch)) state.SkipWithError("copies were lost");
    state.counters["speedup"] = baseline / pooled;
    state.SetItemsProcessed(state.iterations() * batch);
}

BENCHMARK(BM_PooledHandOutAndRecycle)->Arg(16)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
