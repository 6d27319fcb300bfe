// The planning library as scripts drive it: an agent set up from Lua that plans and runs its plan,
// requests posted by a script, states with vectors and script predicates, and the library's logger.
#include "planner/lua_bindings.h"

#include <gtest/gtest.h>

#include "ecs/ecs_types.h"
#include "ecs/lua/lua_bindings.h"
#include "lua/platform_bindings.h"
#include "luabind/luabind.h"
#include "planner/planner_types.h"
#include "support/lua_eval.h"
#include "support/test_world.h"

namespace Oruvel {
namespace {

// Each test gets a fresh world, log capture and Lua state. Members are destroyed in reverse order
// of declaration, so the Lua state goes first, while the world and the log capture still exist.
// Keep that order when adding members.
class PlannerLua : public ::testing::Test {
protected:
    // Types are registered ahead of the bindings, and L is taken last. L is null until this has
    // run, so no chunk can be evaluated before it.
    void SetUp() override {
        GameMain::ECS::RegisterEcsTypes();
        RegisterPlannerTypes();
        lua::RegisterPlatformBindings(state);
        GameMain::ECS::RegisterEcsBindings(state);
        RegisterPlannerBindings(state);
        L = state.L();
    }

    // Gives the chunk's result as text, so a chunk that returns nothing, like kAgent, is compared
    // with "nil". Globals outlive the call: Agent, set by one chunk, is read by the next ones.
    std::string Eval(const std::string& chunk) { return qbtest::EvalLua(L, chunk); }

    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    luabind::State state;
    // Borrowed from state and valid as long as it lives.
    lua_State* L = nullptr;
};

// The agent of a script: a manager, a memory, two actions, a goal and a brain, all added by name.
constexpr const char* kAgent = R"(
    local planner = GameObject('Planner')
    planner:SetActive(false)
    local mgr = planner:AddComponent('Oruvel.PlannerMgr')
    mgr.NodeWarmUpCount = 100
    mgr.BehaviorWarmUpCount = 500
    planner:SetActive(true)
    local agent = GameObject('Agent')
    local memory = agent:AddComponent('Oruvel.MemoryComponent')
    memory:GetWorldState():Set('has', false)
    local fetch = agent:AddComponent('Oruvel.ActuatorComponent')
    fetch.Name = 'Fetch'
    fetch.Effects:Set('hasTool', true)
    local use = agent:AddComponent('Oruvel.ActuatorComponent')
    use.Name = 'Use'
    use.Preconditions:Set('hasTool', true)
    use.Effects:Set('has', true)
    local goal = agent:AddComponent('Oruvel.GoalBehaviour')
    goal.Name = 'Have'
    goal:GetGoalState():Set('has', true)
    local brain = agent:AddComponent('Oruvel.BrainBehaviour')
    brain.Name = 'agent'
    Agent = {mgr = mgr, brain = brain, fetch = fetch, use = use, goal = goal}
)";

// The goal wants has, which Use sets but only with hasTool, and Fetch sets hasTool. The plan is
// therefore Fetch, then Use: two steps, with Fetch current and enabled.
TEST_F(PlannerLua, AnAgentSetUpByAScriptPlansAndRunsItsPlan) {
    ASSERT_EQ(Eval(kAgent), "nil");
    world.RunFrames(2);  // the brain starts and posts; the plan is delivered the next frame
    EXPECT_EQ(
        Eval(
            "local b = Agent.brain; return tostring(b.IsPlanning) .. ' ' .. tostring(b:GetCurrentGoal() == "
            "Agent.goal)"
            " .. ' ' .. tostring(b.CurrentActionState.Actuator == Agent.fetch) .. ' ' .. #b:GetStartingPlan()"
            " .. ' ' .. tostring(Agent.fetch.enabled)"),
        "false true true 2 true");
    // No frame runs between the call and the checks, so the brain must move on to Use, and link it
    // to Fetch, inside WarnActionEnd itself.
    EXPECT_EQ(Eval("Agent.brain:WarnActionEnd(Agent.fetch); local b = Agent.brain; "
                   "return tostring(b.CurrentActionState.Actuator == Agent.use) .. ' ' .. "
                   "tostring(Agent.use.PreviousAction == Agent.fetch)"),
              "true true");
    // The extra parentheses cut pcall's results to the first, so the error text is dropped and
    // only the status comes back.
    EXPECT_EQ(Eval("return (pcall(Agent.brain.WarnActionEnd, Agent.brain, Agent.brain))"), "false")
        << "a component that is not an action is refused";
}

TEST_F(PlannerLua, AScriptPostsAPlanRequestAndGetsTheGoalBack) {
    ASSERT_EQ(Eval(kAgent), "nil");
    // Lets the brain's own first plan arrive before the script posts another request.
    world.RunFrames(3);
    // Got tells three outcomes apart: 'none' if the callback never runs, 'no goal' if it gets nil,
    // and the goal's name otherwise.
    ASSERT_EQ(Eval(R"(
        Got = 'none'
        Agent.brain.IsCalculateNewGoalOnStart = false
        local work = Agent.mgr:Plan(Agent.brain, nil, Agent.goal:GetPlan(), function(goal)
            Got = goal and goal.Name or 'no goal'
        end)
        return tostring(work.Brain == Agent.brain)
    )"),
              "true");
    world.RunFrames(2);
    EXPECT_EQ(Eval("return Got"), "Have");
}

TEST_F(PlannerLua, StatesFromScripts) {
    // Adjacent literals join without a separator, so each piece must end where Lua can start a new
    // token. In the fourth row the predicate sees x (1 against 5) and y (2 against 5) but accepts
    // only y, hence a count of 1; the sort frees the result from the order of the entries. In the
    // last row the right operand of + wins, giving 2.
    const std::pair<const char*, const char*> cases[] = {
        {"local a, b = Oruvel.Precondition.Instantiate(), Oruvel.IPrecondition.Instantiate()"
         "a:Set('pos', Vector3(1, 2, 3)); b:Set('pos', Vector3(1, 2, 3))"
         "local r = tostring(a:IsHasAny(b)) .. ' ' .. a:Get('pos').y; a:Recycle(); b:Recycle(); return r",
         "true 2.0"},
        {"local a = Oruvel.Precondition(); a.DictValues = {hp = 3, alive = true}"
         "local r = a.Count .. ' ' .. a:Get('hp') .. ' ' .. tostring(a:Get('alive')); a:Recycle(); return r",
         "2 3 true"},
        {"local a = Oruvel.Precondition(); a:Set('n', 1)"
         "local r = a:Get('missing', 0) .. ' ' .. tostring(a:Get('missing')); a:Recycle(); return r",
         "0 nil"},
        {"local a, b = Oruvel.Precondition(), Oruvel.Precondition()"
         "a:Set('x', 1); a:Set('y', 2); b:Set('x', 5); b:Set('y', 5)"
         "local seen = {}"
         "local n = a:MissingDifference(b, nil, Oruvel.Precondition.NoLimit, function(key, mine, theirs)"
         "  seen[#seen + 1] = key .. mine .. theirs; return key == 'y' end)"
         "table.sort(seen); a:Recycle(); b:Recycle(); return n .. ' ' .. table.concat(seen, ',')",
         "1 x15,y25"},
        {"local a, b = Oruvel.Precondition(), Oruvel.Precondition(); a:Set('k', 1); b:Set('k', 2)"
         "local c = a + b; local r = c:Get('k') .. ' ' .. tostring(a:IsHasAnyConflict(b))"
         "a:Recycle(); b:Recycle(); c:Recycle(); return r",
         "2 true"},
    };
    for (const auto& [chunk, expected] : cases) EXPECT_EQ(Eval(chunk), expected) << chunk;
}

TEST_F(PlannerLua, TheLibraryLoggerFromScripts) {
    EXPECT_EQ(Eval("Oruvel.OruvelLog.Inst:Warn('plan {0}', 'none'); return Oruvel.OruvelLog.Level"), "3");
    // Level and exact text must match within one entry, so the entries are walked and a single
    // match is enough.
    bool logged = false;
    for (const auto& e : log.entries())
        logged |= e.level == engine::LogLevel::Warning && e.message == "[Oruvel]plan none";
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace Oruvel
