// The bots' planner on their real action set (the ten actions with the data of the sample game's
// robot template): plans per second for a whole think (every goal in the brain's order until one has a
// plan) in the situations of a match, and the allocations a plan costs once the pools are warm — only
// the list of leaves and the plan itself should remain. A global operator new counts allocations.
#include <benchmark/benchmark.h>

#include "combat/blackboard.h"
#include "combat/fps_agent.h"
#include "combat/fps_planner.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "combat/robot.h"
#include "combat_arena.h"
#include "engine/game_object.h"
#include "support/allocation_count.h"

namespace {

using namespace Scripts;

// The situations a think meets, as world facts the bot's own refresh does not overwrite.
enum Situation { Cruising, Fighting, OutOfAmmo, Dead };

void Think(benchmark::State& state) {
    combatbench::Arena arena(1);
    engine::GameObject* bot = arena.bots[0];
    auto* agent = bot->GetComponent<FPSAgent>();
    auto* soldier = bot->GetComponent<Soldier>();
    auto* health = bot->GetComponent<HealthComponent>();
    engine::GameObject* enemy = arena.bots[1];
    auto situation = static_cast<Situation>(state.range(0));
    BlackBoard* bb = soldier->GetBlackBoard();
    if (situation == Fighting || situation == OutOfAmmo) {
        enemy->transform()->set_position(bot->transform()->position() + engine::Vector3(0, 0, 6));
        bb->AddData(AICond::IsTargetLiving, GameMain::ECS::Value(true));
        bb->AddData(AICond::Data.TargetObject, combat::MakeObjectValue(enemy));
    }
    if (situation == Dead) health->CurrentHP = 0;
    long long inPlanner = 0, found = 0, failed = 0;
    auto plan = [&] {
        AIStringBoolDictionary& world = soldier->GetWorldState();
        if (situation == OutOfAmmo) world.Set(AICond::IsHasAmmo, false);
        AIStringBoolDictionary& goals = soldier->CreateGoalState();
        int plans = 0;
        for (const auto& [name, value] : goals) {
            ++plans;
            long long before = benchsupport::Allocations();
            auto result =
                agent->planner_.MakePlan(bot, agent->availableActions_, world, {name, value}, soldier);
            inPlanner += benchsupport::Allocations() - before;
            if (result) {
                ++found;
                benchmark::DoNotOptimize(result->size());
                break;
            }
            ++failed;
        }
        return plans;
    };
    for (int i = 0; i < 500; ++i) plan();  // warm the pools
    inPlanner = found = failed = 0;
    long long plans = 0;
    long long before = benchsupport::Allocations();
    for (auto _ : state) plans += plan();
    long long allocations = benchsupport::Allocations() - before;
    state.counters["MakePlan_per_s"] =
        benchmark::Counter(static_cast<double>(plans), benchmark::Counter::kIsRate);
    // Inside MakePlan, per plan found (a failed search still makes its leaves list): compare with 2
    // for the plan (a deque's map and block) and 1 for the leaves.
    state.counters["allocs_in_MakePlan_per_plan"] =
        static_cast<double>(inPlanner - failed) / static_cast<double>(found);
    state.counters["allocs_per_think"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["actions"] = static_cast<double>(agent->availableActions_.size());
}

}  // namespace

BENCHMARK(Think)->ArgName("situation")->Arg(Cruising)->Arg(Fighting)->Arg(OutOfAmmo)->Arg(Dead);
