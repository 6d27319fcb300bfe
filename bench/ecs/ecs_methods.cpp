// Call of a method with two handlers, against calling the same two handlers as std::functions, side
// by side in one run. Each iteration times a chunk of calls of each in turn; the counters give both
// times per call and their ratio (target: at most 1.5x with the argument list reused).
//   Call_Prebuilt        by the id's text, one argument list reused (the scripts' form)
//   Call_PrebuiltTextId  by a TextId, which carries the id's hash (the form for native callers)
//   Call_Built           by the text, the argument list made for each call, as most callers do
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "ecs/entity_component.h"
#include "engine/world.h"

using namespace GameMain::ECS;

namespace {

using Clock = std::chrono::steady_clock;

class Hero : public EntityComponent {
    ENGINE_COMPONENT("Bench.Hero")
};

int64_t gSum = 0;
Value First(const ValueList& a) {
    gSum += a[0].AsInt32();
    return Value();
}
Value Second(const ValueList& a) {
    gSum += a[1].AsString().size();
    return a[0];
}

struct Fixture {
    engine::World world;
    Hero* hero = world.CreateGameObject("Hero")->AddComponent<Hero>();
    std::string id = "Event_OnRoleAniOpenbox";
    TextId textId{id};
    std::function<Value(const ValueList&)> first = First, second = Second;
    Fixture() {
        for (int i = 0; i < 32; ++i) hero->DeclareMethod("Event_" + std::to_string(i), MakeHandler(First));
        hero->DeclareMethod(id, MakeHandler(First));
        hero->AttachMethod(id, MakeHandler(Second));
    }
};

constexpr int kCallsPerChunk = 1000;

template <class Fn>
double TimeChunk(Fn&& fn) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kCallsPerChunk; ++i) fn(i);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ours(i) and baseline(i) each make one call; reported per call.
template <class Ours, class Baseline>
void Compare(benchmark::State& state, Ours&& ours, Baseline&& baseline) {
    double oursTotal = 0, baselineTotal = 0;
    for (auto _ : state) {
        double t = TimeChunk(ours);
        state.SetIterationTime(t);
        oursTotal += t;
        baselineTotal += TimeChunk(baseline);
    }
    const double calls = static_cast<double>(state.iterations()) * kCallsPerChunk;
    state.counters["ours_ns"] = oursTotal * 1e9 / calls;
    state.counters["baseline_ns"] = baselineTotal * 1e9 / calls;
    state.counters["ratio"] = oursTotal / baselineTotal;
    state.SetItemsProcessed(state.iterations() * kCallsPerChunk);
}

void BM_Call_Prebuilt(benchmark::State& state) {
    Fixture f;
    ValueList args{Value(1), Value("openbox")};
    Compare(
        state, [&](int) { benchmark::DoNotOptimize(f.hero->Call(f.id, args)); },
        [&](int) {
            Value r = f.first(args);
            r = f.second(args);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_Call_Prebuilt)->UseManualTime();

void BM_Call_PrebuiltTextId(benchmark::State& state) {
    Fixture f;
    ValueList args{Value(1), Value("openbox")};
    Compare(
        state, [&](int) { benchmark::DoNotOptimize(f.hero->Call(f.textId, args)); },
        [&](int) {
            Value r = f.first(args);
            r = f.second(args);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_Call_PrebuiltTextId)->UseManualTime();

void BM_Call_Built(benchmark::State& state) {
    Fixture f;
    Compare(
        state,
        [&](int i) {
            benchmark::DoNotOptimize(f.hero->Call(f.id, {Value(i), Value("openbox")}));
        },
        [&](int i) {
            ValueList args{Value(i), Value("openbox")};
            Value r = f.first(args);
            r = f.second(args);
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_Call_Built)->UseManualTime();

}  // namespace
