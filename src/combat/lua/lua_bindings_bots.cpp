// The bot agent: state dictionaries, the data provider and brain, the agent and its planner, the
// blackboard and sensors, the ten actions, the actuators and the AI state machine.
#include "combat/ai_dictionaries.h"
#include "combat/ai_state_machine.h"
#include "combat/blackboard.h"
#include "combat/fps_actions.h"
#include "combat/fps_actuators.h"
#include "combat/fps_agent.h"
#include "combat/fps_planner.h"
#include "combat/lua/lua_bindings.h"
#include "combat/lua/lua_bindings_support.h"
#include "combat/robot.h"
#include "engine/animator.h"
#include "engine/navigation.h"
#include "engine/transform.h"

namespace Scripts {
namespace {

using GameMain::ECS::EcsSystem;
using GameMain::ECS::EntityComponent;
using GameMain::ECS::Value;

std::shared_ptr<AIStringBoolDictionary> MakeBoolDict() {
    return std::make_shared<AIStringBoolDictionary>();
}
// Keeps a missing key apart from a stored false. After Set("x", false) this returns false, while a
// key that was not set returns nullopt. A plain bool would merge the two cases.
std::optional<bool> DictGet(const AIStringBoolDictionary& d, const std::string& key) {
    bool v = false;
    if (!d.TryGetValue(key, v)) return std::nullopt;
    return v;
}
void DictSet(AIStringBoolDictionary& d, const std::string& key, bool v) {
    d.Set(key, v);
}
int32_t DictCount(const AIStringBoolDictionary& d) {
    return d.Count();
}
bool DictHas(const AIStringBoolDictionary& d, const std::string& key) {
    return d.ContainsKey(key);
}
bool DictRemove(AIStringBoolDictionary& d, const std::string& key) {
    return d.Remove(key);
}
void DictClear(AIStringBoolDictionary& d) {
    d.Clear();
}
// Builds a separate list of names, so a script can walk it while it sets or removes entries
// without disturbing an iterator into the dictionary. Keys added afterwards do not appear in a
// list already returned.
std::vector<std::string> DictKeys(const AIStringBoolDictionary& d) {
    std::vector<std::string> out;
    for (const auto& [k, v] : d) out.push_back(k);
    return out;
}

// Points at the robot's own dictionary and runs no robot code, so it shows whatever WorldData
// holds now. Use RefreshedWorld when GetWorldState should run first.
AIStringBoolDictionary* WorldOf(Robot& r) {
    return &r.WorldData;
}
// Taking the address works because GetWorldState returns a reference, not a temporary. The script
// is given that dictionary itself, so the pointer must not outlive its owner.
AIStringBoolDictionary* RefreshedWorld(Robot& r) {
    return &r.GetWorldState();
}
// Same arrangement as RefreshedWorld: each call runs CreateGoalState and passes on the address of
// the dictionary it refers to.
AIStringBoolDictionary* GoalsOf(Robot& r) {
    return &r.CreateGoalState();
}
BlackBoard* BoardOf(Robot& r) {
    return r.GetBlackBoard();
}
// The goal dictionary is exposed by address, so a script that edits the result edits what NextGoal
// refers to, not a private copy.
AIStringBoolDictionary* NextGoalOf(FPSBrain& b) {
    return &b.NextGoal();
}
void TickBrain(FPSBrain& b, Robot* r) {
    b.Tick(r);
}

// The pointer is to const, unlike those for the world and goal dictionaries. Changes are meant to
// go through AddPrecondition and RemovePrecondition, bound further down, and likewise through
// AddEffect and RemoveEffect for EffOf.
const AIStringBoolDictionary* PreOf(const FPSAction& a) {
    return &a.Preconditions();
}
const AIStringBoolDictionary* EffOf(const FPSAction& a) {
    return &a.Effects();
}
// Scripts see both this call and the Cost field. The field reads the stored number, while this
// runs GetCost, so the two need not agree.
float CostOf(FPSAction& a) {
    return a.GetCost();
}
float WeightOf(FPSAction& a) {
    return a.GetWeight();
}
engine::Vector3 TargetPosOf(FPSAction& a) {
    return a.GetTargetPos();
}
bool CheckOf(FPSAction& a, engine::GameObject* go, BlackBoard* bb) {
    return a.CheckPrecondition(go, bb);
}
bool PerformOf(FPSAction& a, engine::GameObject* go, BlackBoard* bb) {
    return a.Perform(go, bb);
}
bool RequireOf(FPSAction& a) {
    return a.RequireInRange();
}
bool MoveOf(FPSAction& a, engine::GameObject* go, BlackBoard* bb) {
    return a.MoveAgent(go, bb);
}
bool DoneOf(FPSAction& a) {
    return a.IsHadDone();
}
std::string TypeNameOf(const FPSAction& a) {
    return a.TypeName();
}

// Returns a copy of the list holding the same action pointers. Adding to or removing from the
// returned list leaves the agent alone; AddAction and RemoveAction are the calls that change the
// agent's own set.
std::vector<FPSAction*> ActionsOf(const FPSAgent& a) {
    return a.availableActions_;
}
// Copies the current plan, first step to last, from the agent's container into a vector. It is a
// snapshot: steps the agent finishes later remain in it.
std::vector<FPSAction*> PlanOf(const FPSAgent& a) {
    return {a.currentActions_.begin(), a.currentActions_.end()};
}
FPSAction* GetActionOf(FPSAgent& a, const std::string& t) {
    return a.GetAction(t);
}
engine::Transform* AimOf(const FPSAgent& a) {
    return a.AimTransform.get();
}

// Lets scripts plan without owning a planner object. A null world is treated as an empty one, and
// goal with value forms the single condition to reach. No plan gives nullopt, which differs from a
// plan with zero steps, returned as an empty vector.
std::optional<std::vector<FPSAction*>> MakePlanFor(engine::GameObject* go, std::vector<FPSAction*> actions,
                                                   const AIStringBoolDictionary* world,
                                                   const std::string& goal, bool value, Robot* goap) {
    // Created on the first call and then reused, so whatever the planner keeps between calls is
    // shared by the scripts that call this.
    static FPSPlanner planner;
    AIStringBoolDictionary none;
    // Both arms of the conditional are lvalues, so the world is not copied on the way in. The
    // actions vector is this function's own copy, and the caller's list stays as it was whatever
    // the planner does with it.
    auto plan = planner.MakePlan(go, actions, world ? *world : none, {goal, value}, goap);
    if (!plan) return std::nullopt;
    // Converts the planner's container into a vector, keeping the order of the steps. The elements
    // stay raw pointers to the existing actions.
    return std::vector<FPSAction*>(plan->begin(), plan->end());
}

Value BoardGet(const BlackBoard& b, const std::string& key) {
    return b.GetData(key);
}
void BoardAdd(BlackBoard& b, const std::string& key, Value v) {
    b.AddData(key, v);
}
engine::GameObject* SensorTarget(const EnemySensor& s) {
    return s.TargetObject.get();
}

// Constructor<> in the binding takes the address of a factory function, so the template must be
// named with its type, as in MakeSystem<AiSystem>. A further system with a default constructor can
// reuse it.
template <class S>
std::shared_ptr<S> MakeSystem() {
    return std::make_shared<S>();
}

// The machine's states and transitions, as the components they are.
engine::Component* AsComponent(IAiState* s) {
    return dynamic_cast<engine::Component*>(s);
}
// A null result has two possible causes: the machine has no current state, or that state is not a
// component.
engine::Component* CurrentOf(const StateMachine& m) {
    return AsComponent(m.CurrentState());
}
engine::Component* StateOf(const StateMachine& m, const std::string& t) {
    return AsComponent(m.GetState(t));
}
using ScriptTransition = std::function<std::optional<std::string>(engine::Component*)>;
// The lambda copies f, so the callback stays alive for as long as the machine keeps the
// transition. An empty f answers nullopt, the same as a callback that returns no value. The
// callback receives the state as a component, which may be null.
void AddGeneric(StateMachine& m, ScriptTransition f, int32_t priority) {
    m.AddGenericTransition([f](IAiState* s) { return f ? f(AsComponent(s)) : std::nullopt; }, priority);
}
// Attaches the transition to one state, where AddGeneric hands it to the machine. It is appended
// at the end of the state's list; priority is stored in the AiTransition, and nothing is sorted at
// this point.
void AddTransition(AiState& s, ScriptTransition f, int32_t priority) {
    s.ListTransition().push_back(std::make_shared<AiTransition>(
        priority, [f](IAiState* st) { return f ? f(AsComponent(st)) : std::nullopt; }));
}
void SetSMOf(AiState& s, StateMachine* m) {
    s.SetSM(m);
}
// Wrapping the point in std::optional selects the GoTo overload for positions, and the target
// passed on is never empty. Both callbacks are moved, so they belong to the goto state from here
// on.
void GoToPos(AiStateGoto& g, engine::Vector3 p, std::function<void()> done, std::function<void()> fail) {
    g.GoTo(std::optional<engine::Vector3>(p), std::move(done), std::move(fail));
}
void GoToTransform(AiStateGoto& g, engine::Transform* t, std::function<void()> done,
                   std::function<void()> fail) {
    g.GoTo(t, std::move(done), std::move(fail));
}
// Takes no target, because the state uses the one it has stored. Lua sees it as _GoTo, separate
// from the overloaded GoTo.
void GoToStored(AiStateGoto& g, std::function<void()> done, std::function<void()> fail) {
    g.GoToStoredTarget(std::move(done), std::move(fail));
}
EM_GOTO_STATE GotoStateOf(const AiStateGoto& g) {
    return g.currentState_;
}
// Reads a value belonging to this one machine. The global calls below use static functions of
// StateMachine and so are not tied to an instance.
Value MachineValue(const StateMachine& m, const std::string& k) {
    return m.GetValue(k);
}
void SetMachineValue(StateMachine& m, const std::string& k, Value v) {
    m.SetValue(k, v);
}
// Takes no machine, so a value set here is shared, whereas SetMachineValue writes to a single
// machine.
void SetGlobal(const std::string& k, Value v) {
    StateMachine::SetGlobalValue(k, v);
}

}  // namespace

}  // namespace Scripts

namespace combat {

// Base classes that are bound in this function come before the classes derived from them:
// FPSSensor before EnemySensor, FPSAction before its actions, PositionActuator before
// AttackActuator. Keep to that order when adding a subclass.
void BindCombatBots(luabind::State& state) {
    using namespace Scripts;
    lua_State* L = state.L();
// Turns one identifier into both the Lua name and the C++ value: N(Goals, KeepAlive) expands to
// .Value("KeepAlive", Goals::KeepAlive). Renaming a constant therefore also renames it for
// scripts. The leading dot lets uses be chained, and the macro is undefined once the three tables
// are done.
#define N(cls, n) .Value(#n, cls::n)
    luabind::Constants(L, "Scripts.AICond") N(AICond, IsAttacking) N(AICond, IsReloading) N(AICond, IsHasAmmo)
        N(AICond, IsTargetLiving) N(AICond, IsHasTarget) N(AICond, IsCruising) N(AICond, IsCruiseDone)
            N(AICond, IsLiving) N(AICond, IsIdling) N(AICond, IsCloseToTarget) N(AICond, IsFaceToTarget);
    // The Lua path says Data although the C++ scope is tData. The keys themselves keep their C++
    // spelling, TargeInFireRange included.
    luabind::Constants(L, "Scripts.AICond.Data") N(AICond::tData, RespawnTransform_1)
        N(AICond::tData, RespawnTransform_2) N(AICond::tData, CruiseAreaTransform)
            N(AICond::tData, TargetInViewRadius) N(AICond::tData, CruiseAreaRadius)
                N(AICond::tData, TargetObject) N(AICond::tData, FieldOfView)
                    N(AICond::tData, TargeInFireRange);
    luabind::Constants(L, "Scripts.Goals") N(Goals, KeepAlive) N(Goals, KillEnemy) N(Goals, OccupiedArea)
        N(Goals, DoOtherThing);
#undef N
    luabind::Constants(L, "Scripts.EM_GOTO_STATE")
        .Value("Disabled", EM_GOTO_STATE::Disabled)
        .Value("Pulsed", EM_GOTO_STATE::Pulsed)
        .Value("Active", EM_GOTO_STATE::Active)
        .Value("Success", EM_GOTO_STATE::Success)
        .Value("Failure", EM_GOTO_STATE::Failure);

    // Scripts can create this type themselves, for instance to pass as the world in
    // FPSPlanner.MakePlan. Get returns no value for a missing key, so a script should test for nil
    // before treating the result as false.
    luabind::Class<AIStringBoolDictionary>(L, "Scripts.AIStringBoolDictionary")
        .Constructor<&MakeBoolDict>()
        .Method<&DictGet>("Get")
        .Method<&DictSet>("Set")
        .Method<&DictHas>("ContainsKey")
        .Method<&DictRemove>("Remove")
        .Method<&DictClear>("Clear")
        .Method<&DictKeys>("Keys")
        .Property<&DictCount>("Count")
        .Method<&AIStringBoolDictionary::ToString>("ToString");

    // AddData and GetData go through wrappers that fix the value type to Value, while AddDatas and
    // GetDatas are bound directly to the members.
    luabind::Class<BlackBoard>(L, "Scripts.BlackBoard")
        .Base<EntityComponent>()
        .Method<&BoardAdd>("AddData")
        .Method<&BoardGet>("GetData")
        .Method<&BlackBoard::AddDatas>("AddDatas")
        .Method<&BlackBoard::GetDatas>("GetDatas")
        .Field<&BlackBoard::IntervalSensorUpdate>("IntervalSensorUpdate");
    luabind::Class<FPSSensor>(L, "Scripts.FPSSensor")
        .Base<EntityComponent>()
        .Method<&FPSSensor::InitSensor>("InitSensor")
        .Method<&FPSSensor::UpdateSensor>("UpdateSensor");
    luabind::Class<EnemySensor>(L, "Scripts.EnemySensor")
        .Base<FPSSensor>()
        .Field<&EnemySensor::AlertRadius>("AlertRadius")
        .Property<&SensorTarget>("TargetObject");
    luabind::Class<AmmoSensor>(L, "Scripts.AmmoSensor").Base<FPSSensor>();
    luabind::Class<PositionSensor>(L, "Scripts.PositionSensor")
        .Base<FPSSensor>()
        .Field<&PositionSensor::playerGroup_>("_PlayerGroup");

    // WorldData is a property that reads the dictionary as it stands; GetWorldState is a method
    // and runs robot code on each call. Reading the property in a loop will not trigger that work.
    luabind::Class<Robot>(L, "Scripts.Robot")
        .Base<EntityComponent>()
        .Field<&Robot::moveSpeed>("moveSpeed")
        .Field<&Robot::EnableLog>("EnableLog")
        .Property<&WorldOf>("WorldData")
        .Method<&RefreshedWorld>("GetWorldState")
        .Method<&GoalsOf>("CreateGoalState")
        .Method<&BoardOf>("GetBlackBoard")
        .Method<&Robot::Init>("Init")
        .Method<&Robot::Tick>("Tick")
        .Method<&Robot::Release>("Release")
        .Method<&Robot::AddData>("AddData")
        .Method<&Robot::ClearData>("ClearData");
    luabind::Class<Soldier>(L, "Scripts.Soldier").Base<Robot>().Field<&Soldier::NeedAbort>("NeedAbort");
    luabind::Class<FPSBrain>(L, "Scripts.FPSBrain")
        .Base<EntityComponent>()
        .Field<&FPSBrain::Kills>("Kills")
        .Field<&FPSBrain::Occupied>("Occupied")
        .Field<&FPSBrain::_costTime>("_costTime")
        .Method<&FPSBrain::Init>("Init")
        .Method<&TickBrain>("Tick")
        .Method<&NextGoalOf>("NextGoal")
        .Method<&FPSBrain::GetHungerWeight>("GetHungerWeight")
        .Method<&FPSBrain::GetMindWeight>("GetMindWeight")
        .Method<&FPSBrain::GetOtherWeight>("GetOtherWeight");

    // The derived actions below inherit this whole set and add at most a few fields. Cost, IsDone
    // and TargetTransform are bound as fields, so a script can change them without the action
    // being told, while SetInRange and DoReset run the action's own code.
    luabind::Class<FPSAction>(L, "Scripts.FPSAction")
        .Base<EntityComponent>()
        .Property<&PreOf>("Preconditions")
        .Property<&EffOf>("Effects")
        .Field<&FPSAction::AllowForceInterrupting>("AllowForceInterrupting")
        .Field<&FPSAction::IsAlreadyInRange>("IsAlreadyInRange")
        .Field<&FPSAction::IsDone>("IsDone")
        .Field<&FPSAction::Cost>("Cost")
        .Field<&FPSAction::Risk>("Risk")
        .Field<&FPSAction::Return>("Return")
        .Field<&FPSAction::TargetTransform>("TargetTransform")
        .Field<&FPSAction::TargetPosition>("TargetPosition")
        .Field<&FPSAction::ViewRadius>("ViewRadius")
        .Property<&FPSAction::IsDataValid>("IsDataValid")
        .Property<&TypeNameOf>("TypeName")
        .Method<&CostOf>("GetCost")
        .Method<&WeightOf>("GetWeight")
        .Method<&TargetPosOf>("GetTargetPos")
        .Method<&DoneOf>("IsHadDone")
        .Method<&CheckOf>("CheckPrecondition")
        .Method<&PerformOf>("Perform")
        .Method<&RequireOf>("RequireInRange")
        .Method<&MoveOf>("MoveAgent")
        .Method<&FPSAction::InitAction>("InitAction")
        .Method<&FPSAction::DoReset>("DoReset")
        .Method<&FPSAction::IsInRange>("IsInRange")
        .Method<&FPSAction::SetInRange>("SetInRange")
        .Method<&FPSAction::AddPrecondition>("AddPrecondition")
        .Method<&FPSAction::RemovePrecondition>("RemovePrecondition")
        .Method<&FPSAction::AddEffect>("AddEffect")
        .Method<&FPSAction::RemoveEffect>("RemoveEffect");
    luabind::Class<CeaseAction>(L, "Scripts.CeaseAction").Base<FPSAction>();
    luabind::Class<CruiseAction>(L, "Scripts.CruiseAction").Base<FPSAction>();
    luabind::Class<DieAction>(L, "Scripts.DieAction").Base<FPSAction>();
    // FieldOfView is specific to this action and is separate from the key of the same name in
    // Scripts.AICond.Data.
    luabind::Class<FireAction>(L, "Scripts.FireAction")
        .Base<FPSAction>()
        .Field<&FireAction::FieldOfView>("FieldOfView");
    luabind::Class<IdleAction>(L, "Scripts.IdleAction").Base<FPSAction>();
    luabind::Class<MoveAction>(L, "Scripts.MoveAction").Base<FPSAction>();
    luabind::Class<PursuitAction>(L, "Scripts.PursuitAction").Base<FPSAction>();
    luabind::Class<ReliveAction>(L, "Scripts.ReliveAction")
        .Base<FPSAction>()
        .Field<&ReliveAction::CurrentDieTime>("CurrentDieTime");
    luabind::Class<ReloadAction>(L, "Scripts.ReloadAction").Base<FPSAction>();
    luabind::Class<WanderAction>(L, "Scripts.WanderAction")
        .Base<FPSAction>()
        .Field<&WanderAction::NewDest>("NewDest")
        .Field<&WanderAction::wanderPos_>("_WanderPos");

    // _AvailableActions and _CurrentActions return fresh copies on each read, so keep the result
    // in a local when looping. PlanCount is read-only to scripts, but RunningAction and the two
    // timing fields are bound directly to the agent's data.
    luabind::Class<FPSAgent>(L, "Scripts.FPSAgent")
        .Base<EntityComponent>()
        .Property<&ActionsOf>("_AvailableActions")
        .Property<&PlanOf>("_CurrentActions")
        .Field<&FPSAgent::RunningAction>("RunningAction")
        .Field<&FPSAgent::CurrentPeekAction>("CurrentPeekAction")
        .Field<&FPSAgent::ListActionHistory>("ListActionHistory")
        .Field<&FPSAgent::thinkingInterval_>("_ThinkingInterval")
        .Field<&FPSAgent::currentTime_>("_CurrentTime")
        .ReadOnlyField<&FPSAgent::PlanCount>("PlanCount")
        .Property<&AimOf>("AimTransform")
        .Method<&FPSAgent::AddAction>("AddAction")
        .Method<&GetActionOf>("GetAction")
        .Method<&FPSAgent::RemoveAction>("RemoveAction")
        .Method<&FPSAgent::AbortFsm>("AbortFsm")
        .Method<&FPSAgent::RecordAction>("RecordAction")
        .Method<&FPSAgent::Think>("Think");
    // MakePlan is static and runs MakePlanFor with its shared planner, so a script calls it on the
    // class and needs no instance.
    luabind::Class<FPSPlanner>(L, "Scripts.FPSPlanner").StaticMethod<&MakePlanFor>("MakePlan");
    luabind::Class<FPSNodeManager>(L, "Scripts.FPSNodeManager")
        .StaticMethod<&FPSNodeManager::Release>("Release")
        .StaticMethod<&FPSNodeManager::NodeCount>("NodeCount");

    // GetValue, SetValue and RemoveValue work on one machine; the three Global methods are static
    // and called on the class. CurrentState has no setter, so a script changes state through
    // methods such as Switch or PopState.
    luabind::Class<StateMachine>(L, "Scripts.StateMachine")
        .Base<EntityComponent>()
        .Field<&StateMachine::EnableStackedState>("EnableStackedState")
        .Field<&StateMachine::InitialState>("InitialState")
        .Field<&StateMachine::permitLoopTransition>("permitLoopTransition")
        .Field<&StateMachine::IsOrderTransitions>("IsOrderTransitions")
        .Property<&CurrentOf>("CurrentState")
        .Method<&StateOf>("GetState")
        .Method<&AddGeneric>("AddGenericTransition")
        .Method<&StateMachine::Switch>("Switch")
        .Method<&StateMachine::Check>("Check")
        .Method<&StateMachine::PopState>("PopState")
        .Method<&StateMachine::IsHasValue>("IsHasValue")
        .Method<&MachineValue>("GetValue")
        .Method<&SetMachineValue>("SetValue")
        .Method<&StateMachine::RemoveValue>("RemoveValue")
        .StaticMethod<&StateMachine::GetGlobalValue>("GetGlobalValue")
        .StaticMethod<&StateMachine::IsHasGlobalValue>("IsHasGlobalValue")
        .StaticMethod<&SetGlobal>("SetGlobalValue");
    // Writes to IsEnabled run SetIsEnabled, but _Priority is stored directly. AddTransition takes
    // a Lua function that returns a string to request a transition, or nil for none.
    luabind::Class<AiState>(L, "Scripts.AiState")
        .Base<EntityComponent>()
        .Property<&AiState::IsEnabled, &AiState::SetIsEnabled>("IsEnabled")
        .Field<&AiState::priority_>("_Priority")
        .Method<&SetSMOf>("SetSM")
        .Method<&AddTransition>("AddTransition");
    luabind::Class<AiStateIdle>(L, "Scripts.AiStateIdle")
        .Base<AiState>()
        .Field<&AiStateIdle::Animator>("Animator");
    // GoTo covers two C++ functions that differ in the target, a Vector3 or a Transform, and share
    // the same two callbacks. _CurrentState is read-only, and its values are those in
    // Scripts.EM_GOTO_STATE.
    luabind::Class<AiStateGoto>(L, "Scripts.AiStateGoto")
        .Base<AiState>()
        .Property<&GotoStateOf>("_CurrentState")
        .Field<&AiStateGoto::Speed>("Speed")
        .Field<&AiStateGoto::IsWorkInPhysicsStep>("IsWorkInPhysicsStep")
        .Field<&AiStateGoto::IsUseRigidbody>("IsUseRigidbody")
        .Field<&AiStateGoto::IsUseRigidbodyVelocity>("IsUseRigidbodyVelocity")
        .Field<&AiStateGoto::MinPowDistanceToObjective>("MinPowDistanceToObjective")
        .Field<&AiStateGoto::IsCheckForStruct>("IsCheckForStruct")
        .Field<&AiStateGoto::StructCheckDeley>("StructCheckDeley")
        .Field<&AiStateGoto::MaxStuckDistance>("MaxStuckDistance")
        .Overloaded<&GoToPos, &GoToTransform>("GoTo")
        .Method<&GoToStored>("_GoTo")
        .Method<&AiStateGoto::GetSpeed>("GetSpeed")
        .Method<&AiStateGoto::Tick>("Tick")
        .Method<&AiStateGoto::MoveTo>("MoveTo")
        .Method<&AiStateGoto::CheckForStruct>("CheckForStruct");
    // Unlike the components around it, this system is given a constructor, so a script can create
    // one itself.
    luabind::Class<AiSystem>(L, "Scripts.AiSystem").Base<EcsSystem>().Constructor<&MakeSystem<AiSystem>>();

    // The actuators form a small tree: AttackActuator and MovementActuator derive from this class,
    // so they and their subclasses inherit the Animator field without binding it again.
    luabind::Class<PositionActuator>(L, "Scripts.PositionActuator")
        .Base<Oruvel::ActuatorComponent>()
        .Field<&PositionActuator::Animator>("Animator");
    luabind::Class<AttackActuator>(L, "Scripts.AttackActuator").Base<PositionActuator>();
    luabind::Class<GotoEnemyActuator>(L, "Scripts.GotoEnemyActuator").Base<AttackActuator>();
    luabind::Class<MovementActuator>(L, "Scripts.MovementActuator").Base<PositionActuator>();
    luabind::Class<AttackAction>(L, "Scripts.AttackAction").Base<MovementActuator>();
    luabind::Class<ActionAttackComponent>(L, "Scripts.ActionAttackComponent").Base<MovementActuator>();
    // Derives straight from Oruvel::ActuatorComponent and not from PositionActuator, which is why
    // it binds an Animator of its own.
    luabind::Class<ReloadActuator>(L, "Scripts.ReloadActuator")
        .Base<Oruvel::ActuatorComponent>()
        .Field<&ReloadActuator::Animator>("Animator");
    luabind::Class<FPSMemory>(L, "Scripts.FPSMemory")
        .Base<Oruvel::MemoryComponent>()
        .Field<&FPSMemory::SensorUpdateDelay>("SensorUpdateDelay");
    // WarnDelay goes through a getter and setter pair, so an assignment runs SetWarnDelay, while
    // ResourceName is a plain field.
    luabind::Class<CollectResourceGoal>(L, "Scripts.CollectResourceGoal")
        .Base<Oruvel::GoalBehaviour>()
        .Field<&CollectResourceGoal::ResourceName>("ResourceName")
        .Property<&CollectResourceGoal::WarnDelay, &CollectResourceGoal::SetWarnDelay>("WarnDelay");
    // This class and the ones after it add no members. Binding them gives each its own Lua type
    // name, with the inherited EntityComponent members.
    luabind::Class<ActionCrouchComponent>(L, "Scripts.ActionCrouchComponent").Base<EntityComponent>();
    luabind::Class<ActionDamageComponent>(L, "Scripts.ActionDamageComponent").Base<EntityComponent>();
    luabind::Class<ActionDetectedTargetComponent>(L, "Scripts.ActionDetectedTargetComponent")
        .Base<EntityComponent>();
    luabind::Class<ActionDieComponent>(L, "Scripts.ActionDieComponent").Base<EntityComponent>();
    luabind::Class<ActionIdleComponent>(L, "Scripts.ActionIdleComponent").Base<EntityComponent>();
    luabind::Class<ActionLostTargetComponent>(L, "Scripts.ActionLostTargetComponent").Base<EntityComponent>();
    luabind::Class<ActionRunComponent>(L, "Scripts.ActionRunComponent").Base<EntityComponent>();
    luabind::Class<ActionJumpComponent>(L, "Scripts.ActionJumpComponent").Base<EntityComponent>();
}

}  // namespace combat
