// Call of a method with two handlers, against calling the same two handlers as std::functions.
// "Built" variants make the argument list for each call, as callers do; "Prebuilt" ones reuse one list
// and show the bare overhead of the method machinery.
#include <benchmark/benchmark.h>

#include <functional>

#include "ecs/entity_component.h"
#include "engine/world.h"

using namespace GameMain::ECS;

namespace {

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
    std::function<Value(const ValueList&)> first = First, second = Second;
    Fixture() {
        for (int i = 0; i < 32; ++i) hero->DeclareMethod("Event_" + std::to_string(i), MakeHandler(First));
        hero->DeclareMethod(id, MakeHandler(First));
        hero->AttachMethod(id, MakeHandler(Second));
    }
};

void BM_Call_Built(benchmark::State& state) {
    Fixture f;
    int32_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.hero->Call(f.id, {Value(++n), Value("openbox")}));
}
BENCHMARK(BM_Call_Built);

void BM_TwoFunctions_Built(benchmark::State& state) {
    Fixture f;
    int32_t n = 0;
    for (auto _ : state) {
        ValueList args{Value(++n), Value("openbox")};
        Value r = f.first(args);
        r = f.second(args);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TwoFunctions_Built);

void BM_Call_Prebuilt(benchmark::State& state) {
    Fixture f;
    ValueList args{Value(1), Value("openbox")};
    for (auto _ : state) benchmark::DoNotOptimize(f.hero->Call(f.id, args));
}
BENCHMARK(BM_Call_Prebuilt);

void BM_TwoFunctions_Prebuilt(benchmark::State& state) {
    Fixture f;
    ValueList args{Value(1), Value("openbox")};
    for (auto _ : state) {
        Value r = f.first(args);
        r = f.second(args);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TwoFunctions_Prebuilt);

}  // namespace
