// Systems, features and the state-machine kit for the scripts.
#include <stdexcept>

#include "ecs/feature.h"
#include "ecs/fsm.h"
#include "ecs/fsm_manager.h"
#include "ecs/lua/lua_bindings_support.h"
#include "ecs/lua/lua_fsm_state.h"
#include "ecs/lua/lua_system.h"
#include "ecs/system.h"

namespace GameMain::ECS {
namespace {

// ---- systems -----------------------------------------------------------------------------------------

std::string SystemClassName(const EcsSystem& s) {
    // ClassName yields a view, which for a LuaSystem points into its own className_ member, so the
    // text is copied out and does not depend on the system staying alive.
    return std::string(s.ClassName());
}
// The factories build through make_shared because later code asks the object for its own shared
// pointer; LuaSystem::CallHook does so with weak_from_this to hand the system to its hook.
std::shared_ptr<EcsSystem> MakeSystem() {
    return std::make_shared<EcsSystem>();
}
std::shared_ptr<Feature> MakeFeature(std::string name) {
    return std::make_shared<Feature>(std::move(name));
}
std::shared_ptr<LuaSystem> MakeLuaSystem(luabind::LuaRef table) {
    return std::make_shared<LuaSystem>(std::move(table));
}
// An empty className is accepted: the LuaSystem constructor replaces it with kTypeName, so
// LuaSystem(t, "") and LuaSystem(t) report the same ClassName.
std::shared_ptr<LuaSystem> MakeNamedLuaSystem(luabind::LuaRef table, std::string className) {
    return std::make_shared<LuaSystem>(std::move(table), std::move(className));
}
// Scripts get the live table, not a snapshot. Hooks are looked up by name at each call, so a
// function put into this table later is used from the next phase on.
luabind::LuaRef TableOf(const LuaSystem& s) {
    return s.Table();
}

Value FeatureGetValueT(const IFeature& f, std::string_view vId, Value defaultValue) {
    const VariableContainerPtr& c = f.GetVariableContainer();
    // The container is asked with an empty Value as its fallback instead of defaultValue, so a
    // missing container and a fallback answer reach TypedAs in the same form, and defaultValue is
    // applied in one place.
    return TypedAs(c ? c->GetValue(vId, Value()) : Value(), defaultValue);
}
// Invoke yields the method's result (read as the kind of `typed` when one is given); a script that
// wants none ignores it.
Value FeatureInvoke(IFeature& f, std::string_view mId, ScriptArgs args, Value typed) {
    // Without a method container nothing is called and args go unused; TypedAs then gets an empty
    // Value, just as for a method that returned one.
    const MethodContainerPtr& c = f.GetMethodContainer();
    return TypedAs(c ? c->Call(mId, ArgsOf(args)) : Value(), typed);
}

// A feature without containers would fail at its next property or method; nil is refused.
void SetFeatureVariables(IFeature& f, VariableContainerPtr c) {
    // The check comes before the setter, so a refused nil leaves the feature with the container it
    // already had.
    if (!c) throw std::invalid_argument("a feature's VariableContainer cannot be nil");
    f.SetVariableContainer(std::move(c));
}
void SetFeatureMethods(IFeature& f, MethodContainerPtr c) {
    if (!c) throw std::invalid_argument("a feature's MethodContainer cannot be nil");
    f.SetMethodContainer(std::move(c));
}

// Registers each class after the one it names in Base: ISystem, then EcsSystem, then Feature and
// LuaSystem.
void BindSystemClasses(lua_State* L) {
    // Both container properties read straight from the interface but write through the setters
    // above, which keeps the nil check in force for scripts. GetValueT and Invoke also go through
    // the free functions above; the other methods bind the interface members directly.
    luabind::Class<IFeature>(L, "GameMain.ECS.IFeature")
        .Property<&IFeature::GetVariableContainer, &SetFeatureVariables>("VariableContainer")
        .Property<&IFeature::GetMethodContainer, &SetFeatureMethods>("MethodContainer")
        .Method<&IFeature::GetVariable>("GetVariable")
        .Method<&IFeature::ModifyVariable>("ModifyVariable")
        .Method<&IFeature::DeclareVariable>("DeclareVariable")
        .Method<&IFeature::RemoveVariable>("RemoveVariable")
        .Method<&IFeature::GetVariableValue>("GetVariableValue")
        .Method<&FeatureGetValueT>("GetValueT")
        .Method<&IFeature::SetValueT>("SetValueT")
        .Method<&IFeature::Bind>("Bind")
        .Method<&IFeature::Unbind>("Unbind")
        .Method<&IFeature::DeclareMethod>("DeclareMethod")
        .Method<&IFeature::UndeclareMethod>("UndeclareMethod")
        .Method<&IFeature::AttachMethod>("AttachMethod")
        .Method<&IFeature::GetMethod>("GetMethod")
        .Method<&FeatureInvoke>("Invoke");

    luabind::Class<ISystem>(L, "GameMain.ECS.ISystem")
        .Property<&ISystem::GetFeature, &ISystem::SetFeature>("Feature")
        .Method<&ISystem::InitContext>("InitContext");
    // The class object gets a name because AddCommonVarMethod needs it between two chains of
    // calls; both chains add to the same registration.
    luabind::Class<EcsSystem> system(L, "GameMain.ECS.EcsSystem");
    system.Base<ISystem>().Constructor<&MakeSystem>();
    AddCommonVarMethod(system);
    // Context and ClassName are given a getter and no setter, so scripts can only read them.
    system.Property<&EcsSystem::GetContext>("Context")
        .Property<&SystemClassName>("ClassName")
        .Method<&EcsSystem::Add>("Add")
        .Method<&EcsSystem::Initialize>("Initialize")
        .Method<&EcsSystem::Execute>("Execute")
        .Method<&EcsSystem::Cleanup>("Cleanup")
        .Method<&EcsSystem::TearDown>("TearDown")
        .Method<&EcsSystem::ActivateAllSystem>("ActivateAllSystem")
        .Method<&EcsSystem::DeactiveAllSystems>("DeactiveAllSystems")
        .Method<&EcsSystem::ClearSystem>("ClearSystem");
    luabind::Class<Feature>(L, "GameMain.ECS.Feature")
        .Base<EcsSystem>()
        .Constructor<&MakeFeature>()
        .Property<&Feature::Name>("Name")
        .Method<&Feature::AsFeature>("AsFeature");
    // The four phases need no entry here: the ones bound on EcsSystem are virtual, so calling them
    // on a LuaSystem runs its overrides, hooks included. Activate, Deactivate and Clear are not in
    // the EcsSystem registration and are bound here. The two constructors differ only in the
    // optional class name.
    luabind::Class<LuaSystem>(L, "GameMain.ECS.LuaSystem")
        .Base<EcsSystem>()
        .Constructor<&MakeLuaSystem, &MakeNamedLuaSystem>()
        .Property<&TableOf>("Table")
        .Method<&LuaSystem::Activate>("Activate")
        .Method<&LuaSystem::Deactivate>("Deactivate")
        .Method<&LuaSystem::Clear>("Clear");
}

// ---- state machines ----------------------------------------------------------------------------------

std::shared_ptr<FSMState> MakeState(std::string stateType) {
    return std::make_shared<FSMState>(std::move(stateType));
}
std::shared_ptr<Procedure> MakeProcedure(std::string stateType) {
    return std::make_shared<Procedure>(std::move(stateType));
}
// The table is not checked here. If the reference holds something other than a table,
// LuaStateHooks::Call returns early and the state runs with its base behaviour only.
std::shared_ptr<LuaFSMState> MakeLuaState(std::string stateType, luabind::LuaRef table) {
    return std::make_shared<LuaFSMState>(std::move(stateType), std::move(table));
}
std::shared_ptr<LuaProcedure> MakeLuaProcedure(std::string stateType, luabind::LuaRef table) {
    return std::make_shared<LuaProcedure>(std::move(stateType), std::move(table));
}
// One template serves both script kinds, since LuaFSMState and LuaProcedure each inherit Table
// from LuaStateHooks.
template <class S>
luabind::LuaRef StateTable(const S& s) {
    return s.Table();
}
std::shared_ptr<FSM> MakeFsm(std::optional<std::string> fsmType) {
    // Only an omitted type gives kTypeName. An empty string counts as given and is passed on as it
    // is, unlike the class name of a LuaSystem.
    return std::make_shared<FSM>(fsmType.value_or(FSM::kTypeName));
}
std::shared_ptr<TypeNamePair> MakePair(std::string type, std::optional<std::string> name) {
    // An omitted name becomes the empty string, so TypeNamePair("A") and TypeNamePair("A", "") are
    // built from the same arguments.
    return std::make_shared<TypeNamePair>(std::move(type), name.value_or(std::string()));
}
// Serves both Equals and the __eq metamethod, so a:Equals(b) and a == b agree. Lua table keys do
// not consult __eq: two equal pairs held in separate userdata are still two different keys.
bool SamePair(const TypeNamePair& a, const TypeNamePair& b) {
    return a == b;
}
lua_Integer PairHash(const TypeNamePair& p) {
    // Lua integers are signed, so a 64-bit unsigned hash with its top bit set shows up negative;
    // 2^64 - 1 would read as -1. Equal hashes stay equal after the cast.
    return static_cast<lua_Integer>(p.Hash());
}
std::shared_ptr<FSMManager> MakeFsmManager() {
    return std::make_shared<FSMManager>();
}
std::shared_ptr<ProcedureManager> MakeProcedureManager() {
    return std::make_shared<ProcedureManager>();
}

void BindStateMachineClasses(lua_State* L) {
    // The hooks are callable from scripts as well as from the machine. On a LuaFSMState,
    // state:OnEnter() runs the override, which calls t.OnEnter, so a hook that calls its own name
    // on the state it was given recurses.
    luabind::Class<IFSMState>(L, "GameMain.ECS.IFSMState")
        .Property<&IFSMState::GetFSM, &IFSMState::SetFSM>("FSM")
        .Property<&IFSMState::StateType>("StateType")
        .Method<&IFSMState::OnInit>("OnInit")
        .Method<&IFSMState::OnPrepare>("OnPrepare")
        .Method<&IFSMState::OnActive>("OnActive")
        .Method<&IFSMState::OnEnter>("OnEnter")
        .Method<&IFSMState::OnExit>("OnExit")
        .Method<&IFSMState::OnUpdate>("OnUpdate")
        .Method<&IFSMState::OnDestroy>("OnDestroy")
        .Method<&IFSMState::SwitchState>("SwitchState");
    luabind::Class<FSMState> state(L, "GameMain.ECS.FSMState");
    state.Base<IFSMState>().Constructor<&MakeState>();
    AddNodeOps(state);
    AddPrinterOps(state);
    // IProcedure is registered by name alone, with no members. What a script can call on a
    // Procedure comes from FSMState, the base given on the next line.
    luabind::Class<IProcedure>(L, "GameMain.ECS.IProcedure");
    luabind::Class<Procedure>(L, "GameMain.ECS.Procedure").Base<FSMState>().Constructor<&MakeProcedure>();
    // Both script kinds are instances of LuaStateOf and differ only in the native base, so their
    // registrations mirror each other; a change to one usually belongs in the other.
    luabind::Class<LuaFSMState>(L, "GameMain.ECS.LuaFSMState")
        .Base<FSMState>()
        .Constructor<&MakeLuaState>()
        .Property<&StateTable<LuaFSMState>>("Table");
    luabind::Class<LuaProcedure>(L, "GameMain.ECS.LuaProcedure")
        .Base<Procedure>()
        .Constructor<&MakeLuaProcedure>()
        .Property<&StateTable<LuaProcedure>>("Table");

    luabind::Class<IFSM>(L, "GameMain.ECS.IFSM")
        .Property<&IFSM::FSMType>("FSMType")
        .Property<&IFSM::CurrentStateTime>("CurrentStateTime")
        .Property<&IFSM::FSMStateCount>("FSMStateCount")
        .Property<&IFSM::CurrentState>("CurrentState")
        .Property<&IFSM::LastState>("LastState")
        .Method<&IFSM::Start>("Start")
        .Method<&IFSM::IsHasState>("IsHasState")
        .Method<&IFSM::AddState>("AddState")
        .Method<&IFSM::GetState>("GetState")
        .Method<&IFSM::SwitchState>("SwitchState")
        .Method<&IFSM::Update>("Update")
        .Method<&IFSM::Destroy>("Destroy");
    luabind::Class<FSM> fsm(L, "GameMain.ECS.FSM");
    // FSMName and FullName are members of FSMBase, which gets no class of its own here, so they
    // are bound on FSM directly. FSMName is the only one of these properties with a setter.
    fsm.Base<IFSM>()
        .Constructor<&MakeFsm>()
        .Property<&FSMBase::FSMName, &FSMBase::SetFSMName>("FSMName")
        .Property<&FSM::OwnerType>("OwnerType")
        .Property<&FSMBase::FullName>("FullName");
    AddNodeOps(fsm);
    AddPrinterOps(fsm);
    luabind::Class<TypeNamePair>(L, "GameMain.ECS.TypeNamePair")
        .Base<Node>()
        .Constructor<&MakePair>()
        .Property<&TypeNamePair::Type>("Type")
        .Property<&TypeNamePair::GetName>("Name")
        .Method<&TypeNamePair::ToString>("ToString")
        .Method<&PairHash>("GetHashCode")
        .Method<&SamePair>("Equals")
        .Meta<&SamePair>("__eq");

    luabind::Class<IFSMManager>(L, "GameMain.ECS.IFSMManager")
        .Property<&IFSMManager::FSMCount>("FSMCount")
        .Method<&IFSMManager::IsHasFSM>("IsHasFSM")
        .Method<&IFSMManager::CreateFSM>("CreateFSM");
    // Update and DestoryFSM are bound on the concrete manager; the IFSMManager registration lists
    // only the count, the lookup and the creation.
    luabind::Class<FSMManager> manager(L, "GameMain.ECS.FSMManager");
    manager.Base<IFSMManager>()
        .Constructor<&MakeFsmManager>()
        .Method<&FSMManager::Update>("Update")
        .Method<&FSMManager::DestoryFSM>("DestoryFSM");
    AddNodeOps(manager);
    AddPrinterOps(manager);
    luabind::Class<IProcedureManager>(L, "GameMain.ECS.IProcedureManager")
        .Property<&IProcedureManager::CurrentProcedure>("CurrentProcedure")
        .Property<&IProcedureManager::CurrentProcedureTime>("CurrentProcedureTime")
        .Method<&IProcedureManager::Initialize>("Initialize")
        .Method<&IProcedureManager::StartProcedure>("StartProcedure")
        .Method<&IProcedureManager::IsHasProcedure>("IsHasProcedure")
        .Method<&IProcedureManager::GetProcedure>("GetProcedure");
    luabind::Class<ProcedureManager> procedures(L, "GameMain.ECS.ProcedureManager");
    // ProcedureFSM has a getter only: scripts can reach the machine behind the manager but cannot
    // replace it.
    procedures.Base<IProcedureManager>()
        .Constructor<&MakeProcedureManager>()
        .Property<&ProcedureManager::ProcedureFSM>("ProcedureFSM");
    AddNodeOps(procedures);
    AddPrinterOps(procedures);
}

}  // namespace

// These two functions are the way in from outside the unnamed namespace. Neither group names a
// class of the other as a Base.
void BindSystems(lua_State* L) {
    BindSystemClasses(L);
}
void BindStateMachines(lua_State* L) {
    BindStateMachineClasses(L);
}

}  // namespace GameMain::ECS
