// What tracing costs a full game frame: a world of the size the game runs — a few hundred objects with
// per-frame logic, physics bodies falling onto a floor, routines — stepped with tracing off and on.
// The baseline is the same frame with tracing off; the cost of one span while off is measured apart,
// since it is too small to see against a frame (counters: spans a frame, and their share of it).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/trace.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

// Per-frame logic of a game object: a little arithmetic and a look at its transform.
class Mover : public engine::Component {
    ENGINE_COMPONENT("Bench.Mover")
public:
    void Update() override {
        engine::Transform* t = transform();
        phase_ += 0.01f;
        t->set_localPosition({std::sin(phase_) * 2, t->localPosition().y, std::cos(phase_) * 2});
    }
    void LateUpdate() override { t_ = transform()->position().x; }

private:
    float phase_ = 0, t_ = 0;
};

engine::Routine Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::NextFrame{};
    }
}

class Looper : public engine::Component {
    ENGINE_COMPONENT("Bench.Looper")
public:
    void Start() override { StartCoroutine(Ticker(&ticks_)); }

private:
    int ticks_ = 0;
};

constexpr int kMovers = 400, kBodies = 40;

void BuildGame(engine::World& w) {
    for (int i = 0; i < kMovers; ++i) w.CreateGameObject("mover")->AddComponent<Mover>();
    for (int i = 0; i < 20; ++i) w.CreateGameObject("looper")->AddComponent<Looper>();
    engine::GameObject* floor = w.CreateGameObject("floor");
    floor->AddComponent<engine::BoxCollider>()->set_size({100, 1, 100});
    for (int i = 0; i < kBodies; ++i) {
        engine::GameObject* box = w.CreateGameObject("box");
        box->transform()->set_position({(i % 8) * 1.5f, 2.0f + i * 0.5f, (i / 8) * 1.5f});
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < 10; ++i) w.Step();
}

void GameFrames(benchmark::State& state, bool tracing) {
    engine::World world;
    BuildGame(world);
    if (tracing) engine::Trace::Start();
    const size_t before = engine::Trace::eventCount();
    for (auto _ : state) world.Step();
    if (tracing) {
        state.counters["spansPerFrame"] =
            static_cast<double>(engine::Trace::eventCount() - before) / state.iterations();
        engine::Trace::Stop("/dev/null");
    }
}

void BM_GameFrameTracingOff(benchmark::State& state) {
    GameFrames(state, false);
}
void BM_GameFrameTracingOn(benchmark::State& state) {
    GameFrames(state, true);
}
BENCHMARK(BM_GameFrameTracingOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameTracingOn)->Unit(benchmark::kMicrosecond);

// One span while tracing is off, against the same loop without it.
void BM_SpanWhileOff(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        engine::TraceSpan span("Update");
        benchmark::DoNotOptimize(++n);
    }
}
void BM_LoopWithoutSpan(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(++n);
}
BENCHMARK(BM_SpanWhileOff);
BENCHMARK(BM_LoopWithoutSpan);

}  // namespace
