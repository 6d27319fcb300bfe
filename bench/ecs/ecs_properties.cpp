// SP and GP of an entity component's property by id, against the same writes and reads in a plain
// std::unordered_map<std::string, Value>. Both sides walk the same ids in the same order.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "ecs/entity_component.h"
#include "engine/world.h"

using namespace GameMain::ECS;

namespace {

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

void BM_SP_EntityComponent(benchmark::State& state) {
    Fixture f;
    int32_t n = 0;
    for (auto _ : state) {
        for (const std::string& id : f.ids) benchmark::DoNotOptimize(f.hero->SP(id, Value(++n)));
    }
    state.SetItemsProcessed(state.iterations() * kProperties);
}
BENCHMARK(BM_SP_EntityComponent);

void BM_SP_PlainMap(benchmark::State& state) {
    Fixture f;
    int32_t n = 0;
    for (auto _ : state) {
        for (const std::string& id : f.ids) {
            auto it = f.plain.find(id);
            it->second = Value(++n);
            benchmark::DoNotOptimize(it);
        }
    }
    state.SetItemsProcessed(state.iterations() * kProperties);
}
BENCHMARK(BM_SP_PlainMap);

void BM_GP_EntityComponent(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        for (const std::string& id : f.ids) benchmark::DoNotOptimize(&f.hero->GP(id)->GetValue());
    }
    state.SetItemsProcessed(state.iterations() * kProperties);
}
BENCHMARK(BM_GP_EntityComponent);

void BM_GP_PlainMap(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        for (const std::string& id : f.ids) benchmark::DoNotOptimize(&f.plain.find(id)->second);
    }
    state.SetItemsProcessed(state.iterations() * kProperties);
}
BENCHMARK(BM_GP_PlainMap);

}  // namespace
