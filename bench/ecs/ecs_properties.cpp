// SP and GP of an entity component's property by id, against the same writes and reads in a plain
// std::unordered_map<std::string, Value>, side by side in one run: each iteration times one pass over
// the ids each way. Both sides walk the same ids in the same order. The counters give both times per
// property and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "ecs/entity_component.h"
#include "engine/world.h"

using namespace GameMain::ECS;

namespace {

using Clock = std::chrono::steady_clock;

class Hero : public EntityComponent {
    ENGINE_COMPONENT("Bench.Hero")
};

constexpr int kProperties = 64;

std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (int i = 0; i < kProperties; ++i) ids.push_back("Property_" + std::to_string(i));
    return ids;
}

struct Fixture {
    engine::World world;
    Hero* hero = world.CreateGameObject("Hero")->AddComponent<Hero>();
    std::vector<std::string> ids = Ids();
    std::unordered_map<std::string, Value> plain;
    Fixture() {
        for (int i = 0; i < kProperties; ++i) {
            hero->AP(ids[i], int32_t{i});
            plain.emplace(ids[i], int32_t{i});
        }
    }
};

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// ours() and baseline() each make one pass over the ids.
template <class Ours, class Baseline>
void Compare(benchmark::State& state, Ours&& ours, Baseline&& baseline) {
    double oursTotal = 0, baselineTotal = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        ours();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        oursTotal += t;
        start = Clock::now();
        baseline();
        baselineTotal += Seconds(start);
    }
    const double properties = static_cast<double>(state.iterations()) * kProperties;
    state.counters["ours_ns"] = oursTotal * 1e9 / properties;
    state.counters["baseline_ns"] = baselineTotal * 1e9 / properties;
    state.counters["ratio"] = oursTotal / baselineTotal;
    state.SetItemsProcessed(state.iterations() * kProperties);
}

void BM_SP(benchmark::State& state) {
    Fixture f;
    int32_t n = 0;
    Compare(
        state,
        [&] {
            for (const std::string& id : f.ids) benchmark::DoNotOptimize(f.hero->SP(id, Value(++n)));
        },
        [&] {
            for (const std::string& id : f.ids) {
                auto it = f.plain.find(id);
                it->second = Value(++n);
                benchmark::DoNotOptimize(it);
            }
        });
}
BENCHMARK(BM_SP)->UseManualTime();

void BM_GP(benchmark::State& state) {
    Fixture f;
    Compare(
        state,
        [&] {
            for (const std::string& id : f.ids) benchmark::DoNotOptimize(&f.hero->GP(id)->GetValue());
        },
        [&] {
            for (const std::string& id : f.ids) benchmark::DoNotOptimize(&f.plain.find(id)->second);
        });
}
BENCHMARK(BM_GP)->UseManualTime();

}  // namespace
