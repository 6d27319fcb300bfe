// The combat classes as the scripts reach them: the vocabulary tables, a stack machine driven by
// script functions (one function is one state), and a robot's parts found and driven by name.
#include "combat/lua/lua_bindings.h"

#include "combat/camp.h"
#include "combat/health_component.h"
#include "combat_fixture.h"
#include "ecs/ecs_types.h"
#include "ecs/lua/lua_bindings.h"
#include "lua/platform_bindings.h"
#include "luabind/luabind.h"
#include "planner/lua_bindings.h"
#include "planner/planner_types.h"
#include "support/lua_eval.h"

namespace {

// The script state is a member of this class, so it is destroyed before the world and the context
// of the base fixture, while the objects that scripts refer to still exist.
class CombatLua : public combattest::CombatTest {
protected:
    // The engine and combat types are registered once, behind a static flag in the base
    // constructor. The ECS and planner types are registered here for every test, so those calls
    // must bear repetition within one process.
    void SetUp() override {
        GameMain::ECS::RegisterEcsTypes();
        Oruvel::RegisterPlannerTypes();
        lua::RegisterPlatformBindings(state);
        GameMain::ECS::RegisterEcsBindings(state);
        Oruvel::RegisterPlannerBindings(state);
        combat::RegisterCombatBindings(state);
        L = state.L();
    }
    std::string Eval(const std::string& chunk) { return qbtest::EvalLua(L, chunk); }
    luabind::State state;
    // Borrowed from state, and null until SetUp has run.
    lua_State* L = nullptr;
};

TEST_F(CombatLua, TheVocabularyReadsAsThePartsNameIt) {
    // Key and value differ, and both spellings are part of what scripts depend on: the key is what
    // they write, the value is the property name they get.
    EXPECT_EQ(Eval("return Scripts.EP.CurUsingEuipmentID"), "CurUsingEuipmentName");
    EXPECT_EQ(
        Eval("return Scripts.EEVT.OnReBorn .. ' ' .. Scripts.GCP.Diffcult .. ' ' .. Scripts.GCE.RobotDie"),
        "OnReBorn Diffcult RobotDie");
    // Adding the three members gives 11 only if they reach the script as values Lua can do
    // arithmetic on.
    EXPECT_EQ(
        Eval("return Scripts.EM_ACT_STATE.Die + Scripts.EM_AIM_MODE.Aim_1 + Scripts.EM_GUN_TYPE.HandGun"),
        "11");
    EXPECT_EQ(Eval("return Scripts.AICond.Data.TargeInFireRange"), "TargeInFireRange");
    EXPECT_EQ(Eval("return Scripts.CSFightingPanel.EquiptmentType.HandGun"), "1");
    EXPECT_EQ(Eval("return tostring(Scripts.CSFightingPanel.Inst)"), "nil");
}

TEST_F(CombatLua, AScriptStateMachineKnowsAFunctionAsTheSameStateAndHandsOver) {
    // Both names are declared before the bodies so that idle captures the local run, not a nil
    // global. The first Update finds an empty stack; the second runs idle, which replaces itself
    // with run; the third runs run. CheckStateRun(idle) then adds nothing, since idle has left the
    // stack. That gives "idle,run", true and a Count of 1.
    EXPECT_EQ(Eval(R"(
        local fsm = Scripts.FPSFsm()
        local log = {}
        local idle, run
        idle = function(m, go) log[#log + 1] = 'idle'; m:PopState(); m:PushState(run) end
        run = function(m, go) log[#log + 1] = 'run' end
        fsm:Update(nil)
        fsm:PushState(idle)
        fsm:Update(nil)
        local switched = fsm:IsInState(run) and not fsm:IsInState(idle)
        fsm:Update(nil)
        fsm:CheckStateRun(idle, nil)
        return table.concat(log, ',') .. ' ' .. tostring(switched) .. ' ' .. fsm.Count)"),
              "idle,run true 1");
}

TEST_F(CombatLua, ARobotsHealthIsReachedByNameAndTakesDamage) {
    engine::GameObject* bot = Actor<Scripts::CampComponent, Scripts::HealthComponent>("Bot");
    Load(bot);
    // lua_setglobal pops the pushed object, so the stack is balanced again before the chunk looks
    // it up as bot.
    luabind::Push(L, bot);
    lua_setglobal(L, "bot");
    // A nil attacker is accepted. CurrentHealthProgress and IsAlive are read as fields here,
    // without a call; one point of three left gives 33 and a living bot.
    EXPECT_EQ(Eval(R"(
        local h = bot:GetComponent('Scripts.HealthComponent')
        h.MaxHP = 3
        h.CurrentHP = 3
        local first = h:TakeDamage(nil, 2, Vector3.zero, Vector3(1, 0, 0), true)
        return tostring(first) .. ' ' .. h.CurrentHealthProgress .. ' ' .. tostring(h.IsAlive))"),
              "true 33 true");
}

}  // namespace
