/*
 * Makes the planner's states, plans, manager and agent parts usable from Lua, as classes in the
 * Oruvel table. Scripts hold goals, actions, brains and memories as engine components, while the
 * planner works with interface pointers, so small wrappers cast to Component on the way out and
 * check and cast back on the way in. Condition values pass through a converter that swaps engine
 * vectors for objects compared by value, and a second converter builds whole tables of conditions
 * on it. RegisterPlannerBindings is the entry point and runs the four Bind functions, states
 * first.
 */
#include "planner/lua_bindings.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecs/lua/lua_value.h"
#include "luabind/luabind.h"
#include "planner/actuator_component.h"
#include "planner/brain_behaviour.h"
#include "planner/condition_vector.h"
#include "planner/goal_behaviour.h"
#include "planner/memory_component.h"
#include "planner/oruvel_log.h"
#include "planner/planner_mgr.h"

namespace Oruvel {
namespace {

using engine::Component;
using GameMain::ECS::ValueKind;

// A condition value as the scripts write it: a Vector3 becomes a vector that compares by value.
struct ConditionValue {
    // Wrapped in a type of its own so that the converter below applies to conditions alone and a
    // plain Value keeps its usual conversion.
    Value value;
};

}  // namespace
}  // namespace Oruvel

namespace luabind {

template <>
struct Converter<Oruvel::ConditionValue> {
    static constexpr const char* kName = "value";
    // A condition set from a script's Vector3 comes back as a Vector3, not as the ConditionVector
    // object that carries it through the planner.
    static void Push(lua_State* L, const Oruvel::ConditionValue& c) {
        engine::Vector3 v;
        if (Oruvel::ReadVector(c.value, v))
            luabind::Push(L, v);
        else
            GameMain::ECS::PushValue(L, c.value);
    }
    // Accepts whatever the script passes, nil included. This matches To, which has a branch for
    // non-vectors and reports success on both.
    static bool Is(lua_State*, int) { return true; }
    static bool To(lua_State* L, int index, Oruvel::ConditionValue& out) {
        // The vector is copied into a new ConditionVector, so a later change to the script's
        // vector does not reach the condition. Two states given separate vectors (1, 2, 3) hold
        // different objects that still compare equal.
        if (auto* v = ToObject<engine::Vector3>(L, index))
            out.value = Oruvel::VectorValue(*v);
        else
            out.value = GameMain::ECS::ToValue(L, index);
        return true;
    }
};

}  // namespace luabind

namespace Oruvel {
namespace {

// ---- agent parts: components both ways ----------------------------------------------------------------

template <class I>
Component* ComponentOf(I* part) {
    // A cross cast: the interface and Component are separate bases of one object, so the one has
    // to be found from the other at run time. Null stays null, and a part that is no component
    // becomes null as well.
    return dynamic_cast<Component*>(part);
}

// The part a script passed: nil is none; a component that is not such a part is refused.
template <class I>
I* PartOf(Component* c, const char* what) {
    // Null is let through, so a wrapper that cannot do without its part has to test for it, as
    // PostPlan does.
    if (!c) return nullptr;
    if (I* part = dynamic_cast<I*>(c)) return part;
    // A goal passed where an action is wanted gives the goal's type name followed by "is not an
    // action".
    throw std::invalid_argument(std::string(c->TypeName()) + " is not " + what);
}

// The four casts from here on differ only in the interface and the words of the error.
IBrain* BrainOf(Component* c) {
    return PartOf<IBrain>(c, "a brain");
}
IGoal* GoalOf(Component* c) {
    return PartOf<IGoal>(c, "a goal");
}
IActuator* ActionOf(Component* c) {
    return PartOf<IActuator>(c, "an action");
}
IMemory* MemoryOf(Component* c) {
    return PartOf<IMemory>(c, "a memory");
}

template <class I>
std::vector<Component*> ComponentsOf(const std::vector<I*>& parts) {
    // The result matches parts in order and length: a part that is no component leaves a null in
    // its place instead of being dropped.
    std::vector<Component*> out;
    out.reserve(parts.size());
    for (I* p : parts) out.push_back(ComponentOf(p));
    return out;
}

GoalCallback GoalCallbackOf(luabind::LuaFunction f) {
    // No function gives an empty callback, so the receiver can test for one instead of calling a
    // wrapper with nothing behind it.
    if (!f) return nullptr;
    // The lambda holds its own copy of f, so the callback stays usable after the binding that made
    // it has returned.
    return [f](IGoal* goal) { f.Call(ComponentOf(goal)); };
}
ActionCallback ActionCallbackOf(luabind::LuaFunction f) {
    if (!f) return nullptr;
    return [f](IActuator* action) { f.Call(ComponentOf(action)); };
}

// ---- states ------------------------------------------------------------------------------------------

struct ConditionTable {
    // Filled from a script, the entries stand in the order lua_next visits the table, which Lua
    // leaves unspecified.
    std::vector<ConditionEntry> entries;
};

}  // namespace
}  // namespace Oruvel

namespace luabind {

// DictValues: a table from condition names to values, both ways.
template <>
struct Converter<Oruvel::ConditionTable> {
    static constexpr const char* kName = "table";
    static void Push(lua_State* L, const Oruvel::ConditionTable& t) {
        // The keys are strings, so the size hint goes to the hash part: three conditions give
        // lua_createtable(L, 0, 3).
        lua_createtable(L, 0, static_cast<int>(t.entries.size()));
        for (const auto& e : t.entries) {
            // Push leaves the value on top with the table at -2; lua_setfield stores the value and
            // pops it, so each round ends with the table on top again. A value pushed as nil
            // leaves its key out.
            Converter<Oruvel::ConditionValue>::Push(L, {e.Val});
            lua_setfield(L, -2, e.Key.c_str());
        }
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE; }
    static bool To(lua_State* L, int index, Oruvel::ConditionTable& out) {
        if (lua_type(L, index) != LUA_TTABLE) return false;
        // A relative index would go wrong once keys and values are pushed: a table at -1 is at -2
        // after the first nil.
        index = lua_absindex(L, index);
        out.entries.clear();
        lua_pushnil(L);
        while (lua_next(L, index)) {
            // Tests the type itself, since lua_isstring accepts numbers too, and lua_tostring
            // would turn a numeric key into a string in place and confuse lua_next. Pairs with
            // other keys are skipped: {Ammo = 1, [2] = true} yields Ammo alone.
            if (lua_type(L, -2) == LUA_TSTRING) {
                Oruvel::ConditionValue v;
                Converter<Oruvel::ConditionValue>::To(L, -1, v);
                std::string key = lua_tostring(L, -2);
                // Worked out before the entry is built, because that moves key away.
                size_t hash = Oruvel::ConditionHash(key);
                out.entries.push_back({std::move(key), hash, std::move(v.value)});
            }
            // Drops the value and keeps the key, from which lua_next finds the next pair. The last
            // lua_next pops the key itself, so the stack ends as it began.
            lua_pop(L, 1);
        }
        return true;
    }
};

}  // namespace luabind

namespace Oruvel {
namespace {

ConditionTable ValuesOf(const Precondition& p) {
    // The script gets a new table, a snapshot: changing a field of it leaves the state alone until
    // the table is assigned to DictValues again.
    return {p.GetValues()};
}
void SetValuesOf(Precondition& p, ConditionTable t) {
    p.SetValues(t.entries);
}
Component* GoalOfState(const Precondition& p) {
    return ComponentOf(p.GetGoal());
}
ConditionValue GetCondition(const Precondition& p, std::string_view key) {
    return {p.GetValue(key)};
}
// Get(key, hint): the value read as the hint's kind, with Get's rules (the kind's default when absent,
// an error line and the default for another kind).
ConditionValue GetTyped(const Precondition& p, std::string_view key, ConditionValue hint) {
    engine::Vector3 v;
    // Vectors are tested before the switch because they travel as objects and have no case of
    // their own there.
    if (ReadVector(hint.value, v)) return {VectorValue(p.Get<engine::Vector3>(key))};
    switch (hint.value.kind()) {
        // Only the hint's kind counts, not its value: the hints true and false both read a
        // boolean.
        case ValueKind::Int32:
            return {Value(p.Get<int32_t>(key))};
        case ValueKind::Single:
            return {Value(p.Get<float>(key))};
        case ValueKind::Double:
            return {Value(p.Get<double>(key))};
        case ValueKind::Int64:
            return {Value(p.Get<int64_t>(key))};
        case ValueKind::Boolean:
            return {Value(p.Get<bool>(key))};
        case ValueKind::String:
            return {Value(p.Get<std::string>(key))};
        default:
            // A hint of a kind not listed above reads the condition as a plain Value, with no
            // particular type asked for.
            return {p.Get<Value>(key)};
    }
}
void SetCondition(Precondition& p, std::string_view key, ConditionValue v) {
    p.Set(key, v.value);
}

int Missing(const Precondition& p, const Precondition& other) {
    // MissingDifference is overloaded, and its bare address as a template argument would not say
    // which form is meant. Each form therefore has a wrapper with a name of its own, and
    // BindStates joins them under one script name. ReplaceWithMissingDifference and
    // IsHasAnyConflict are handled the same way.
    return p.MissingDifference(other);
}
int MissingUpTo(const Precondition& p, const Precondition& other, int stopAt) {
    return p.MissingDifference(other, stopAt);
}
int MissingInto(const Precondition& p, const Precondition& other, Precondition* difference) {
    return p.MissingDifference(other, difference);
}
int MissingIntoUpTo(const Precondition& p, const Precondition& other, Precondition* difference, int stopAt) {
    return p.MissingDifference(other, difference, stopAt);
}
ConditionPredicate PredicateOf(luabind::LuaFunction f) {
    // Without a function the predicate is empty, which is different from one that answers false
    // for every key.
    if (!f) return {};
    return [f](std::string_view key, const Value& mine, const Value& theirs) {
        // The values go through ConditionValue so that the script's function sees vectors as
        // Vector3. A call that yields no boolean counts as false.
        return f.Return<bool>(std::string(key), ConditionValue{mine}, ConditionValue{theirs}).value_or(false);
    };
}
int MissingFiltered(const Precondition& p, const Precondition& other, Precondition* difference, int stopAt,
                    luabind::LuaFunction predicate) {
    return p.MissingDifference(other, difference, stopAt, PredicateOf(std::move(predicate)));
}
int Replace(Precondition& p, const Precondition& other) {
    return p.ReplaceWithMissingDifference(other);
}
int ReplaceUpTo(Precondition& p, const Precondition& other, int stopAt) {
    return p.ReplaceWithMissingDifference(other, stopAt);
}
int ReplaceFiltered(Precondition& p, const Precondition& other, int stopAt, luabind::LuaFunction predicate) {
    return p.ReplaceWithMissingDifference(other, stopAt, PredicateOf(std::move(predicate)));
}
bool Conflicts(const Precondition& p, const Precondition& other) {
    return p.IsHasAnyConflict(other);
}
bool ConflictsAfter(const Precondition& p, const Precondition& changes, const Precondition& other) {
    return p.IsHasAnyConflict(changes, other);
}
Precondition* Instantiate0() {
    return Precondition::Instantiate();
}
Precondition* Instantiate1(const Precondition* old) {
    return Precondition::Instantiate(old);
}
Precondition* AddStates(const Precondition& a, const Precondition& b) {
    return Precondition::Add(a, b);
}
std::string StateText(const Precondition& p) {
    return p.ToString();
}
int DefaultSize() {
    return Precondition::DefaultSize;
}
int NoLimit() {
    return Precondition::NoLimit;
}

void BindStates(lua_State* L) {
    // Instantiate0 and Instantiate1 serve both the constructor and the static Instantiate, so
    // calling the class with an old state and calling Instantiate with it do the same. In the same
    // way AddStates backs both Add and the + operator.
    luabind::Class<Precondition>(L, "Oruvel.Precondition")
        .Constructor<&Instantiate0, &Instantiate1>()
        .StaticOverloaded<&Instantiate0, &Instantiate1>("Instantiate")
        .StaticMethod<&Precondition::WarmUp>("WarmUp")
        .StaticMethod<&Precondition::PoolCount>("PoolCount")
        .StaticMethod<&AddStates>("Add")
        .StaticProperty<&DefaultSize>("DefaultSize")
        .StaticProperty<&NoLimit>("NoLimit")
        .Meta<&AddStates>("__add")
        .Meta<&StateText>("__tostring")
        .Property<&Precondition::Name, &Precondition::SetName>("Name")
        .Property<&ValuesOf, &SetValuesOf>("DictValues")
        .Property<&Precondition::Count>("Count")
        .Property<&Precondition::CurrentBufferIndex>("CurrentBufferIndex")
        .Method<&GoalOfState>("GetGoal")
        .Method<&Precondition::AddFromOther>("AddFromOther")
        .Method<&Precondition::IsHasAny>("IsHasAny")
        .Overloaded<&Conflicts, &ConflictsAfter>("IsHasAnyConflict")
        .Overloaded<&Missing, &MissingUpTo, &MissingInto, &MissingIntoUpTo, &MissingFiltered>(
            "MissingDifference")
        .Overloaded<&Replace, &ReplaceUpTo, &ReplaceFiltered>("ReplaceWithMissingDifference")
        .Method<&Precondition::Clone>("Clone")
        .Method<&Precondition::Recycle>("Recycle")
        .Overloaded<&GetCondition, &GetTyped>("Get")
        .Method<&GetCondition>("GetValue")
        .Method<&SetCondition>("Set")
        .Method<&Precondition::Remove>("Remove")
        .Method<&Precondition::IsHasKey>("IsHasKey")
        .Method<&Precondition::Clear>("Clear")
        .Method<&StateText>("ToString");
    // The interface name scripts also use: the same class.
    lua_getglobal(L, "Oruvel");
    // With Oruvel on the stack this pushes the class above it; lua_setfield stores that under the
    // second name and pops it, and the last pop removes Oruvel. It has to follow the class
    // registration, or there would be no Precondition to fetch.
    lua_getfield(L, -1, "Precondition");
    lua_setfield(L, -2, "IPrecondition");
    lua_pop(L, 1);
}

// ---- plans -------------------------------------------------------------------------------------------

Component* StepAction(const ActuatorState& s) {
    // Null for a step without an actuator, which is what the brain's CurrentActionState holds
    // while no action runs.
    return ComponentOf(s.Actuator);
}
Precondition* StepSettings(const ActuatorState& s) {
    return s.Settings;
}
Plan MakePlan() {
    return Plan();
}
void Enqueue(Plan& p, Component* action, const Precondition* settings) {
    // A component that is not an action throws before the plan is changed. A nil action is passed
    // on as null.
    p.Enqueue(ActionOf(action), settings);
}
ActuatorState PeekNext(const Plan& p) {
    // Returned by value, so the script gets a state of its own rather than a reference into the
    // plan.
    return p.Peek();
}
ActuatorState PeekAt(const Plan& p, int offset) {
    return p.Peek(offset);
}
std::vector<ActuatorState> StepsOf(const Plan& p) {
    // The list is a copy: adding to it or removing from it does not change the plan, for which
    // Enqueue, Dequeue and Clear are there.
    return p.Steps();
}
std::string PlanText(const Plan& p) {
    // Two steps print as Plan('first', 'second'), with each action's own text inside the quotes.
    return GoalBehaviour::PlanToString(p);
}

PlannerSetting MakeSetting() {
    return PlannerSetting();
}
Component* WorkBrain(const Work& w) {
    return ComponentOf(w.Brain);
}
Component* WorkBlackList(const Work& w) {
    return ComponentOf(w.BlackListGoal);
}
Component* WorkNewGoal(const Work& w) {
    // Null while the request has no result, the same field that BrainBehaviour::IsPlanning goes
    // by.
    return ComponentOf(w.NewGoal);
}

void BindPlans(lua_State* L) {
    luabind::Class<ActuatorState>(L, "Oruvel.ActuatorState")
        .CopiedByValue()
        .Property<&StepAction>("Actuator")
        .Property<&StepSettings>("Settings");
    luabind::Class<Plan>(L, "Oruvel.Plan")
        .CopiedByValue()
        .Constructor<&MakePlan>()
        .Property<&Plan::Count>("Count")
        .Property<&Plan::IsEmpty>("IsEmpty")
        .Property<&StepsOf>("Steps")
        .Overloaded<&PeekNext, &PeekAt>("Peek")
        .Method<&Plan::Dequeue>("Dequeue")
        .Method<&Enqueue>("Enqueue")
        .Method<&Plan::Clear>("Clear")
        .Meta<&PlanText>("__tostring");
    luabind::Class<PlannerSetting>(L, "Oruvel.PlannerSetting")
        .CopiedByValue()
        .Constructor<&MakeSetting>()
        .Field<&PlannerSetting::IsPlanningEarlyExit>("IsPlanningEarlyExit")
        .Field<&PlannerSetting::MaxIterations>("MaxIterations")
        .Field<&PlannerSetting::MaxNodesToExpand>("MaxNodesToExpand")
        .Field<&PlannerSetting::IsUsingDynamicAdtions>("IsUsingDynamicAdtions")
        .Field<&PlannerSetting::IsDebugPlan>("IsDebugPlan");
    // The properties have getters alone, so a script can look at a request but not change its
    // brain or goals.
    luabind::Class<Work>(L, "Oruvel.Work")
        .Property<&WorkBrain>("Brain")
        .Property<&WorkBlackList>("BlackListGoal")
        .Property<&WorkNewGoal>("NewGoal");
}

// ---- the manager -------------------------------------------------------------------------------------

// The plan a script passes is copied and kept with the request: a worker reads it while planning.
Work PostPlan(PlannerMgr& mgr, Component* brain, Component* blackListGoal, std::optional<Plan> currentPlan,
              luabind::LuaFunction callback) {
    IBrain* b = BrainOf(brain);
    // BrainOf refuses a component of the wrong type but lets nil through, so a missing brain needs
    // this test of its own.
    if (!b) throw std::invalid_argument("Plan needs a brain");
    // The manager is given a bare pointer, and currentPlan ends with this call, so the plan moves
    // to shared storage that can outlive it. No plan gives a null pointer.
    std::shared_ptr<Plan> kept = currentPlan ? std::make_shared<Plan>(*currentPlan) : nullptr;
    // The callback owns a share of the plan, which ties the plan's life to the callback's. Taking
    // kept out of the capture as unused would leave the request with a dangling pointer. It is
    // copied and not moved, since kept.get() is still needed below.
    GoalCallback done = [kept, f = std::move(callback)](IGoal* goal) {
        // The lambda exists even when the script gave no function, because it also has to carry
        // the plan; hence the test here and not before it is built.
        if (f) f.Call(ComponentOf(goal));
    };
    return mgr.Plan(b, GoalOf(blackListGoal), kept.get(), std::move(done));
}
void ForgetBrainOf(Component* brain) {
    // A nil brain reaches ForgetBrain as null; a component that is not a brain throws first.
    PlannerMgr::ForgetBrain(BrainOf(brain));
}
DebugLevel OruvelLevel() {
    // Level is read with load and written with store, so it is bound through this pair of
    // functions and not as a plain field.
    return OruvelLog::Level.load();
}
void SetOruvelLevel(DebugLevel level) {
    OruvelLog::Level.store(level);
}
OruvelHelper MakeHelper() {
    return OruvelHelper();
}

void BindManager(lua_State* L) {
    // Current is a property read at each access and may be null, as the brain also allows for when
    // it posts a request. Scripts should ask for it again rather than assume that a manager
    // exists.
    luabind::Class<PlannerMgr>(L, "Oruvel.PlannerMgr")
        .Base<Scripts::GlobalComponent>()
        .StaticProperty<&PlannerMgr::Current>("Current")
        .StaticMethod<&ForgetBrainOf>("ForgetBrain")
        .Method<&PostPlan>("Plan")
        .Method<&PlannerMgr::Shutdown>("Shutdown")
        .Method<&PlannerMgr::Tick>("Tick")
        .Property<&PlannerMgr::IsStarted>("IsStarted")
        .Method<&PlannerMgr::QueuedCount>("QueuedCount")
        .Method<&PlannerMgr::DoneCount>("DoneCount")
        .Field<&PlannerMgr::PlannerSetting>("PlannerSetting")
        .Field<&PlannerMgr::MultiThread>("MultiThread")
        .Field<&PlannerMgr::ThreadsCount>("ThreadsCount")
        .Field<&PlannerMgr::NodeWarmUpCount>("NodeWarmUpCount")
        .Field<&PlannerMgr::BehaviorWarmUpCount>("BehaviorWarmUpCount");
    luabind::Class<OruvelHelper>(L, "Oruvel.OruvelHelper").Constructor<&MakeHelper>();
    luabind::Class<OruvelLog>(L, "Oruvel.OruvelLog")
        .Base<GameMain::ECS::ILogger>()
        .StaticProperty<&OruvelLog::Inst>("Inst")
        .StaticProperty<&OruvelLevel, &SetOruvelLevel>("Level")
        .StaticMethod<&OruvelLog::Writes>("Writes");
}

// ---- brains, goals, actions, memories, sensors -------------------------------------------------------

Component* CurrentGoalOf(BrainBehaviour& b) {
    // Null when the brain has no current goal.
    return ComponentOf(b.GetCurrentGoal());
}
Component* MemoryOfBrain(BrainBehaviour& b) {
    return ComponentOf(b.GetMemory());
}
std::vector<Component*> GoalsSetOf(BrainBehaviour& b) {
    // Not a plain read: GetGoalsSet recomputes the possible goals first if they are marked dirty.
    // The script then gets a list of its own, which later updates of the brain do not change.
    return ComponentsOf(b.GetGoalsSet());
}
std::vector<Component*> ActionsSetOf(BrainBehaviour& b) {
    return ComponentsOf(b.GetActionsSet());
}
void DonePlanning(BrainBehaviour& b, Component* goal) {
    // Nil stands for a planning result without a goal, which keeps a running plan.
    b.OnDonePlanning(GoalOf(goal));
}
void WarnActionEnd(BrainBehaviour& b, Component* action) {
    // This and the three reports after it check the component's type first, so one of the wrong
    // kind throws and the brain hears nothing of it.
    b.WarnActionEnd(ActionOf(action));
}
void WarnActionFailure(BrainBehaviour& b, Component* action) {
    b.WarnActionFailure(ActionOf(action));
}
void WarnPossibleGoal(BrainBehaviour& b, Component* goal) {
    b.WarnPossibleGoal(GoalOf(goal));
}
void WarnGoalEnd(BrainBehaviour& b, Component* goal) {
    b.WarnGoalEnd(GoalOf(goal));
}
bool IsBlackListed(const BrainBehaviour& b, Component* goal) {
    return b.IsBlackListed(GoalOf(goal));
}
ConditionValue PlanValueOf(BrainBehaviour& b, std::string_view key) {
    // Reading a key that was never set writes an error line and gives none, so scripts that are
    // unsure should ask IsHasPlanValue first.
    return {b.GetPlanValue(key)};
}
void SetPlanValueOf(BrainBehaviour& b, std::string_view key, ConditionValue v) {
    // A Vector3 arrives here already turned into a ConditionVector, and PlanValueOf turns it back
    // on reading.
    b.SetPlanValue(key, v.value);
}
std::string BrainText(const BrainBehaviour& b) {
    return b.ToString();
}
// The adopted plan as a whole, taken steps included (a copy of the plan would hold only those to come).
std::vector<ActuatorState> StartingPlanOf(BrainBehaviour& b) {
    return b.GetStartingPlan().Steps();
}

Plan PlanOfGoal(GoalBehaviour& g) {
    // GetPlan gives a reference, but the return type makes a copy. Dequeuing from it in a script
    // leaves the goal's plan alone; SetPlan puts a changed plan back.
    return g.GetPlan();
}
void RunGoal(GoalBehaviour& g, luabind::LuaFunction callback) {
    // Run is virtual, so the callback reaches a derived goal's override; the base version ignores
    // it and the script's function is then not called.
    g.Run(GoalCallbackOf(std::move(callback)));
}
std::string GoalText(const GoalBehaviour& g) {
    return g.ToString();
}

std::vector<Precondition*> SettingsOf(ActuatorComponent& a) {
    // The planning queries of an action take an ActuatorStack. A script has none to give, so this
    // wrapper and the four after it each pass a fresh one that lasts for the call. The answers are
    // therefore those for an empty context and can differ from what the same action answers during
    // a search.
    ActuatorStack stack;
    SettingsList out;
    a.GetSettings(stack, out);
    // The list is the script's own, but its elements are pointers to the same states that the
    // action put in.
    return out;
}
Precondition* PreconditionOf(ActuatorComponent& a) {
    ActuatorStack stack;
    return a.GetPrecondition(stack);
}
Precondition* EffectsOf(ActuatorComponent& a) {
    ActuatorStack stack;
    return a.GetEffects(stack);
}
bool ProceduralConditionOf(ActuatorComponent& a) {
    ActuatorStack stack;
    return a.CheckProceduralCondition(stack);
}
float CostOf(ActuatorComponent& a) {
    ActuatorStack stack;
    return a.GetCost(stack);
}
std::string ActionText(const ActuatorComponent& a) {
    return a.ToString();
}
void ActionEnter(ActuatorComponent& a, Component* previous, Component* next, Precondition* settings,
                 Precondition* goalState) {
    // Nil is allowed for previous and next, as the first step of a plan has nothing before it and
    // the last nothing after it. The states are passed through as they are, without a copy.
    a.OnEnter(ActionOf(previous), ActionOf(next), settings, goalState);
}
void ActionExit(ActuatorComponent& a, Component* previous, Component* next, Precondition* settings,
                Precondition* goalState) {
    a.OnExit(ActionOf(previous), ActionOf(next), settings, goalState);
}
void ActionEnds(ActuatorComponent& a, Component* next) {
    a.Exit(ActionOf(next));
}
void ActionExecute(ActuatorComponent& a, Component* previous, Component* next, Precondition* settings,
                   Precondition* goalState, luabind::LuaFunction onDone, luabind::LuaFunction onFail) {
    // Nil for onDone or onFail becomes an empty callback, while a function is wrapped so that it
    // receives the action as a component.
    a.OnExecute(ActionOf(previous), ActionOf(next), settings, goalState, ActionCallbackOf(std::move(onDone)),
                ActionCallbackOf(std::move(onFail)));
}
void PostPlanCalculations(ActuatorComponent& a, Component* brain) {
    a.PostPlanCalculations(BrainOf(brain));
}
Component* BrainOfAction(const ActuatorComponent& a) {
    // Null while the action has no brain; the previous and next action below can be null in the
    // same way.
    return ComponentOf(a.GetBrain());
}
Component* PreviousOf(const ActuatorComponent& a) {
    return ComponentOf(a.PreviousAction());
}
Component* NextOf(const ActuatorComponent& a) {
    return ComponentOf(a.NextAction());
}
void SetActionName(ActuatorComponent& a, std::string name) {
    a.SetName(std::move(name));
}

void SetSensorMemory(SensorComponent& s, Component* memory) {
    // Nil is passed on as a null memory; a component that is not a memory throws and the sensor
    // keeps the one it has.
    s.SetMemory(MemoryOf(memory));
}
Component* SensorMemory(SensorComponent& s) {
    return ComponentOf(s.GetMemory());
}

void BindAgentParts(lua_State* L) {
    using GameMain::ECS::EntityComponent;
    // Members that take or return interface pointers are bound through the wrappers above, the
    // others directly. ForgetPart is bound directly because it already takes a Component.
    // GetStartingPlan gives scripts a list of steps and not a Plan.
    luabind::Class<BrainBehaviour>(L, "Oruvel.BrainBehaviour")
        .Base<EntityComponent>()
        .Property<&BrainBehaviour::IsPlanning>("IsPlanning")
        .Property<&BrainBehaviour::GetName, &BrainBehaviour::SetName>("Name")
        .Method<&BrainBehaviour::CalculateNewGoal>("CalculateNewGoal")
        .Method<&DonePlanning>("OnDonePlanning")
        .Method<&CurrentGoalOf>("GetCurrentGoal")
        .Method<&MemoryOfBrain>("GetMemory")
        .Method<&BrainBehaviour::IsActive>("IsActive")
        .Method<&StartingPlanOf>("GetStartingPlan")
        .Method<&PlanValueOf>("GetPlanValue")
        .Method<&SetPlanValueOf>("SetPlanValue")
        .Method<&BrainBehaviour::IsHasPlanValue>("IsHasPlanValue")
        .Method<&BrainBehaviour::ClearPlanValues>("ClearPlanValues")
        .Method<&GoalsSetOf>("GetGoalsSet")
        .Method<&ActionsSetOf>("GetActionsSet")
        .Method<&BrainBehaviour::InstantiateNewState>("InstantiateNewState")
        .Method<&WarnActionEnd>("WarnActionEnd")
        .Method<&WarnActionFailure>("WarnActionFailure")
        .Method<&WarnPossibleGoal>("WarnPossibleGoal")
        .Method<&WarnGoalEnd>("WarnGoalEnd")
        .Method<&IsBlackListed>("IsBlackListed")
        .Method<&BrainBehaviour::ForgetPart>("ForgetPart")
        .Property<&BrainBehaviour::CurrentActionState>("CurrentActionState")
        .Property<&BrainBehaviour::IsInterruptOnNextTimeTransition>("IsInterruptOnNextTimeTransition")
        .Method<&BrainText>("ToString")
        .Field<&BrainBehaviour::CalculationDelay>("CalculationDelay")
        .Field<&BrainBehaviour::IsBlackListGoalOnFailure>("IsBlackListGoalOnFailure")
        .Field<&BrainBehaviour::IsCalculateNewGoalOnStart>("IsCalculateNewGoalOnStart")
        .Field<&BrainBehaviour::LastCalculationTime>("LastCalculationTime");
    // Priority, ErrorDelay and IsWarnPossibleGoal are the raw fields, while GetPriority,
    // GetErrorDelay and IsGoalPossible are virtual and may answer differently in a derived goal.
    // After OnDispose, GetGoalState gives null, so a script must not use the wanted state any
    // more.
    luabind::Class<GoalBehaviour>(L, "Oruvel.GoalBehaviour")
        .Base<EntityComponent>()
        .StaticMethod<&GoalBehaviour::PlanToString>("PlanToString")
        .Property<&GoalBehaviour::GetName, &GoalBehaviour::SetName>("Name")
        .Method<&RunGoal>("Run")
        .Method<&PlanOfGoal>("GetPlan")
        .Method<&GoalBehaviour::SetPlan>("SetPlan")
        .Method<&GoalBehaviour::IsGoalPossible>("IsGoalPossible")
        .Method<&GoalBehaviour::GetGoalState>("GetGoalState")
        .Method<&GoalBehaviour::GetPriority>("GetPriority")
        .Method<&GoalBehaviour::GetErrorDelay>("GetErrorDelay")
        .Method<&GoalBehaviour::OnDispose>("OnDispose")
        .Method<&GoalText>("ToString")
        .Field<&GoalBehaviour::IsWarnPossibleGoal>("IsWarnPossibleGoal")
        .Field<&GoalBehaviour::Priority>("Priority")
        .Field<&GoalBehaviour::ErrorDelay>("ErrorDelay");
    // GetSettings, GetPrecondition, GetEffects, CheckProceduralCondition and GetCost go through
    // the wrappers that supply the stack, so scripts call them without arguments.
    luabind::Class<ActuatorComponent>(L, "Oruvel.ActuatorComponent")
        .Base<EntityComponent>()
        .Property<&ActuatorComponent::GetName, &SetActionName>("Name")
        .Field<&ActuatorComponent::Cost>("Cost")
        .Method<&SettingsOf>("GetSettings")
        .Method<&ActuatorComponent::IsActive>("IsActive")
        .Method<&ActuatorComponent::IsInterruptable>("IsInterruptable")
        .Method<&ActuatorComponent::AskForInterruption>("AskForInterruption")
        .Method<&PreconditionOf>("GetPrecondition")
        .Method<&EffectsOf>("GetEffects")
        .Method<&ProceduralConditionOf>("CheckProceduralCondition")
        .Method<&CostOf>("GetCost")
        .Method<&PostPlanCalculations>("PostPlanCalculations")
        .Method<&ActionEnter>("OnEnter")
        .Method<&ActionExit>("OnExit")
        .Method<&ActionEnds>("Exit")
        .Method<&ActionExecute>("OnExecute")
        .Method<&ActionText>("ToString")
        .Property<&ActuatorComponent::Preconditions>("Preconditions")
        .Property<&ActuatorComponent::Effects>("Effects")
        .Property<&ActuatorComponent::Settings>("Settings")
        .Property<&BrainOfAction>("Brain")
        .Property<&PreviousOf>("PreviousAction")
        .Property<&NextOf>("NextAction");
    luabind::Class<MemoryComponent>(L, "Oruvel.MemoryComponent")
        .Base<EntityComponent>()
        .Method<&MemoryComponent::GetWorldState>("GetWorldState");
    luabind::Class<SensorComponent>(L, "Oruvel.SensorComponent")
        .Base<EntityComponent>()
        .Method<&SetSensorMemory>("SetMemory")
        .Method<&SensorMemory>("GetMemory")
        .Method<&SensorComponent::UpdateSensor>("UpdateSensor");
    // The ear and eye sensors add no members of their own here; SetMemory, GetMemory and
    // UpdateSensor come from SensorComponent, which is registered just before as their base.
    luabind::Class<EarSensor>(L, "Oruvel.EarSensor").Base<SensorComponent>();
    luabind::Class<EyeSensor>(L, "Oruvel.EyeSensor").Base<SensorComponent>();
}

}  // namespace

void RegisterPlannerBindings(luabind::State& state) {
    lua_State* L = state.L();
    // Needs none of the other three calls: the Oruvel table it looks up at its end already holds
    // the class it has just registered.
    BindStates(L);
    BindPlans(L);
    BindManager(L);
    BindAgentParts(L);
}

}  // namespace Oruvel
