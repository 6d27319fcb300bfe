// A planner keeps what its brains' fixed actions answered from plan to plan; whatever changes between
// two plans must show in the second one.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "planner/planner.h"
#include "planner_fixture.h"

namespace plannertest {
namespace {

using Oruvel::Planner;

// Three fixed actions: the cheap way to "done" needs "a", which MakeA gives; Long gets there alone.
struct Kitchen {
    Kitchen() {
        for (TestAction* a : {&makeA, &direct, &slow}) a->fixedPlanningData = true;
    }
    TestBrain brain{{{"a", false}, {"b", false}}};
    TestAction& makeA = brain.Action("MakeA", {}, {{"a", true}});
    TestAction& direct = brain.Action("Direct", {{"a", true}}, {{"done", true}});
    TestAction& slow = brain.Action("Long", {}, {{"done", true}}, 5);
    TestGoal& goal = brain.Goal("Done", {{"done", true}});
    Oruvel::ActuatorStack record;  // to ask the actions for their states
};

std::vector<std::string> PlanOnce(Planner& planner, Kitchen& k) {
    if (planner.Plan(&k.brain, nullptr, nullptr, {}) != &k.goal) return {"no plan"};
    return StepNames(k.goal.plan);
}

struct Change {
    const char* name;
    std::function<void(Kitchen&)> apply;
    std::vector<std::string> plan;
};

TEST(KeptActionTables, EveryChangeBetweenPlansShowsInTheNextPlan) {
    const std::vector<Change> changes = {
        {"effects changed", [](Kitchen& k) { k.direct.GetEffects(k.record)->Set("done", false); }, {"Long"}},
        // Nothing makes b.
        {"preconditions changed", [](Kitchen& k) { k.direct.GetPrecondition(k.record)->Set("b", true); },
         {"Long"}},
        {"declaration ended",
         [](Kitchen& k) {
             k.direct.fixedPlanningData = false;
             k.direct.procedural = false;  // now asked, and it declines
         },
         {"Long"}},
        {"action added", [](Kitchen& k) { k.brain.Action("Free", {}, {{"done", true}}, 0.5f).fixedPlanningData = true; },
         {"Free"}},
        {"another action at the same address",
         [](Kitchen& k) {
             // A new object where the old one was: only its serial tells them apart.
             k.direct.~TestAction();
             TestAction* shortcut = new (&k.direct) TestAction("Shortcut", {}, {{"done", true}});
             shortcut->fixedPlanningData = true;
         },
         {"Shortcut"}},
    };
    for (const Change& c : changes) {
        Kitchen k;
        Planner planner;
        ASSERT_EQ(PlanOnce(planner, k), (std::vector<std::string>{"MakeA", "Direct"})) << c.name;
        c.apply(k);
        EXPECT_EQ(PlanOnce(planner, k), c.plan) << c.name;
    }
}

TEST(KeptActionTables, AVariantsContentsAreReadWhenThePlanCopiesThem) {
    Kitchen k;
    k.makeA.SetVariants({{{"tool", "spoon"}}});
    Planner planner;
    ASSERT_EQ(PlanOnce(planner, k), (std::vector<std::string>{"MakeA", "Direct"}));
    Oruvel::SettingsList variants;
    k.makeA.GetSettings(k.record, variants);
    variants[0]->Set("tool", "ladle");
    ASSERT_EQ(PlanOnce(planner, k), (std::vector<std::string>{"MakeA", "Direct"}));
    EXPECT_EQ(k.goal.plan.Steps()[0].Settings->ToString(), "'tool':ladle");
}

// More brains than a planner keeps tables for, in turn: each plan is its own brain's.
TEST(KeptActionTables, ManyBrainsInTurnNeverShareATable) {
    constexpr int kBrains = 40;
    std::vector<std::unique_ptr<TestBrain>> brains;
    for (int i = 0; i < kBrains; ++i) {
        brains.push_back(std::make_unique<TestBrain>(Pairs{}));
        for (int j = 0; j < 3; ++j)
            brains.back()
                ->Action("Way" + std::to_string(i) + "_" + std::to_string(j), {}, {{"done", true}},
                         j == i % 3 ? 1.0f : 2.0f)
                .fixedPlanningData = true;
        brains.back()->Goal("Done", {{"done", true}});
    }
    Planner planner;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kBrains; ++i) {
            Oruvel::IGoal* goal = planner.Plan(brains[static_cast<size_t>(i)].get(), nullptr, nullptr, {});
            ASSERT_NE(goal, nullptr) << "brain " << i;
            EXPECT_EQ(StepNames(goal->GetPlan()),
                      std::vector<std::string>{"Way" + std::to_string(i) + "_" + std::to_string(i % 3)})
                << "brain " << i << ", round " << round;
        }
}

}  // namespace
}  // namespace plannertest
