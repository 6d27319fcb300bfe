// The plan search: the goal loop, the action filter, the search limits and the return of every node.
#include <gtest/gtest.h>

#include "planner/oruvel_log.h"
#include "planner/planner.h"
#include "planner/search_node.h"
#include "planner_fixture.h"
#include "support/test_world.h"

namespace plannertest {
namespace {

using Oruvel::DebugLevel;
using Oruvel::OruvelLog;
using Oruvel::Planner;
using Oruvel::PlannerSetting;

// Restores the logger's level after a test changes it.
struct LevelGuard {
    // Sets Full whatever the level was before, and as a destructor it also runs when a failed
    // ASSERT leaves the test early. Tests that expect listings count on Full as the starting
    // level.
    ~LevelGuard() { OruvelLog::Level = DebugLevel::Full; }
};

// The callback runs inside Plan, before it returns: delivered and calls are checked right after
// the call, with no frame in between.
TEST(PlanSearch, OneStepPlanReachesTheGoalAndTheCallback) {
    TestBrain brain({{"has", false}});
    brain.Action("Get", {}, {{"has", true}});
    TestGoal& goal = brain.Goal("Have", {{"has", true}});
    Planner planner;
    EXPECT_TRUE(planner.IsPlanning());  // until the first call ends
    Oruvel::IGoal* delivered = nullptr;
    int calls = 0;
    Oruvel::IGoal* result = planner.Plan(&brain, nullptr, nullptr, [&](Oruvel::IGoal* g) {
        delivered = g;
        ++calls;
    });
    EXPECT_EQ(result, &goal);
    EXPECT_EQ(delivered, &goal);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(planner.IsPlanning());
    EXPECT_EQ(StepNames(goal.plan), std::vector<std::string>{"Get"});
}

// Only Work can run from the starting state. Eat needs hasFood from Buy, and Buy needs hasMoney
// from Work, so the chain is found from the goal backwards but must be stored first step first.
TEST(PlanSearch, ChainsActionsInExecutionOrderWithCopiesOfTheirSettings) {
    TestBrain brain({{"fed", false}});
    brain.Action("Eat", {{"hasFood", true}}, {{"fed", true}});
    TestAction& buy = brain.Action("Buy", {{"hasMoney", true}}, {{"hasFood", true}});
    buy.SetVariants({{{"shop", "market"}}});
    brain.Action("Work", {}, {{"hasMoney", true}});
    TestGoal& goal = brain.Goal("Fed", {{"fed", true}});
    Planner planner;
    ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &goal);
    EXPECT_EQ(StepNames(goal.plan), (std::vector<std::string>{"Work", "Buy", "Eat"}));
    // Index 1 is Buy, the one action here that was given a variant of its own.
    Precondition* settings = goal.plan.Steps()[1].Settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->ToString(), "'shop':market");
    Oruvel::ActuatorStack record;
    Oruvel::SettingsList offered;
    // Fills offered with the action's own variant objects. The pointers are compared because equal
    // text would not tell a copy from a shared object.
    buy.GetSettings(record, offered);
    EXPECT_NE(settings, offered[0]);  // the plan owns a copy
}

// One goal to add to the brain. The default for possible lets a row leave it out unless it tests
// an impossible goal.
struct GoalSetup {
    const char* name;
    Pairs state;
    float priority;
    bool possible = true;
};

// One row: the goals in the order they are added, and the name of the one that must be chosen.
// blackListIndex counts into goals, so reordering a row's goals means changing it too. With no
// expectedLog the log is not checked.
struct GoalChoiceCase {
    const char* name;
    std::vector<GoalSetup> goals;
    int blackListIndex;  // -1: none
    const char* expected;
    const char* expectedLog = nullptr;
};

class GoalChoiceTest : public ::testing::TestWithParam<GoalChoiceCase> {};

TEST_P(GoalChoiceTest, TriesGoalsFromTheHighestPriorityDown) {
    const GoalChoiceCase& c = GetParam();
    qbtest::LogCapture log;
    // a and b each lie one action away and done already holds, while no action sets z. The rows
    // build their reachable, met and unreachable goals from these facts.
    TestBrain brain({{"a", false}, {"b", false}, {"done", true}});
    brain.Action("MakeA", {}, {{"a", true}});
    brain.Action("MakeB", {}, {{"b", true}});
    brain.Action("Finish", {}, {{"done", true}});
    std::vector<TestGoal*> goals;
    for (const GoalSetup& g : c.goals) {
        // The pointer is kept while more goals are added, so the reference that Goal returns must
        // stay valid as the brain grows.
        goals.push_back(&brain.Goal(g.name, g.state, g.priority));
        goals.back()->possible = g.possible;
    }
    Planner planner;
    Oruvel::IGoal* chosen =
        planner.Plan(&brain, c.blackListIndex >= 0 ? goals[c.blackListIndex] : nullptr, nullptr, {});
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetName(), c.expected);
    if (c.expectedLog) {
        EXPECT_TRUE(log.Contains(c.expectedLog));
    }
}

// The rows with a priority of 9 show that priority alone does not decide. met wants done, which
// the world already has; far wants z, which no action sets; undone wants done to be false, but
// Finish only sets it to true. Each time the search falls back to low at priority 1. On a tie the
// goal added later wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoalChoiceTest,
    ::testing::Values(
        GoalChoiceCase{
            "higher_priority_first", {{"low", {{"a", true}}, 1}, {"high", {{"b", true}}, 5}}, -1, "high"},
        GoalChoiceCase{"equal_priority_later_first",
                       {{"first", {{"a", true}}, 2}, {"second", {{"b", true}}, 2}},
                       -1,
                       "second"},
        GoalChoiceCase{"already_satisfied_passed_over",
                       {{"low", {{"a", true}}, 1}, {"met", {{"done", true}}, 9}},
                       -1,
                       "low"},
        GoalChoiceCase{
            "black_listed_left_out", {{"low", {{"a", true}}, 1}, {"high", {{"b", true}}, 5}}, 1, "low"},
        GoalChoiceCase{
            "impossible_left_out", {{"low", {{"a", true}}, 1}, {"high", {{"b", true}}, 5, false}}, -1, "low"},
        GoalChoiceCase{"unreachable_passed_over",
                       {{"low", {{"a", true}}, 1}, {"far", {{"z", true}}, 9}},
                       -1,
                       "low",
                       "[Oruvel]无法验证目标"},
        GoalChoiceCase{"set_only_to_another_value_unreachable",
                       {{"low", {{"a", true}}, 1}, {"undone", {{"done", false}}, 9}},
                       -1,
                       "low",
                       "[Oruvel]无法验证目标"}),
    [](const auto& info) { return std::string(info.param.name); });

// The only goal already holds in the world, so nothing is left to plan for. called becomes true
// only if the callback runs and is given null, which covers both "was called" and "got no goal".
TEST(PlanSearch, NoGoalAtAllDeliversNoneWithAWarning) {
    qbtest::LogCapture log;
    TestBrain brain({{"a", true}});
    brain.Goal("met", {{"a", true}});
    Planner planner;
    bool called = false;
    EXPECT_EQ(planner.Plan(&brain, nullptr, nullptr, [&](Oruvel::IGoal* g) { called = g == nullptr; }),
              nullptr);
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains("[Oruvel]Error while calculating plan."));
}

// The brain passed here is null. Plan must return null and log at least one entry at error level.
// The empty callback is accepted, as in the other tests.
TEST(PlanSearch, BrainWithoutWorldStateIsAnErrorNotACrash) {
    qbtest::LogCapture log;
    Planner planner;
    EXPECT_EQ(planner.Plan(nullptr, nullptr, nullptr, {}), nullptr);
    EXPECT_FALSE(log.messages(engine::LogLevel::Error).empty());
}

// Boolean goals are searched as bits and made only when an action reads them: what it reads is what
// the steps on the states give, entries in the same order, also when the nodes it is shown were made
// by actions with fixed planning data, which the search does not ask.
class GoalAndStateShownTest : public ::testing::TestWithParam<bool> {};

// The parameter fixes the planning data of A and B only; Observer is asked in both runs. No goal
// wants its effect never, so it reads each expanded node without ever becoming a step.
TEST_P(GoalAndStateShownTest, ActionsReadTheGoalAndStateTheStepsGive) {
    TestBrain brain({{"x", true}, {"y", false}, {"c", false}});
    brain.Action("B", {}, {{"b", true}}).fixedPlanningData = GetParam();
    brain.Action("A", {{"c", false}, {"x", true}, {"b", true}}, {{"a", true}}).fixedPlanningData = GetParam();
    TestAction& observer = brain.Action("Observer", {}, {{"never", true}});
    std::vector<std::string> goals, states;
    observer.onPrecondition = [&](Oruvel::ActuatorStack& stack) {
        goals.push_back(stack.GoalState->ToString());
        states.push_back(stack.CurrentState->ToString());
    };
    TestGoal& goal = brain.Goal("G", {{"x", true}, {"a", true}, {"y", false}});
    Planner planner;
    ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &goal);
    EXPECT_EQ(StepNames(goal.plan), (std::vector<std::string>{"B", "A"}));
    // Two entries mean two expansions. The first shows the root: the goal as written and the world
    // as it is. A then removes a from the goal, keeps x in place and appends its other needs, c
    // and b, while the state gains a. B meets b, the rest already holds, and the search ends
    // without expanding that node.
    EXPECT_EQ(goals,
              (std::vector<std::string>{"'x':True'a':True'y':False", "'x':True'y':False'c':False'b':True"}));
    EXPECT_EQ(states,
              (std::vector<std::string>{"'x':True'y':False'c':False", "'x':True'y':False'c':False'a':True"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoalAndStateShownTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "fixed_neighbours" : "asked_neighbours";
});

// The reachability check warns about an action without settings at every goal it checks, whether the
// action is asked or its data was read once for the plan.
class NoSettingsTest : public ::testing::TestWithParam<bool> {};

TEST_P(NoSettingsTest, ActionWithoutSettingsIsWarnedAboutAtEveryCheck) {
    qbtest::LogCapture log;
    TestBrain brain({{"a", false}, {"b", false}});
    TestAction& empty = brain.Action("Empty", {}, {{"a", true}});
    // An empty list means no variant at all, so the search has nothing to make a node from,
    // although the effect on a is still declared.
    empty.SetVariants({});
    empty.fixedPlanningData = GetParam();
    brain.Action("MakeB", {}, {{"b", true}}).fixedPlanningData = GetParam();
    brain.Goal("WantA", {{"a", true}}, 5);
    TestGoal& wantB = brain.Goal("WantB", {{"b", true}}, 1);
    Planner planner;
    // WantA passes the check (the effects count without settings) but gets no step; WantB is next.
    ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &wantB);
    // One warning comes from the check for WantA and one from the check for WantB. Expansions must
    // add none, or the count would pass 2.
    EXPECT_EQ(log.Count("[Oruvel]Action Empty offers no settings to plan with"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoSettingsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "fixed" : "asked"; });

// Nodes kept past their plan (IsDebugPlan) hold the settings they were planned with, though a fixed
// action's variant is copied into its node only when read, and the action may change it once the plan
// is over.
TEST(PlanSearch, KeptNodesKeepTheSettingsTheyWerePlannedWith) {
    // Both variants reach the goal in one step at the same cost. One child becomes the plan and
    // the other stays in the frontier, which leaves a kept node to inspect.
    TestBrain brain({{"has", false}});
    TestAction& get = brain.Action("Get", {}, {{"has", true}});
    get.SetVariants({{{"shop", "near"}}, {{"shop", "far"}}});
    get.fixedPlanningData = true;
    TestGoal& goal = brain.Goal("Have", {{"has", true}});
    PlannerSetting settings;
    // Without this the nodes go back when Plan ends, and the frontier would have nothing to read.
    settings.IsDebugPlan = true;
    Planner planner(settings);
    ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &goal);
    Oruvel::ActuatorStack record;
    Oruvel::SettingsList variants;
    get.GetSettings(record, variants);
    // These are the action's own objects, changed after planning. If a node or the plan still
    // pointed at them, the checks below would read elsewhere.
    for (Precondition* v : variants) v->Set("shop", "elsewhere");
    std::vector<std::string> kept;
    for (Oruvel::Node* n : planner.Engine().Frontier()) kept.push_back(n->GetSettings()->ToString());
    EXPECT_EQ(kept, std::vector<std::string>{"'shop':near"});  // the first child was the goal node
    EXPECT_EQ(goal.plan.Steps()[0].Settings->ToString(), "'shop':far");
}

// Both costs only 0.1 but sets b to false, which the goal wants true, so it must lose to two
// actions costing 10 together. Opener needs the door closed, against the goal, yet qualifies
// because its own effect opens it.
TEST(ActionFilter, EffectsAgainstTheGoalNeverQualifyButRepairedPreconditionsDo) {
    TestBrain brain(Pairs{{"b", true}, {"door", "closed"}});
    brain.Action("Both", {}, {{"a", true}, {"b", false}, {"door", "open"}}, 0.1f);
    brain.Action("OnlyA", {}, {{"a", true}}, 5);
    brain.Action("Opener", {{"door", "closed"}}, {{"door", "open"}}, 5);
    TestGoal& goal = brain.Goal("AB", {{"a", true}, {"b", true}, {"door", "open"}});
    Planner planner;
    ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &goal);
    std::vector<std::string> steps = StepNames(goal.plan);
    // OnlyA and Opener do not depend on each other, so either order is a valid plan and only the
    // set of steps is compared.
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<std::string>{"OnlyA", "Opener"}));
}

// Cheap would win at 1 against 9, so a plan with Dear shows that the procedural condition was
// honoured rather than the cost.
TEST(ActionFilter, ProceduralConditionKeepsAnActionOut) {
    TestBrain brain({{"has", false}});
    brain.Action("Cheap", {}, {{"has", true}}, 1).procedural = false;
    brain.Action("Dear", {}, {{"has", true}}, 9);
    TestGoal& goal = brain.Goal("Have", {{"has", true}});
    Planner planner;
    ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &goal);
    EXPECT_EQ(StepNames(goal.plan), std::vector<std::string>{"Dear"});
}

// One setting and the plan it must lead to, on the same domain for both rows.
struct EarlyExitCase {
    bool earlyExit;
    std::vector<std::string> expected;
};

class EarlyExitTest : public ::testing::TestWithParam<EarlyExitCase> {};

// Expensive reaches the goal in one step; Cheap needs MakeP first but costs less in total.
TEST_P(EarlyExitTest, AcceptsAGoalChildBeforeCheaperFrontierNodes) {
    // The state is empty, so p and g both start unmet. Cheap after MakeP costs 1 + 1 = 2 against
    // 10 for Expensive. The full search takes the cheaper nodes from the frontier first and finds
    // the 2; with early exit, Expensive is accepted as soon as it appears as a child of the root
    // that meets the goal.
    TestBrain brain;
    brain.Action("Cheap", {{"p", true}}, {{"g", true}}, 1);
    brain.Action("Expensive", {}, {{"g", true}}, 10);
    brain.Action("MakeP", {}, {{"p", true}}, 1);
    TestGoal& goal = brain.Goal("G", {{"g", true}});
    PlannerSetting settings;
    settings.IsPlanningEarlyExit = GetParam().earlyExit;
    Planner planner(settings);
    ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &goal);
    EXPECT_EQ(StepNames(goal.plan), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyExitTest,
                         ::testing::Values(EarlyExitCase{false, {"MakeP", "Cheap"}},
                                           EarlyExitCase{true, {"Expensive"}}),
                         [](const auto& info) {
                             return info.param.earlyExit ? "early_exit" : "full_search";
                         });

// A one-step plan exists, so only the limit can make this fail. Zero calls to GetSettings show
// that the search gave up before expanding even the root.
TEST(SearchLimits, FrontierOfTwoFailsBeforeTheFirstDequeue) {
    qbtest::LogCapture log;
    TestBrain brain({{"has", false}});
    TestAction& get = brain.Action("Get", {}, {{"has", true}});
    get.countSettings = true;
    brain.Goal("Have", {{"has", true}});
    PlannerSetting settings;
    settings.MaxIterations = 2;
    settings.IsUsingDynamicAdtions = true;  // so GetSettings is only ever asked by an expansion
    Planner planner(settings);
    EXPECT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), nullptr);
    EXPECT_EQ(get.settingsCalls.load(), 0);
    EXPECT_TRUE(log.Contains("[Oruvel][Astar] failed."));
}

// A and B undo each other's needs, so the tree never closes: only the budget ends the search.
TEST(SearchLimits, BudgetEndsAnEndlessSearchAndEveryNodeGoesBack) {
    // The wanted condition swings between g and h: A gives g but needs h, B gives h but needs g,
    // and neither is in the world.
    qbtest::LogCapture log;
    Oruvel::Node::WarmUp(50);
    {
        // The scope destroys the planner before the pool is counted, so nodes it still held would
        // be back by then. NodeCount, read inside the scope, shows that a failed plan already
        // gives them up.
        TestBrain brain;
        brain.Action("A", {{"h", true}}, {{"g", true}});
        brain.Action("B", {{"g", true}}, {{"h", true}});
        brain.Goal("G", {{"g", true}});
        PlannerSetting settings;
        settings.MaxIterations = 200;
        Planner planner(settings);
        EXPECT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), nullptr);
        EXPECT_EQ(planner.Engine().NodeCount(), 0);
    }
    EXPECT_TRUE(log.Contains("[Oruvel][Astar] failed."));
    // 201 is the 50 warmed up and 151 made during the search. A node that is lost, or returned
    // twice, changes the count.
    EXPECT_EQ(Oruvel::Node::PoolCount(), 201);  // the 50 warmed up plus the ones the search had to make
}

// keptAfterPlan tells whether the engine still holds nodes once the last Plan has returned.
struct NodeKeepingCase {
    bool debugPlan;
    bool keptAfterPlan;
};

class NodeKeepingTest : public ::testing::TestWithParam<NodeKeepingCase> {};

// Planning leaves the world unchanged, so the three rounds find the same goal. With debugPlan each
// new search must first give back the nodes of the one before, or the pool count at the end would
// be off.
TEST_P(NodeKeepingTest, NodesGoBackNowOrAtTheNextSearch) {
    TestBrain brain({{"fed", false}});
    brain.Action("Eat", {{"hasFood", true}}, {{"fed", true}});
    brain.Action("Buy", {}, {{"hasFood", true}});
    TestGoal& goal = brain.Goal("Fed", {{"fed", true}});
    Oruvel::Node::WarmUp(100);
    Precondition::WarmUp(100);
    // Taken after the brain, its actions and its goal are built, so the states they hold do not
    // enter the comparison.
    int statesBefore = Precondition::PoolCount();
    {
        PlannerSetting settings;
        settings.IsDebugPlan = GetParam().debugPlan;
        Planner planner(settings);
        for (int round = 0; round < 3; ++round) ASSERT_EQ(planner.Plan(&brain, nullptr, nullptr, {}), &goal);
        EXPECT_EQ(planner.Engine().NodeCount() > 0, GetParam().keptAfterPlan);
    }
    // The planner is gone here, so the nodes are back in both rows. The 100 warmed up must cover
    // the whole search, since any extra node made would raise the count.
    EXPECT_EQ(Oruvel::Node::PoolCount(), 100);
    // The goal outlives the planner and its plan may own copies of settings, so the plan is
    // cleared before the states are counted.
    goal.plan.Clear();
    EXPECT_EQ(Precondition::PoolCount(), statesBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeKeepingTest,
                         ::testing::Values(NodeKeepingCase{false, false}, NodeKeepingCase{true, true}),
                         [](const auto& info) { return info.param.debugPlan ? "debug_plan" : "default"; });

// The planner keeps its search nodes for the next search; what their states copied must not stay
// alive in them.
TEST(PlanSearch, KeptNodesLetGoOfTheObjectsTheirStatesCopied) {
    // A bare object whose only purpose is to be counted: each state that copies the value holds
    // one more shared reference.
    struct Tool : GameMain::ECS::ValueObject {
        std::string ClassName() const override { return "Tool"; }
    };
    auto tool = std::make_shared<Tool>();
    TestBrain brain({{"has", false}, {"tool", Value(std::shared_ptr<GameMain::ECS::ValueObject>(tool))}});
    brain.Action("Use", {{"tool", Value(std::shared_ptr<GameMain::ECS::ValueObject>(tool))}},
                 {{"has", true}});
    brain.Goal("Have", {{"has", true}});
    // Counted once the brain is complete, so it covers tool itself and the copies in the world and
    // in Use's precondition. The cast pointers share ownership with tool and are counted too.
    const long held = tool.use_count();
    Planner planner;
    // The second round searches with nodes that have been used before, so a reference left behind
    // on reuse would show as well.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(planner.Plan(&brain, nullptr, nullptr, {}), nullptr);
        EXPECT_EQ(tool.use_count(), held) << "after plan " << round;
    }
}

// The same planner runs at both levels, so the level has to be read at the time of logging and not
// when the planner is made.
TEST(PlannerLog, ListingsOnlyAtFull) {
    LevelGuard restore;
    TestBrain brain({{"has", false}});
    brain.Action("Get", {}, {{"has", true}});
    brain.Goal("Have", {{"has", true}});
    Planner planner;
    {
        // The scope ends this capture before the second one starts, which keeps the listings out
        // of the exact comparison at the end.
        qbtest::LogCapture log;
        planner.Plan(&brain, nullptr, nullptr, {});
        // The texts must match the library's messages letter for letter, spelling and double space
        // included.
        EXPECT_TRUE(log.Contains("[Oruvel]Staring planning  calcuation for brain:brain"));
        EXPECT_TRUE(log.Contains("[Oruvel] Calculated plan for goal 'Have', plan length: 1"));
        EXPECT_TRUE(log.Contains("[Oruvel]Planner 0 Action('Get')"));
        EXPECT_TRUE(log.Contains("[Oruvel][AStar] Success iterations: 1"));
    }
    OruvelLog::Level = DebugLevel::Warn;
    qbtest::LogCapture log;
    // This plan succeeds and must log nothing at Warn.
    planner.Plan(&brain, nullptr, nullptr, {});
    // Now the goal already holds, so the next call finds none and logs its warning. That must be
    // the only message of the two calls.
    brain.World()->Set("has", true);
    planner.Plan(&brain, nullptr, nullptr, {});
    EXPECT_EQ(log.messages(), std::vector<std::string>{"[Oruvel]Error while calculating plan."});
}

}  // namespace
}  // namespace plannertest
