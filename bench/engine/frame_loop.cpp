// One component update in the frame loop, against a plain loop of virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

class Counter : public engine::Component {
    ENGINE_COMPONENT("Bench.Counter")
public:
    Counter() { SetCallbacks(engine::kCallUpdate); }
    void Update() override { ++ticks; }
    long long ticks = 0;
};

constexpr int kObjects = 10000;

void BM_FrameLoopUpdate(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kObjects; ++i) world.CreateGameObject("c")->AddComponent<Counter>();
    world.Step();  // starts them
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameLoopUpdate);

void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Component*> components;
    for (int i = 0; i < kObjects; ++i) components.push_back(world.CreateGameObject("c")->AddComponent<Counter>());
    for (auto _ : state) {
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace
