// One planner on one thread against a plain bitfield planner (bitfield_planner.h: conditions as bits,
// the same backward search and tie rules) on the same boolean domains, side by side in one run (target:
// at most 1.25x). Before timing, every agent's plan is checked to be the same from both. fixed:1 runs
// the actions as they are (declaring fixed planning data; the planner then keeps each agent's action
// table from plan to plan, as nothing changes), fixed:0 with the declaration off, so that the planner
// asks them at every node.
//   ours_us, baseline_us   time per plan;  ratio   ours / baseline
//   nodes_per_plan         nodes the searches of one plan made (the size of the searches)
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bitfield_planner.h"
#include "planner/oruvel_log.h"
#include "planner/planner.h"
#include "planner/search_node.h"
#include "planner_domains.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchdomains::BooleanDomain;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Oruvel's result in the bitfield planner's terms.
plannertest::BitPlan ResultOf(const BooleanDomain& d, const plannertest::BitAgent& agent,
                              Oruvel::IGoal* goal) {
    plannertest::BitPlan plan;
    if (!goal) return plan;
    for (size_t g = 0; g < agent.goals.size(); ++g)
        if (agent.goals[g].name == goal->GetName()) plan.goal = static_cast<int>(g);
    for (const Oruvel::ActuatorState& step : goal->GetPlan().Steps()) {
        int action = -1;
        for (size_t a = 0; a < d.actions.size(); ++a)
            if (d.actions[a].name == step.Actuator->GetName()) action = static_cast<int>(a);
        const int variant =
            step.Settings && step.Settings->IsHasKey("variant") ? step.Settings->Get<int32_t>("variant") : 0;
        plan.steps.push_back({action, variant});
    }
    return plan;
}

void Compare(benchmark::State& state, const BooleanDomain& d, bool fixedData) {
    Oruvel::OruvelLog::Level = Oruvel::DebugLevel::Warn;
    Oruvel::Node::WarmUp(1000);
    Oruvel::Precondition::WarmUp(10000);
    const Oruvel::PlannerSetting settings;
    Oruvel::Planner ours(settings);
    plannertest::BitPlanner baseline(settings);
    std::vector<std::unique_ptr<plannertest::TestBrain>> brains;
    std::vector<plannertest::BitAgent> agents;
    size_t nodes = 0;
    for (size_t a = 0; a < d.agents.size(); ++a) {
        brains.push_back(d.Brain(a, fixedData));
        agents.push_back(d.BitAgentOf(a));
        plannertest::BitPlan mine =
            ResultOf(d, agents.back(), ours.Plan(brains.back().get(), nullptr, nullptr, {}));
        plannertest::BitPlan theirs = baseline.Plan(agents.back());
        nodes += baseline.LastNodeCount();
        if (mine.goal != theirs.goal || !(mine.steps == theirs.steps) || mine.steps.empty()) {
            state.SkipWithError(("agent " + std::to_string(a) + ": the plans differ or are empty").c_str());
            Oruvel::OruvelLog::Level = Oruvel::DebugLevel::Full;
            return;
        }
    }
    double oursTotal = 0, baselineTotal = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (auto& brain : brains) benchmark::DoNotOptimize(ours.Plan(brain.get(), nullptr, nullptr, {}));
        const double t = Seconds(start);
        state.SetIterationTime(t);
        oursTotal += t;
        start = Clock::now();
        for (const auto& agent : agents) benchmark::DoNotOptimize(baseline.Plan(agent));
        baselineTotal += Seconds(start);
    }
    const double plans = static_cast<double>(state.iterations()) * static_cast<double>(brains.size());
    state.counters["ours_us"] = oursTotal * 1e6 / plans;
    state.counters["baseline_us"] = baselineTotal * 1e6 / plans;
    state.counters["ratio"] = oursTotal / baselineTotal;
    state.counters["nodes_per_plan"] = static_cast<double>(nodes) / static_cast<double>(brains.size());
    state.SetItemsProcessed(static_cast<int64_t>(plans));
    Oruvel::OruvelLog::Level = Oruvel::DebugLevel::Full;
}

void BM_VsBitfield_Crafting(benchmark::State& state) {
    Compare(state, benchdomains::BooleanCrafting(), state.range(0) != 0);
}
void BM_VsBitfield_Workshop(benchmark::State& state) {
    Compare(state, benchdomains::BooleanWorkshop(), state.range(0) != 0);
}
// Each with the declaration on, then off.
void FixedOnAndOff(benchmark::internal::Benchmark* b) {
    b->ArgName("fixed")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_VsBitfield_Crafting)->Apply(FixedOnAndOff);
BENCHMARK(BM_VsBitfield_Workshop)->Apply(FixedOnAndOff);

}  // namespace
