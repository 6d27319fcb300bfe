// Handing out and recycling pooled copies of a template, as a ratio to making each copy from the
// template (engine::Instantiate, the direct copy) and destroying it, measured in the same run.
//   speedup       baseline time / pooled time (higher is better; the pool is meant to be at least 10x)
//   pooled_ns     one hand-out and recycle
//   baseline_ns   one copy and destroy
// BM_PooledHandOutAndRecycle keeps the copies under the pool's root; BM_PooledPlacedInTheScene puts
// each one under a turned, scaled scene object as a stage does (the copy under that object against
// the pooled one moved there, and back under the pool's root keeping its world placement on recycle).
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

// The place in a stage a reward goes to: a slot under a moved and turned stage object.
engine::Transform* MakeSlot(engine::World& world) {
    engine::GameObject* stage = world.CreateGameObject("Stage");
    stage->transform()->set_localPosition({1, 2, 3});
    stage->transform()->set_localEulerAngles({0, 30, 0});
    engine::GameObject* slot = world.CreateGameObject("Slot", stage->transform());
    slot->transform()->set_localScale({2, 2, 2});
    return slot->transform();
}

void Run(benchmark::State& state, bool placed) {
    const int batch = static_cast<int>(state.range(0));
    engine::World world;
    engine::GameObject* model = MakeTemplate(world);
    engine::Transform* slot = placed ? MakeSlot(world) : nullptr;
    auto* pool = world.CreateGameObject("Entry")->AddComponent<Scripts::GameObjPool>();
    pool->Init();
    pool->CacheTemplate("Cards_VIP", model);
    std::vector<engine::GameObject*> out(batch);
    for (auto& o : out) o = pool->GetPooledObject("Cards_VIP");  // warm: the copies exist
    for (auto* o : out) pool->RecyclePooledObject(o);

    double pooled = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto& o : out) {
            o = pool->GetPooledObject("Cards_VIP");
            if (slot) o->transform()->SetParent(slot, false);
        }
        for (auto* o : out) pool->RecyclePooledObject(o);
        const double ours = Seconds(t0, Clock::now());
        state.SetIterationTime(ours);
        pooled += ours;

        t0 = Clock::now();
        for (auto& o : out) o = engine::Instantiate(model, slot);
        for (auto* o : out) world.DestroyImmediate(o);
        baseline += Seconds(t0, Clock::now());
    }
    if (pool->IdleCount("Cards_VIP") != static_cast<size_t>(batch)) state.SkipWithError("copies were lost");
    const double objects = static_cast<double>(state.iterations()) * batch;
    state.counters["speedup"] = baseline / pooled;
    state.counters["pooled_ns"] = pooled * 1e9 / objects;
    state.counters["baseline_ns"] = baseline * 1e9 / objects;
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_PooledHandOutAndRecycle(benchmark::State& state) { Run(state, false); }
void BM_PooledPlacedInTheScene(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PooledHandOutAndRecycle)->Arg(16)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PooledPlacedInTheScene)->Arg(16)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
