// The planner against an independent reference (bitfield_planner.h) on thousands of random boolean
// domains: the same goal chosen and the same steps, variant by variant, under every setting — early
// exit or not, the reachability check or not, budgets from a frontier too small to start up to one that
// lets the search run dry. The same domains also run with conditions written as the integers 0 and 1
// (all or some of them), which compare the same way but keep the planner off its bit sets, and with
// names spread over hundreds of keys, many past the keys that have bits.
//
// Every case runs three times: no action declaring fixed planning data, every one, and a random part
// of them. The three plans must be the reference's, and the actions still asked (those the last run
// leaves undeclared) must be shown the same records in the first and the last run: the variant carried
// from the action before, and the goal and state their nodes make.
#include <gtest/gtest.h>

#include <algorithm>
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
    std::vector<bool> asInteger;     // per condition: written as 0 / 1 rather than false / true
    BitAgent bits;
};

// How a case writes its conditions.
struct Encoding {
    const char* name;
    double integerShare;  // the chance that a condition is written as an integer
    int namePool;         // names drawn from this many (0: c0, c1, ... in order)
    int cases;
};
void PrintTo(const Encoding& e, std::ostream* os) {
    *os << e.name;
}

// A random state over `conditions` conditions: each taken with the given chance, true or false.
BitState RandomState(std::mt19937& rng, int conditions, double chance) {
    BitState s;
    std::bernoulli_distribution take(chance), value(0.6);
    for (int c = 0; c < conditions; ++c)
        if (take(rng)) s.Set(c, value(rng));
    return s;
}

Domain RandomDomain(std::mt19937& rng, const Encoding& encoding) {
    Domain d;
    const int conditions = std::uniform_int_distribution<int>(3, 16)(rng);
    std::bernoulli_distribution integer(encoding.integerShare);
    for (int c = 0; c < conditions; ++c) {
        std::string name = "c" + std::to_string(c);
        if (encoding.namePool > 0) do
                name = "wide" +
                       std::to_string(std::uniform_int_distribution<int>(0, encoding.namePool - 1)(rng));
            while (std::find(d.names.begin(), d.names.end(), name) != d.names.end());
        d.names.push_back(name);
        d.asInteger.push_back(integer(rng));
    }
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
        if (s.mask >> c & 1) {
            const bool value = s.values >> c & 1;
            out.emplace_back(d.names[c].c_str(), d.asInteger[c] ? Value(int32_t{value}) : Value(value));
        }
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

// What the actions in `asked` are shown at every GetSettings and GetPrecondition, in order.
struct RecordLog {
    std::vector<std::string> lines;

    static std::string Text(const Oruvel::JudgedState& s) { return s.get() ? s->ToString() : "none"; }
    void Watch(TestAction& action) {
        const std::string name = action.GetName();
        action.onSettings = [this, name](Oruvel::ActuatorStack& r) {
            lines.push_back(name + " settings after " + (r.Settings ? r.Settings->ToString() : "none"));
        };
        action.onPrecondition = [this, name](Oruvel::ActuatorStack& r) {
            lines.push_back(name + " goal " + Text(r.GoalState) + " state " + Text(r.CurrentState) +
                            " settings " + (r.Settings ? r.Settings->ToString() : "none") + " next " +
                            (r.Next ? r.Next->GetName() : "none"));
        };
    }
};

class PlanReferenceTest : public ::testing::TestWithParam<Encoding> {};

TEST_P(PlanReferenceTest, RandomDomainsGiveTheReferencesPlans) {
    const Encoding& encoding = GetParam();
    Oruvel::OruvelLog::Level = Oruvel::DebugLevel::None;
    Oruvel::Node::WarmUp(1000);
    Oruvel::Precondition::WarmUp(2000);
    std::mt19937 rng(20261230);
    std::mt19937 declaring(7);  // apart, so that the domains stay those of rng's series
    const int budgets[] = {2, 3, 5, 10, 40, 200, 1000};
    int planned = 0;
    for (int i = 0; i < encoding.cases; ++i) {
        Domain d = RandomDomain(rng, encoding);
        Oruvel::PlannerSetting settings;
        settings.MaxIterations = budgets[std::uniform_int_distribution<int>(0, 6)(rng)];
        settings.IsPlanningEarlyExit = std::bernoulli_distribution(0.3)(rng);
        settings.IsUsingDynamicAdtions = std::bernoulli_distribution(0.3)(rng);
        settings.IsDebugPlan = std::bernoulli_distribution(0.2)(declaring);
        auto brain = BrainOf(d);
        std::vector<TestAction*> actions;
        for (Oruvel::IActuator* a : brain->GetActionsSet()) actions.push_back(static_cast<TestAction*>(a));
        std::vector<bool> someFixed;
        for (size_t a = 0; a < actions.size(); ++a)
            someFixed.push_back(std::bernoulli_distribution(0.5)(declaring));
        BitPlan reference = BitPlanner(settings).Plan(d.bits);
        Oruvel::Planner planner(settings);
        RecordLog asked[2];
        // None declared, every one, some: the first and the last watch the actions the last one asks.
        for (int run = 0; run < 3; ++run) {
            for (size_t a = 0; a < actions.size(); ++a) {
                actions[a]->fixedPlanningData = run == 1 || (run == 2 && someFixed[a]);
                actions[a]->onSettings = nullptr;
                actions[a]->onPrecondition = nullptr;
                if (run != 1 && !someFixed[a]) asked[run / 2].Watch(*actions[a]);
            }
            BitPlan ours = ResultOf(d, planner.Plan(brain.get(), nullptr, nullptr, {}));
            ASSERT_EQ(Text(ours), Text(reference)) << "case " << i << ", run " << run;
            if (run == 0 && !ours.steps.empty()) ++planned;
        }
        ASSERT_EQ(asked[0].lines, asked[1].lines) << "case " << i;
    }
    Oruvel::OruvelLog::Level = Oruvel::DebugLevel::Full;
    EXPECT_GT(planned, encoding.cases / 8);  // a good part of the cases find a plan
}

INSTANTIATE_TEST_SUITE_P(Encodings, PlanReferenceTest,
                         ::testing::Values(Encoding{"booleans", 0, 0, 4000}, Encoding{"integers", 1, 0, 1000},
                                           Encoding{"mixed", 0.3, 0, 2000},
                                           Encoding{"wide_keys", 0.1, 400, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
