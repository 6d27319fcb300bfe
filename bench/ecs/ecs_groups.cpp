// Adding and removing one component on N entities while 8 groups watch that component, against
// inserting and erasing the same entities in 8 plain hash sets, side by side in one run (target: at
// most 2x at every size). One iteration of ours adds the component to every entity, removes it from
// every entity, and runs the frame that destroys the removed components; one of the baseline inserts
// every entity into the 8 sets and erases it again. The counters give both times per entity and their
// ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <unordered_set>
#include <vector>

#include "ecs/context.h"
#include "ecs/entity_component.h"
#include "engine/world.h"

using namespace GameMain::ECS;

namespace {

using Clock = std::chrono::steady_clock;

class Body : public EntityComponent {
    ENGINE_COMPONENT("Bench.Body")
};
class Tag : public EntityComponent {
    ENGINE_COMPONENT("Bench.Tag")
};

constexpr int kGroups = 8;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void BM_AddRemove(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    auto ctx = std::make_shared<Context>(2);
    std::vector<EntityPtr> entities;
    entities.reserve(count);
    for (int i = 0; i < count; ++i) {
        entities.push_back(ctx->CreateEntity(world.CreateGameObject("e")));
        entities.back()->AddComponent<Body>();
    }
    std::vector<GroupPtr> groups;
    for (int g = 0; g < kGroups; ++g)
        groups.push_back(ctx->GetGroup(g % 2 ? Matcher::AllOf({"Bench.Tag"})
                                             : Matcher::AllOf({"Bench.Body", "Bench.Tag"})));
    world.Step();
    std::vector<std::unordered_set<IEntity*>> sets(kGroups);

    double ours = 0, baseline = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const EntityPtr& e : entities) e->AddComponent<Tag>();
        for (const EntityPtr& e : entities) e->RemoveComponent(Tag::kTypeName);
        world.Step();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        ours += t;

        start = Clock::now();
        for (const EntityPtr& e : entities)
            for (auto& s : sets) s.insert(e.get());
        for (const EntityPtr& e : entities)
            for (auto& s : sets) s.erase(e.get());
        benchmark::ClobberMemory();
        baseline += Seconds(start);
    }
    for (const GroupPtr& g : groups)
        if (!g->GetEntities()->empty()) state.SkipWithError("a group kept a member");
    const double perEntity = 1e9 / (static_cast<double>(state.iterations()) * count);
    state.counters["ours_ns"] = ours * perEntity;
    state.counters["baseline_ns"] = baseline * perEntity;
    state.counters["ratio"] = ours / baseline;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddRemove)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
