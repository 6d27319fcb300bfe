// One component update in the frame loop, against a plain loop of virtual calls over the same objects,
// side by side in one run: each iteration times one frame and one pass of the plain loop. The counters
// give both times per component and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

using Clock = std::chrono::steady_clock;

class Counter : public engine::Component {
    ENGINE_COMPONENT("Bench.Counter")
public:
    Counter() { SetCallbacks(engine::kCallUpdate); }
    void Update() override { ++ticks; }
    long long ticks = 0;
};

constexpr int kObjects = 10000;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void BM_FrameLoopUpdate(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Component*> components;
    for (int i = 0; i < kObjects; ++i)
        components.push_back(world.CreateGameObject("c")->AddComponent<Counter>());
    world.Step();  // starts them
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        world.Step();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        ours += t;
        start = Clock::now();
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
        baseline += Seconds(start);
    }
    const double updates = static_cast<double>(state.iterations()) * kObjects;
    state.counters["ours_ns"] = ours * 1e9 / updates;
    state.counters["baseline_ns"] = baseline * 1e9 / updates;
    state.counters["ratio"] = ours / baseline;
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameLoopUpdate)->UseManualTime();

}  // namespace
