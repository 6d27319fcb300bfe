// A plan's copies of its steps' settings, through refills that reuse what the plan holds.
#include "planner/plan.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "planner_fixture.h"

namespace plannertest {
namespace {

using Oruvel::Plan;

// A step's settings: none, or a state with these entries (and maybe a name).
struct SourceStep {
    std::optional<Pairs> settings;
    const char* name = "";
};

// Refilled in this order, the same plan grows and shrinks, and each step's settings go from none to
// entries, from entries to empty and back, and from a named empty state to an unnamed one.
const std::vector<std::vector<SourceStep>> kRefills = {
    {{Pairs{{"stall", 1}}}, {Pairs{}}, {std::nullopt}},
    {{Pairs{}}, {Pairs{{"stall", 2}, {"far", true}}}, {Pairs{}}, {Pairs{{"x", 3}}}, {Pairs{}, "named"}},
    {{std::nullopt}},
    {{Pairs{{"stall", 3}}}, {Pairs{}}, {Pairs{}}, {std::nullopt}, {Pairs{}}},
    {{Pairs{}}, {Pairs{}}},
    {},
    {{Pairs{{"stall", 1}}}},
};

TEST(PlanCopy, RefillsGiveTheSourcesStepsWithCopiesOfTheirSettings) {
    Precondition::WarmUp(100);
    TestBrain actions;
    std::vector<TestAction*> byIndex;
    for (int i = 0; i < 5; ++i) byIndex.push_back(&actions.Action("A" + std::to_string(i), {}, {}));
    const int pooled = Precondition::PoolCount();
    {
        Plan plan;
        for (size_t r = 0; r < kRefills.size(); ++r) {
            std::vector<std::unique_ptr<Owned>> held;
            Plan source(Plan::Borrowing{});
            for (size_t i = 0; i < kRefills[r].size(); ++i) {
                const SourceStep& step = kRefills[r][i];
                Precondition* settings = nullptr;
                if (step.settings) {
                    held.push_back(std::make_unique<Owned>(*step.settings));
                    settings = held.back()->get();
                    settings->SetName(step.name);
                }
                source.Enqueue(byIndex[i], settings);
            }
            plan.Dequeue();  // a step taken does not survive the refill
            plan = source;
            ASSERT_EQ(plan.Count(), source.Count()) << "refill " << r;
            for (int i = 0; i < plan.Count(); ++i) {
                const Oruvel::ActuatorState got = plan.Peek(i), want = source.Peek(i);
                EXPECT_EQ(got.Actuator, want.Actuator) << "refill " << r << " step " << i;
                ASSERT_EQ(got.Settings == nullptr, want.Settings == nullptr)
                    << "refill " << r << " step " << i;
                if (!want.Settings) continue;
                EXPECT_NE(got.Settings, want.Settings) << "a copy, not the source's state";
                EXPECT_EQ(got.Settings->ToString(), want.Settings->ToString())
                    << "refill " << r << " step " << i;
                EXPECT_EQ(got.Settings->Name(), "") << "refill " << r << " step " << i;
            }
        }
    }
    EXPECT_EQ(Precondition::PoolCount(), pooled) << "every copy went back to the pool";
}

}  // namespace
}  // namespace plannertest
