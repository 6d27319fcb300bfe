// The planner against an independent reference (bitfield_planner.h) on thousands of random boolean
// domains: the same goal chosen and the same steps, variant by variant, under every setting — early
// exit or not, the reachability check or not, budgets from a frontier too small to start up to one that
// lets the search run dry.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bitfield_planner.h"
#include "planner/oruvel_log.h"
#include "planner/planner.h"
#include "planner/search_node.h"
#include "planner_fixture.h"

namespace {

using namespace plannertest;

struct Domain {
    std::vector<std::string> names;  // condition names; Pairs keep pointers to them
    BitAgent bits;
};

// A random state over `conditions` conditions: each taken with the given chance, true or false.
BitState RandomState(std::mt19937& rng, int conditions, double chance) {
    BitState s;
    std::bernoulli_distribution take(chance), value(0.6);
    for (int c = 0; c < conditions; ++c)
        if (take(rng)) s.Set(c, value(rng));
    return s;
}

Domain RandomDomain(std::mt19937& rng) {
    Domain d;
    const int conditions = std::uniform_int_distribution<int>(3, 16)(rng);
    for (int c = 0; c < conditions; ++c) d.names.push_back("c" + std::to_string(c));
    const int actions = std::uniform_int_distribution<int>(1, 12)(rng);
    const float costs[] = {0.5f, 1, 1, 1, 2, 3};
    for (int a = 0; a < actions; ++a) {
        BitAction act;
        act.name = "a" + std::to_string(a);
        act.pre = RandomState(rng, conditions, 0.15);
        do act.eff = RandomState(rng, conditions, 0.2);
        while (act.eff.mask == 0);
        act.cost = costs[std::uniform_int_distribution<int>(0, 5)(rng)];
        act.variants = std::uniform_int_distribution<int>(1, 3)(rng) == 3 ? 2 : 1;
        d.bits.actions.push_back(act);
    }
    d.bits.world = RandomState(rng, conditions, 0.5);
    const int goals = std::uniform_int_distribution<int>(1, 3)(rng);
    for (int g = 0; g < goals; ++g) {
        BitGoal goal;
        goal.name = "g" + std::to_string(g);
        do goal.state = RandomState(rng, conditions, 0.25);
        while (goal.state.mask == 0);
        goal.priority = static_cast<float>(std::uniform_int_distribution<int>(1, 3)(rng));  // ties happen
        d.bits.goals.push_back(goal);
    }
    return d;
}

Pairs PairsOf(const Domain& d, const BitState& s) {
    Pairs out;
    for (size_t c = 0; c < d.names.size(); ++c)
        if (s.mask >> c & 1) out.emplace_back(d.names[c].c_str(), static_cast<bool>(s.values >> c & 1));
    return out;
}

std::unique_ptr<TestBrain> BrainOf(const Domain& d) {
    auto brain = std::make_unique<TestBrain>(PairsOf(d, d.bits.world));
    for (const BitAction& a : d.bits.actions) {
        TestAction& act = brain->Action(a.name, PairsOf(d, a.pre), PairsOf(d, a.eff), a.cost);
        if (a.variants > 1) {
            std::vector<Pairs> variants;
            for (int v = 0; v < a.variants; ++v) {
                variants.emplace_back();
                variants.back().emplace_back("variant", int32_t{v});
            }
            act.SetVariants(variants);
        }
    }
    for (const BitGoal& g : d.bits.goals) brain->Goal(g.name, PairsOf(d, g.state), g.priority);
    return brain;
}

// Oruvel's result in the reference's terms.
BitPlan ResultOf(const Domain& d, Oruvel::IGoal* goal) {
    BitPlan plan;
    if (!goal) return plan;
    plan.goal = std::stoi(goal->GetName().substr(1));
    for (const Oruvel::ActuatorState& step : goal->GetPlan().Steps()) {
        const int action = std::stoi(step.Actuator->GetName().substr(1));
        const int variant =
            step.Settings && step.Settings->IsHasKey("variant") ? step.Settings->Get<int32_t>("variant") : 0;
        plan.steps.push_back({action, variant});
    }
    return plan;
}

std::string Text(const BitPlan& p) {
    std::string s = "goal " + std::to_string(p.goal) + ":";
    for (const BitStep& step : p.steps)
        s += " a" + std::to_string(step.action) + "/" + std::to_string(step.variant);
    return s;
}

TEST(PlanReference, RandomBooleanDomainsGiveTheReferencesPlans) {
    Oruvel::OruvelLog::Level = Oruvel::DebugLevel::None;
    Oruvel::Node::WarmUp(1000);
    Oruvel::Precondition::WarmUp(2000);
    std::mt19937 rng(20261230);
    const int budgets[] = {2, 3, 5, 10, 40, 200, 1000};
    int planned = 0;
    for (int i = 0; i < 4000; ++i) {
        Domain d = RandomDomain(rng);
        Oruvel::PlannerSetting settings;
        settings.MaxIterations = budgets[std::uniform_int_distribution<int>(0, 6)(rng)];
        settings.IsPlanningEarlyExit = std::bernoulli_distribution(0.3)(rng);
        settings.IsUsingDynamicAdtions = std::bernoulli_distribution(0.3)(rng);
        auto brain = BrainOf(d);
        Oruvel::Planner planner(settings);
        BitPlan ours = ResultOf(d, planner.Plan(brain.get(), nullptr, nullptr, {}));
        BitPlan reference = BitPlanner(settings).Plan(d.bits);
        ASSERT_EQ(Text(ours), Text(reference)) << "case " << i;
        if (!ours.steps.empty()) ++planned;
    }
    Oruvel::OruvelLog::Level = Oruvel::DebugLevel::Full;
    EXPECT_GT(planned, 500);  // a good part of the cases find a plan
}

}  // namespace
