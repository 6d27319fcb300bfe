// Adding and removing one component on 100 000 entities while 8 groups watch that component, against
// inserting and erasing the same entities in 8 plain hash sets. One iteration adds the component to
// every entity, removes it from every entity, and runs the frame that destroys the removed components.
#include <benchmark/benchmark.h>

#include <unordered_set>
#include <vector>

#include "ecs/context.h"
#include "ecs/entity_component.h"
#include "engine/world.h"

using namespace GameMain::ECS;

namespace {

class Body : public EntityComponent {
    ENGINE_COMPONENT("Bench.Body")
};
class Tag : public EntityComponent {
    ENGINE_COMPONENT("Bench.Tag")
};

constexpr int kEntities = 100000;
constexpr int kGroups = 8;

void BM_AddRemove_Groups(benchmark::State& state) {
    engine::World world;
    auto ctx = std::make_shared<Context>(2);
    std::vector<EntityPtr> entities;
    for (int i = 0; i < kEntities; ++i) {
        entities.push_back(ctx->CreateEntity(world.CreateGameObject("e")));
        entities.back()->AddComponent<Body>();
    }
    std::vector<GroupPtr> groups;
    for (int g = 0; g < kGroups; ++g)
        groups.push_back(ctx->GetGroup(g % 2 ? Matcher::AllOf({"Bench.Tag"})
                                             : Matcher::AllOf({"Bench.Body", "Bench.Tag"})));
    world.Step();
    for (auto _ : state) {
        for (const EntityPtr& e : entities) e->AddComponent<Tag>();
        for (const EntityPtr& e : entities) e->RemoveComponent(Tag::kTypeName);
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_AddRemove_Groups)->Unit(benchmark::kMillisecond);

void BM_AddRemove_PlainSets(benchmark::State& state) {
    std::vector<EntityPtr> entities;
    for (int i = 0; i < kEntities; ++i) entities.push_back(std::make_shared<Entity>());
    std::vector<std::unordered_set<IEntity*>> sets(kGroups);
    for (auto _ : state) {
        for (const EntityPtr& e : entities)
            for (auto& s : sets) s.insert(e.get());
        for (const EntityPtr& e : entities)
            for (auto& s : sets) s.erase(e.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_AddRemove_PlainSets)->Unit(benchmark::kMillisecond);

}  // namespace
