// Brains, goals and actuators on scene objects: adopting and running plans, the calculation delay,
// failures and black-listing, more urgent goals, and parts going away while a worker plans.
#include <gtest/gtest.h>

#include <thread>

#include "planner/actuator_component.h"
#include "planner/brain_behaviour.h"
#include "planner/goal_behaviour.h"
#include "planner/memory_component.h"
#include "planner/planner_mgr.h"
#include "planner_fixture.h"
#include "support/test_world.h"

namespace plannertest {
namespace {

using GameMain::ECS::Value;
using Oruvel::BrainBehaviour;
using Oruvel::GoalBehaviour;
using Oruvel::IActuator;
using Oruvel::MemoryComponent;
using Oruvel::PlannerMgr;
using Oruvel::Precondition;

using Events = std::vector<std::string>;

// An action that records the protocol's calls and ends when the test says so.
class ScriptedAction : public Oruvel::ActuatorComponent {
    ENGINE_COMPONENT("Tests.ScriptedAction")
public:
    // Not owned: AgentWorld points it at its own list, shared by its actions, so one sequence
    // shows how their calls interleave. While null, nothing is recorded.
    Events* events = nullptr;
    // Atomic because a planner worker may raise it in Precalculate while the test thread reads it,
    // as the test that destroys the agent does.
    std::atomic<int> expansions{0};

    // Ends the action from the test. The call returns after the brain has reacted, so tests check
    // the next action's events right away, without running a frame.
    void Finish() { ReportDone(); }
    void Fail() { ReportFailure(); }

    // Counts calls made during planning, then leaves the work to the base class so that the action
    // still plans normally.
    void Precalculate(Oruvel::ActuatorStack& stack) override {
        ++expansions;
        ActuatorComponent::Precalculate(stack);
    }
    void OnEnter(IActuator*, IActuator*, Precondition*, Precondition*) override {
        Record("enter " + GetName());
    }
    void OnExit(IActuator*, IActuator*, Precondition*, Precondition*) override {
        Record("leave " + GetName());
    }
    // A null next is written as "none", which is how a plan cut short differs in the record from
    // one that moved on or ran to its end.
    void Exit(IActuator* next) override {
        Record("exit " + GetName() + ">" + (next ? next->GetName() : "none"));
    }
    // The base class takes over both callbacks by move, so done and fail must not be used after
    // that call.
    void OnExecute(IActuator* previous, IActuator* next, Precondition* settings, Precondition* goalState,
                   Oruvel::ActionCallback done, Oruvel::ActionCallback fail) override {
        ActuatorComponent::OnExecute(previous, next, settings, goalState, std::move(done), std::move(fail));
        Record("run " + GetName());
    }

private:
    void Record(std::string e) {
        if (events) events->push_back(std::move(e));
    }
};

// Sets the pairs on top of what the state already holds, so a key given twice keeps its last
// value.
void Fill(Precondition* state, const Pairs& pairs) {
    for (const auto& [k, v] : pairs) state->Set(k, v);
}

// A scene with one agent object carrying memory, actions, goals and a brain, plus an optional
// planner manager on an object of its own. Tests add the parts, call Brain, then run frames.
struct AgentWorld {
    // Without a manager nothing answers the brain's requests, so the test plays that role and
    // calls OnDonePlanning itself.
    explicit AgentWorld(bool withManager = true, bool multiThread = false, int threads = 1,
                        Oruvel::PlannerSetting settings = {}) {
        if (withManager) {
            engine::GameObject* go = world.CreateGameObject("Planner");
            // The object stays inactive while the component is added and configured, so the
            // settings and warm-up counts are in place before activation brings the manager up.
            go->SetActive(false);
            mgr = go->AddComponent<PlannerMgr>(multiThread, threads);
            mgr->PlannerSetting = settings;
            mgr->NodeWarmUpCount = 100;
            mgr->BehaviorWarmUpCount = 500;
            go->SetActive(true);
        }
        agent = world.CreateGameObject("Agent");
        memory = agent->AddComponent<MemoryComponent>();
    }

    // The action writes into this world's event list and keeps the name used in the expected
    // events. Preconditions and effects are filled before any frame runs, so the first plan sees
    // them.
    ScriptedAction* Action(const std::string& name, const Pairs& pre, const Pairs& eff, float cost = 1) {
        auto* a = agent->AddComponent<ScriptedAction>();
        a->SetName(name);
        a->events = &events;
        a->Cost = cost;
        Fill(a->Preconditions(), pre);
        Fill(a->Effects(), eff);
        return a;
    }
    GoalBehaviour* Goal(const std::string& name, const Pairs& state, float priority = 1) {
        auto* g = agent->AddComponent<GoalBehaviour>();
        g->SetName(name);
        g->Priority = priority;
        Fill(g->GetGoalState(), state);
        return g;
    }
    // With planOnStart false the brain stays idle until the test asks for a goal or hands it a
    // plan. The returned pointer lets a test set more fields before the first frame.
    BrainBehaviour* Brain(bool planOnStart = true) {
        // Fields set now are read by Start, before the next frame.
        brain = agent->AddComponent<BrainBehaviour>();
        brain->SetName("agent");
        brain->IsCalculateNewGoalOnStart = planOnStart;
        return brain;
    }
    // Runs frames until the brain has no request out.
    void Settle(int maxFrames = 10) {
        // Gives up quietly after maxFrames, so callers check the outcome themselves. Brain must
        // have been called first, since the pointer is null until then.
        for (int i = 0; i < maxFrames && brain->IsPlanning(); ++i) world.RunFrames(1);
    }
    std::string CurrentAction() const {
        IActuator* a = brain->CurrentActionState().Actuator;
        return a ? a->GetName() : "none";
    }

    Events events;  // first, so it outlives the objects that write into it as the world ends
    qbtest::HeadlessWorld world;
    PlannerMgr* mgr = nullptr;
    engine::GameObject* agent;
    MemoryComponent* memory;
    BrainBehaviour* brain = nullptr;
};

// Have needs has, which Use gives, but Use needs hasTool, which Fetch gives. The search works back
// from the goal, and the plan runs forward as Fetch, then Use.
TEST(Brain, AdoptsAPlanAndRunsItActionByAction) {
    AgentWorld w;
    Fill(w.memory->GetWorldState(), {{"has", false}});
    ScriptedAction* fetch = w.Action("Fetch", {}, {{"hasTool", true}});
    ScriptedAction* use = w.Action("Use", {{"hasTool", true}}, {{"has", true}});
    GoalBehaviour* goal = w.Goal("Have", {{"has", true}});
    w.Brain();
    w.world.RunFrames(1);  // starts and posts; the manager plans it in the same frame
    EXPECT_TRUE(w.brain->IsPlanning());
    w.world.RunFrames(1);  // delivered
    EXPECT_FALSE(w.brain->IsPlanning());
    EXPECT_EQ(w.brain->GetCurrentGoal(), goal);
    // Every action of the plan is entered before the first one runs, hence "enter Use" ahead of
    // "run Fetch".
    EXPECT_EQ(w.events, (Events{"enter Fetch", "enter Use", "run Fetch"}));
    // Being entered does not enable an action: Use stays disabled until its turn comes.
    EXPECT_TRUE(fetch->enabled());
    EXPECT_FALSE(use->enabled());
    EXPECT_EQ(w.brain->GetStartingPlan().Steps().size(), 2u);

    w.events.clear();
    fetch->Finish();
    EXPECT_EQ(w.events, (Events{"exit Fetch>Use", "run Use"}));
    EXPECT_EQ(fetch->NextAction(), use);
    EXPECT_EQ(use->PreviousAction(), fetch);
    EXPECT_EQ(use->NextAction(), nullptr);

    w.events.clear();
    use->Finish();
    // The last action gets itself as the next one in Exit, although its NextAction is null. An
    // exit to "none" is what disabling the brain gives instead.
    EXPECT_EQ(w.events, (Events{"exit Use>Use"}));
    EXPECT_EQ(w.CurrentAction(), "none");
}

// The plan ended within the calculation delay: planning starts as soon as the delay is over
// instead of never.
TEST(Brain, PlanningThatTheDelayHeldBackStartsLater) {
    AgentWorld w;
    Fill(w.memory->GetWorldState(), {{"has", false}});
    ScriptedAction* get = w.Action("Get", {}, {{"has", true}});
    w.Goal("Have", {{"has", true}});
    w.Brain();
    w.world.RunFrames(2);
    ASSERT_EQ(w.CurrentAction(), "Get");
    // Kept to show below that a second calculation really took place, since the current action has
    // the same name before and after.
    float started = w.brain->LastCalculationTime;
    // Only two frames have passed since planning began, so the delay still holds and the brain
    // stays idle. Nothing here sets has to true in memory, so the same goal is wanted again
    // afterwards.
    get->Finish();
    EXPECT_FALSE(w.brain->IsPlanning());
    w.world.RunSeconds(0.6);
    EXPECT_GT(w.brain->LastCalculationTime, started + w.brain->CalculationDelay);
    EXPECT_EQ(w.CurrentAction(), "Get");  // planned and adopted again
}

// One row: how many seconds pass after the first request, whether the second one is forced, and
// whether it may start.
struct DelayCase {
    const char* name;
    bool force;
    double after;
    bool starts;
};

class CalculationDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(CalculationDelayTest, UnforcedStartsWaitForTheDelay) {
    // No manager, so the request stays out until the test answers it and the timing depends on the
    // test alone.
    AgentWorld w(false);
    w.Brain(false);
    w.world.RunFrames(1);
    ASSERT_TRUE(w.brain->CalculateNewGoal(true));
    EXPECT_FALSE(w.brain->CalculateNewGoal(true));  // the request is still out
    // A null goal means no plan was found. It closes the open request, so that only the delay can
    // refuse the next one.
    w.brain->OnDonePlanning(nullptr);
    w.world.RunSeconds(GetParam().after);
    // The 0.3 and 0.6 second rows lie on either side of the default delay; changing that default
    // beyond them breaks these cases.
    EXPECT_EQ(w.brain->CalculateNewGoal(GetParam().force), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculationDelayTest,
                         ::testing::Values(DelayCase{"unforced_too_soon", false, 0.3, false},
                                           DelayCase{"unforced_after_the_delay", false, 0.6, true},
                                           DelayCase{"forced_ignores_the_delay", true, 0.1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Brain, FailureFromAnActionThatIsNotCurrentOnlyLogs) {
    qbtest::LogCapture log;
    AgentWorld w;
    Fill(w.memory->GetWorldState(), {{"has", false}});
    w.Action("Get", {}, {{"has", true}});
    // No goal wants x, so this action is never part of the plan, yet it belongs to the same agent.
    ScriptedAction* other = w.Action("Other", {}, {{"x", true}});
    w.Goal("Have", {{"has", true}});
    w.Brain();
    w.world.RunFrames(2);
    ASSERT_EQ(w.CurrentAction(), "Get");
    w.brain->WarnActionFailure(other);
    EXPECT_TRUE(
        log.Contains("[Oruvel]Action FPS Action('Other') warned for failure but is not current action."));
    EXPECT_FALSE(w.brain->IsPlanning());
    EXPECT_EQ(w.CurrentAction(), "Get");
}

// High (5) beats Low (1) at first. MakeA's failure bars High, so Low is planned; once the bar has
// run out, High wins again.
TEST(Brain, FailedGoalIsBlackListedForItsErrorDelay) {
    AgentWorld w;
    Fill(w.memory->GetWorldState(), {{"a", false}, {"b", false}});
    ScriptedAction* makeA = w.Action("MakeA", {}, {{"a", true}});
    w.Action("MakeB", {}, {{"b", true}});
    GoalBehaviour* high = w.Goal("High", {{"a", true}}, 5);
    GoalBehaviour* low = w.Goal("Low", {{"b", true}}, 1);
    // Still in time for the first plan, as no frame has run since the brain was added.
    w.Brain()->IsBlackListGoalOnFailure = true;
    w.world.RunFrames(2);
    ASSERT_EQ(w.brain->GetCurrentGoal(), high);

    makeA->Fail();
    EXPECT_TRUE(w.brain->IsBlackListed(high));
    // The set offered for planning must leave the barred goal out, otherwise its higher priority
    // would win again at once.
    const auto& offered = w.brain->GetGoalsSet();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), high), 0);
    w.Settle();
    EXPECT_EQ(w.brain->GetCurrentGoal(), low);

    // Waits out the bar. The check follows a new calculation, and a is still false in memory, so
    // High is still worth planning.
    w.world.RunSeconds(0.6);
    ASSERT_TRUE(w.brain->CalculateNewGoal(true));
    EXPECT_FALSE(w.brain->IsBlackListed(high));
    w.Settle();
    EXPECT_EQ(w.brain->GetCurrentGoal(), high);
}

TEST(Brain, MoreUrgentGoalWaitsForANonInterruptableActionToEnd) {
    AgentWorld w;
    Fill(w.memory->GetWorldState(), {{"a", false}, {"b", false}});
    ScriptedAction* slow = w.Action("Slow", {}, {{"a", true}});
    w.Action("MakeB", {}, {{"b", true}});
    GoalBehaviour* low = w.Goal("Low", {{"a", true}}, 1);
    GoalBehaviour* urgent = w.Goal("Urgent", {{"b", true}}, 9);
    // Keeps the goal with priority 9 out of the first plan. Otherwise it would win over Low at the
    // start and there would be nothing to interrupt.
    urgent->IsWarnPossibleGoal = false;
    GoalBehaviour* minor = w.Goal("Minor", {{"b", true}}, 0.5f);
    w.Brain();
    w.world.RunFrames(2);
    ASSERT_EQ(w.brain->GetCurrentGoal(), low);
    ASSERT_FALSE(slow->IsInterruptable());

    // Minor has 0.5 against the running goal's 1.
    w.brain->WarnPossibleGoal(minor);  // less urgent than the running goal: ignored
    EXPECT_FALSE(w.brain->IsInterruptOnNextTimeTransition());

    urgent->IsWarnPossibleGoal = true;
    // Lets the calculation delay pass first, so that the only thing holding back planning below is
    // the running action.
    w.world.RunSeconds(0.6);
    w.brain->WarnPossibleGoal(urgent);
    EXPECT_TRUE(slow->IsInterruptable());  // asked to stop
    EXPECT_TRUE(w.brain->IsInterruptOnNextTimeTransition());
    EXPECT_FALSE(w.brain->IsPlanning());
    w.world.RunFrames(3);
    EXPECT_EQ(w.brain->GetCurrentGoal(), low);  // still running the old plan

    // The end of the action is the transition the brain waited for: the new request goes out
    // inside this call.
    slow->Finish();
    EXPECT_TRUE(w.brain->IsPlanning());
    w.Settle();
    EXPECT_EQ(w.brain->GetCurrentGoal(), urgent);
    EXPECT_EQ(w.CurrentAction(), "MakeB");
}

TEST(Brain, NoPlanKeepsTheRunningPlanAndWarnsOnlyWithoutOne) {
    qbtest::LogCapture log;
    AgentWorld w(false);
    Fill(w.memory->GetWorldState(), {{"has", false}});
    ScriptedAction* get = w.Action("Get", {}, {{"has", true}});
    GoalBehaviour* goal = w.Goal("Have", {{"has", true}});
    w.Brain(false);
    w.world.RunFrames(1);
    // With no plan running, a null result is worth a warning; the same call further down, with a
    // plan running, must change nothing and stay silent.
    w.brain->OnDonePlanning(nullptr);
    EXPECT_TRUE(log.Contains("[Oruvel]Brain FPSBrain ('agent') could not find a plan"));

    Oruvel::Plan plan;
    plan.Enqueue(get, nullptr);
    // The brain takes the steps from the goal it is handed, so the plan must be set before
    // OnDonePlanning.
    goal->SetPlan(plan);
    w.brain->OnDonePlanning(goal);
    ASSERT_EQ(w.CurrentAction(), "Get");
    // Drops the earlier warning, which would otherwise make the last check on the log fail.
    log.Clear();
    w.brain->OnDonePlanning(nullptr);
    EXPECT_EQ(w.CurrentAction(), "Get");
    EXPECT_EQ(w.brain->GetCurrentGoal(), goal);
    EXPECT_FALSE(log.Contains("could not find a plan"));

    GoalBehaviour* stranger = w.Goal("Stranger", {});
    w.brain->WarnGoalEnd(stranger);
    EXPECT_TRUE(log.Contains(
        "[Oruvel][GoapAgent] Goal FPS Goal('Stranger') warned for end but is not current goal."));
}

TEST(Brain, DisablingExitsTheRunningAction) {
    AgentWorld w;
    Fill(w.memory->GetWorldState(), {{"has", false}});
    w.Action("Get", {}, {{"has", true}});
    w.Goal("Have", {{"has", true}});
    w.Brain();
    w.world.RunFrames(2);
    w.events.clear();
    w.brain->set_enabled(false);
    // There is no next action, so Exit gets null, and the brain forgets both goal and action.
    EXPECT_EQ(w.events, Events{"exit Get>none"});
    EXPECT_EQ(w.brain->GetCurrentGoal(), nullptr);
    EXPECT_EQ(w.CurrentAction(), "none");
}

TEST(Brain, PlanValuesLiveForOnePlan) {
    qbtest::LogCapture log;
    AgentWorld w(false);
    ScriptedAction* get = w.Action("Get", {}, {{"has", true}});
    GoalBehaviour* goal = w.Goal("Have", {{"has", true}});
    w.Brain(false);
    w.world.RunFrames(1);
    // Set before any plan is adopted; adopting the next one clears it. Reading it afterwards gives
    // an empty value and a log line.
    w.brain->SetPlanValue("target", 7);
    EXPECT_TRUE(w.brain->IsHasPlanValue("target"));
    EXPECT_EQ(w.brain->GetPlanValue("target"), Value(7));
    Oruvel::Plan plan;
    plan.Enqueue(get, nullptr);
    goal->SetPlan(plan);
    w.brain->OnDonePlanning(goal);
    EXPECT_FALSE(w.brain->IsHasPlanValue("target"));
    EXPECT_TRUE(w.brain->GetPlanValue("target").empty());
    EXPECT_TRUE(log.Contains("plan value 'target' was never set"));
}

TEST(PlannerComponents, TextForms) {
    AgentWorld w(false);
    ScriptedAction* a = w.Action("A", {}, {});
    ScriptedAction* b = w.Action("B", {}, {});
    GoalBehaviour* goal = w.Goal("G", {});
    w.Brain(false);
    EXPECT_EQ(w.brain->ToString(), "FPSBrain ('agent')");
    EXPECT_EQ(goal->ToString(), "FPS Goal('G')");
    EXPECT_EQ(a->ToString(), "FPS Action('A')");
    // Holds no settings yet, so the text is the bare name. With settings, each entry follows as
    // key='value' in the order it was set.
    Oruvel::ActuatorStack record;
    EXPECT_EQ(a->ToString(record), "Action('A')");
    Precondition* settings = Precondition::Instantiate();
    settings->Set("stall", 2);
    settings->Set("shop", "market");
    record.Settings = settings;
    EXPECT_EQ(a->ToString(record), "Action('A') - stall='2' ; shop='market' ; ");
    Oruvel::Plan plan;
    plan.Enqueue(a, settings);
    plan.Enqueue(b, nullptr);
    EXPECT_EQ(GoalBehaviour::PlanToString(plan), "Plan('FPS Action('A')', 'FPS Action('B')')");
    // The record and the plan both point at these settings, so they go back only after the last
    // text has been made.
    settings->Recycle();

    auto* unnamed = w.agent->AddComponent<GoalBehaviour>();
    // A goal without a name of its own answers with its type's name.
    EXPECT_EQ(unnamed->GetName(), "Oruvel.GoalBehaviour");
    EXPECT_EQ(w.brain->IsActive(), true);
    EXPECT_FALSE(a->IsActive());  // actions wait, disabled, for their turn
}

// The agent's object goes away while a worker is inside its (endless) search: the worker drops it,
// no result is delivered, and the manager goes on serving others.
TEST(Brain, DestroyingAnAgentDuringItsSearchAbandonsIt) {
    // Large enough that the search is still running when the agent is destroyed.
    Oruvel::PlannerSetting huge;
    huge.MaxIterations = 2000000;
    AgentWorld w(true, true, 2, huge);
    // A gives g but needs h, and B gives h but needs g. Neither is in memory, so working back from
    // g leads to h, then to g again, without end. Each effect does exist, so the goal does not
    // look unreachable beforehand.
    ScriptedAction* loopA = w.Action("A", {{"h", true}}, {{"g", true}});
    w.Action("B", {{"g", true}}, {{"h", true}});
    w.Goal("G", {{"g", true}});
    w.Brain();
    w.world.RunFrames(1);
    while (loopA->expansions.load() < 100) std::this_thread::yield();
    // Runs while the worker is known to be searching, as the count has passed 100. It also
    // destroys loopA, which must not be touched from here on.
    engine::DestroyImmediate(w.agent);

    // A brain outside the scene, independent of the destroyed agent, to show that the manager
    // still takes and answers requests.
    TestBrain other({{"has", false}});
    other.Action("Get", {}, {{"has", true}});
    Oruvel::IGoal* goal = &other.Goal("Have", {{"has", true}});
    bool answered = false;
    // The flag turns true only for the expected goal, so a null or different answer fails the test
    // as well. The callback refers to locals, which must outlive the request.
    w.mgr->Plan(&other, nullptr, nullptr, [&](Oruvel::IGoal* g) { answered = g == goal; });
    // The frame limit turns a lost answer into a failed check instead of a test that hangs.
    for (int i = 0; i < 100000 && !answered; ++i) w.world.RunFrames(1);
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace plannertest
