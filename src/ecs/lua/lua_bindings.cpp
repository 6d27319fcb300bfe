/*
 * Makes the entity framework usable from Lua. RegisterEcsBindings is the entry point: it makes
 * sure the value types are bound, then registers constants, loggers, nodes, storage and the
 * remaining groups of classes on one Lua state. The converters at the end carry node and logger
 * pointers across the border, choosing the class a node is pushed as and deciding who owns an
 * object that comes back. ArgsFrom and TypedAs serve calls that take loose arguments or a typed
 * default.
 */
#include "ecs/lua/lua_bindings.h"

#include "ecs/context.h"
#include "ecs/fsm.h"
#include "ecs/fsm_manager.h"
#include "ecs/group.h"
#include "ecs/group_observer.h"
#include "ecs/lua/lua_bindings_support.h"
#include "ecs/matcher.h"
#include "ecs/method.h"
#include "ecs/module_logs.h"
#include "ecs/storage_adapter.h"

namespace GameMain::ECS {
namespace {

// Looks the type up in the registry that belongs to this Lua state, so the answer can differ
// between two states.
template <class T>
bool IsBound(lua_State* L) {
    return luabind::RegistryOf(L)->Find(luabind::TypeKeyOf<T>()) != nullptr;
}

// ---- constants -------------------------------------------------------------------------------------

void BindConstants(lua_State* L) {
    luabind::Constants(L, "GameMain.ECS.EM_PROPERTY_TYPE")
        .Value("Add", EM_PROPERTY_TYPE::Add)
        .Value("Attach", EM_PROPERTY_TYPE::Attach);
    luabind::Constants(L, "GameMain.ECS.PROPERTY")
        .Value("None", PROPERTY::None)
        .Value("AniIdle", PROPERTY::AniIdle)
        .Value("AniAttack", PROPERTY::AniAttack)
        .Value("AniRun", PROPERTY::AniRun);
    luabind::Constants(L, "GameMain.ECS.METHOD")
        .Value("None", METHOD::None)
        .Value("OnBodyChanged", METHOD::OnBodyChanged)
        .Value("OnTransformChanged", METHOD::OnTransformChanged)
        .Value("OnWeaponChanged", METHOD::OnWeaponChanged)
        .Value("OnAttachCapsuleCollider", METHOD::OnAttachCapsuleCollider);
    using C = COMPONENT;
    // The names are the keys scripts use, and a slot missing from this table is not visible to
    // them under GameMain.ECS.COMPONENT.
    const std::pair<const char*, int32_t> slots[] = {
        {"None", C::None},
        {"Property", C::Property},
        {"Event", C::Event},
        {"Base", C::Base},
        {"Ui", C::Ui},
        {"Ai", C::Ai},
        {"Body", C::Body},
        {"Weapon", C::Weapon},
        {"Hud", C::Hud},
        {"Head", C::Head},
        {"LowerBody", C::LowerBody},
        {"Shield", C::Shield},
        {"Buff", C::Buff},
        {"Camera", C::Camera},
        {"Category", C::Category},
        {"Collider", C::Collider},
        {"Data", C::Data},
        {"Destroy", C::Destroy},
        {"Input", C::Input},
        {"Sound", C::Sound},
        {"Transform", C::Transform},
        {"Effect", C::Effect},
        {"Bullet", C::Bullet},
        {"Bounds", C::Bounds},
        {"Health", C::Health},
        {"Camp", C::Camp},
        {"Exhibition", C::Exhibition},
        {"Animator", C::Animator},
        {"Resource", C::Resource},
        {"Terrian", C::Terrian},
        {"Goal", C::Goal},
        {"Precondition", C::Precondition},
        {"PlannerMgr", C::PlannerMgr},
        {"Actuator", C::Actuator},
        {"Result", C::Result},
        {"Memory", C::Memory},
        {"Brain", C::Brain},
        {"StateMachine", C::StateMachine},
        {"AI_StateGoto", C::AI_StateGoto},
        {"AI_StateIdle", C::AI_StateIdle},
    };
    // A named object, unlike the chained temporaries around it, because the loop adds one value at
    // a time to the same table.
    luabind::Constants component(L, "GameMain.ECS.COMPONENT");
    for (const auto& [name, slot] : slots) component.Value(name, slot);
    luabind::Constants(L, "GameMain.ECS.GroupEventType")
        .Value("None", GroupEventType::None)
        .Value("OnEntityAdded", GroupEventType::OnEntityAdded)
        .Value("OnEntityRemoved", GroupEventType::OnEntityRemoved)
        .Value("OnEntityUpdated", GroupEventType::OnEntityUpdated);
    luabind::Constants(L, "GameMain.ECS.DebugLevel")
        .Value("None", DebugLevel::None)
        .Value("Error", DebugLevel::Error)
        .Value("Warn", DebugLevel::Warn)
        .Value("Full", DebugLevel::Full);
}

// ---- storage -----------------------------------------------------------------------------------------

StorageAdapter MakeAdapter() {
    // A constructor has no address in C++, so Constructor is given a function that calls it. The
    // same holds for the Make functions below.
    return StorageAdapter();
}

void BindStorage(lua_State* L) {
    // The storage calls are all bound as static methods, so scripts can use them without creating
    // an adapter.
    luabind::Class<StorageAdapter>(L, "GameMain.ECS.StorageAdapter")
        .Constructor<&MakeAdapter>()
        .StaticMethod<&StorageAdapter::AddWriteObjectHandler>("AddWriteObjectHandler")
        .StaticMethod<&StorageAdapter::RemoveWriteObjectHandler>("RemoveWriteObjectHandler")
        .StaticMethod<&StorageAdapter::AddReadObjectHandler>("AddReadObjectHandler")
        .StaticMethod<&StorageAdapter::RemoveReadObjectHandler>("RemoveReadObjectHandler")
        .StaticMethod<&StorageAdapter::AddDeleteObjectHandler>("AddDeleteObjectHandler")
        .StaticMethod<&StorageAdapter::RemoveDeleteObjectHandler>("RemoveDeleteObjectHandler")
        .StaticMethod<&StorageAdapter::WriteObject>("WriteObject")
        .StaticMethod<&StorageAdapter::ReadObject>("ReadObject")
        .StaticMethod<&StorageAdapter::DeleteObject>("DeleteObject");
}

// ---- loggers -----------------------------------------------------------------------------------------

std::shared_ptr<ModuleLogger> MakeModuleLogger(std::string name) {
    // Creating one from a script also writes the logger's first line, as that happens in its
    // constructor.
    return std::make_shared<ModuleLogger>(name);
}
std::shared_ptr<Logger> MakeLogger() {
    return std::make_shared<Logger>();
}
std::shared_ptr<EmptyLogger> MakeEmptyLogger(std::string name) {
    return std::make_shared<EmptyLogger>(std::move(name));
}
std::shared_ptr<FrameworkLogger> MakeFrameworkLogger() {
    return std::make_shared<FrameworkLogger>();
}
DebugLevel EcsLevel() {
    // The level is read with load and written with store, so the Lua property is built on this
    // function and SetEcsLevel instead of on the field itself.
    return ECSLog::Level.load();
}
void SetEcsLevel(DebugLevel level) {
    ECSLog::Level.store(level);
}

// Adds the four common calls to a class. For ILogger the member pointers name virtual methods, and
// calling through such a pointer reaches the override of the actual object, so the classes derived
// from it need no entries of their own.
template <class T>
void AddLoggerOps(luabind::Class<T>& c) {
    c.RawMethod("Log", &LoggerThunk<T, &T::Log>)
        .RawMethod("Warn", &LoggerThunk<T, &T::Warn>)
        .RawMethod("Error", &LoggerThunk<T, &T::Error>)
        .RawMethod("Exception", &LoggerThunk<T, &T::Exception>);
}

}  // namespace

void BindLoggers(lua_State* L) {
    // ILogger is registered ahead of the classes that name it as their base. The object has a name
    // because AddLoggerOps takes a non-const reference, which a temporary cannot bind to.
    luabind::Class<ILogger> logger(L, "GameMain.ECS.ILogger");
    AddLoggerOps(logger);
    luabind::Class<ModuleLogger>(L, "GameMain.ECS.ModuleLogger")
        .Base<ILogger>()
        .Constructor<&MakeModuleLogger>()
        .Property<&ModuleLogger::ModuleName, &ModuleLogger::SetModuleName>("ModuleName");
    luabind::Class<Logger>(L, "GameMain.ECS.Logger").Base<ILogger>().Constructor<&MakeLogger>();
    luabind::Class<EmptyLogger>(L, "GameMain.ECS.EmptyLogger")
        .Base<ILogger>()
        .Constructor<&MakeEmptyLogger>()
        .Property<&EmptyLogger::ModuleName, &EmptyLogger::SetModuleName>("ModuleName");
    luabind::Class<FrameworkLogger>(L, "GameMain.ECS.FrameworkLogger")
        .Base<ILogger>()
        .Constructor<&MakeFrameworkLogger>();
    luabind::Class<Printer>(L, "GameMain.ECS.Printer")
        .Base<ILogger>()
        .RawStaticMethod("sException", &StaticLoggerThunk<&Printer::sException>);
    // No constructor is bound here; scripts get the shared instance through Inst.
    luabind::Class<ECSLog>(L, "GameMain.ECS.ECSLog")
        .Base<ILogger>()
        .StaticProperty<&ECSLog::Inst>("Inst")
        .StaticProperty<&EcsLevel, &SetEcsLevel>("Level")
        .RawMethod("LuaLog", &LoggerThunk<ECSLog, &ECSLog::LuaLog>)
        .RawMethod("AssistLog", &LoggerThunk<ECSLog, &ECSLog::AssistLog>);
    using Scripts::ScriptLog;
    luabind::Class<ScriptLog> scriptLog(L, "Scripts.ScriptLog");
    // ScriptLog is bound without ILogger as a base, so the common calls are added to it directly.
    AddLoggerOps(scriptLog);
    scriptLog.StaticProperty<&ScriptLog::Inst>("Inst")
        .RawMethod("AssistLog", &LoggerThunk<ScriptLog, &ScriptLog::AssistLog>)
        .RawMethod("StateLog", &LoggerThunk<ScriptLog, &ScriptLog::StateLog>)
        .RawMethod("LuaLog", &LoggerThunk<ScriptLog, &ScriptLog::LuaLog>)
        .RawMethod("LuaWarn", &LoggerThunk<ScriptLog, &ScriptLog::LuaWarn>)
        .RawMethod("LuaError", &LoggerThunk<ScriptLog, &ScriptLog::LuaError>)
        .RawMethod("LuaException", &LoggerThunk<ScriptLog, &ScriptLog::LuaException>);
}

namespace {

std::shared_ptr<Node> MakeNode() {
    return std::make_shared<Node>();
}
std::shared_ptr<Node> MakeNamedNode(std::string name) {
    return std::make_shared<Node>(std::move(name));
}

}  // namespace

void BindNodes(lua_State* L) {
    luabind::Class<INode> inode(L, "GameMain.ECS.INode");
    AddNodeOps(inode);
    luabind::Class<Node> node(L, "GameMain.ECS.Node");
    // Both forms of creation are offered together, one without a name and one with it.
    node.Base<INode>().Constructor<&MakeNode, &MakeNamedNode>();
    AddPrinterOps(node);
}

// Collects the arguments from stack index first up to the top. A single plain table is unpacked,
// so with first = 2 the call f("{0}-{1}", {3, 4}) gives the same list as f("{0}-{1}", 3, 4). The
// index must be positive, because values pushed on the way would shift a negative one. With
// nothing at or above first the list is empty.
ValueList ArgsFrom(lua_State* L, int first) {
    // Read before lua_getmetatable, which pushes the metatable when there is one; the loop at the
    // end then does not take that for an argument.
    int top = lua_gettop(L);
    ValueList args;
    // A table with a metatable stands for an object and is passed on as one value.
    if (top == first && lua_type(L, first) == LUA_TTABLE && !lua_getmetatable(L, first)) {
        // Only the array part counts: named keys are ignored, an empty table gives no arguments,
        // and the raw length does not call a metamethod.
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, first));
        args.reserve(static_cast<size_t>(n));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, first, i);
            args.push_back(ToValue(L, -1));
            // Each element is popped once converted, so a long table does not fill the Lua stack.
            lua_pop(L, 1);
        }
        return args;
    }
    for (int i = first; i <= top; ++i) args.push_back(ToValue(L, i));
    return args;
}

// Checks a value against the type of its default without converting it. An empty value gives the
// default, and an empty default accepts any value.
Value TypedAs(const Value& value, const Value& defaultValue) {
    if (value.empty()) return defaultValue;
    if (defaultValue.empty() || value.kind() == defaultValue.kind()) {
        // Equal kinds are enough except for objects, whose type names must match too. Two objects
        // named A and B have the same kind, fail this test and fall through to the throw.
        if (value.kind() != ValueKind::Object || defaultValue.empty() ||
            value.KindName() == defaultValue.KindName())
            return value;
    }
    throw CastError("Specified cast is not valid: a " + value.KindName() + " is not a " +
                    defaultValue.KindName());
}

void RegisterEcsBindings(luabind::State& state) {
    lua_State* L = state.L();
    // Value types may have been registered on this state already, and ValueObject serves as the
    // sign of that, so they are not registered twice.
    if (!IsBound<ValueObject>(L)) RegisterValueBindings(state);
    BindConstants(L);
    BindLoggers(L);
    BindNodes(L);
    BindStorage(L);
    BindProperties(L);
    BindEntities(L);
    BindSystems(L);
    BindStateMachines(L);
    BindAssist(L);
}

}  // namespace GameMain::ECS

namespace luabind {

namespace {

using namespace GameMain::ECS;

// The cast shares ownership with node, and the value is pushed under class C, so Lua sees the
// methods of C. On a mismatch the stack is left as it was.
template <class C>
bool TryPushNode(lua_State* L, const std::shared_ptr<INode>& node) {
    if (auto p = std::dynamic_pointer_cast<C>(node)) {
        PushShared(L, p);
        return true;
    }
    return false;
}

template <class C>
bool TryNode(lua_State* L, int index, std::shared_ptr<INode>& out) {
    std::shared_ptr<C> p;
    // A conversion can succeed with a null pointer, for instance from nil, so p is tested as well.
    // On failure out keeps its old value and the next class can be tried.
    if (!Converter<std::shared_ptr<C>>::To(L, index, p) || !p) return false;
    out = p;
    return true;
}

}  // namespace

// Node classes bound under their own interface (IMethod, IMatcher ...) are found by trying each; the
// others derive from INode in Lua too.
void Converter<std::shared_ptr<INode>>::Push(lua_State* L, const std::shared_ptr<INode>& node) {
    if (!node) return lua_pushnil(L);
    // The tries stop at the first class that fits. A node class bound under its own interface has
    // to be listed here and also in To below, or it would cross in one direction only.
    if (TryPushNode<Method>(L, node) || TryPushNode<AutoRefCounter>(L, node) ||
        TryPushNode<CompoundMatcher>(L, node) || TryPushNode<FSMState>(L, node) ||
        TryPushNode<FSM>(L, node) || TryPushNode<FSMManager>(L, node) ||
        TryPushNode<ProcedureManager>(L, node))
        return;
    // Any other node goes out as a plain INode.
    PushShared(L, node);
}

// Runs the whole conversion and discards the result, so it accepts exactly what To accepts, nil
// included.
bool Converter<std::shared_ptr<INode>>::Is(lua_State* L, int index) {
    std::shared_ptr<INode> unused;
    return To(L, index, unused);
}

bool Converter<std::shared_ptr<INode>>::To(lua_State* L, int index, std::shared_ptr<INode>& out) {
    // Nil and a missing argument both count as a valid null node.
    if (lua_isnoneornil(L, index)) {
        out.reset();
        return true;
    }
    const ClassInfo* cls = nullptr;
    Box* box = ToBox(L, index, &cls);
    // The result must own its node, so an object that is not held in a shared box is refused. The
    // check also makes the cast to SharedBox below valid.
    if (!box || box->kind != BoxKind::Shared) return false;
    if (INode* node = ToObject<INode>(L, index)) {
        // The new pointer shares the reference count of the box's owner but points at the INode
        // part, so the whole object lives as long as either holder.
        out = std::shared_ptr<INode>(static_cast<SharedBox*>(box)->owner, node);
        return true;
    }
    // Reached when the Lua class has no INode above it; each class is then tried by its own
    // converter.
    return TryNode<Method>(L, index, out) || TryNode<AutoRefCounter>(L, index, out) ||
           TryNode<CompoundMatcher>(L, index, out) || TryNode<FSMState>(L, index, out) ||
           TryNode<FSM>(L, index, out) || TryNode<FSMManager>(L, index, out) ||
           TryNode<ProcedureManager>(L, index, out);
}

bool Converter<std::shared_ptr<ILogger>>::To(lua_State* L, int index, std::shared_ptr<ILogger>& out) {
    if (lua_isnoneornil(L, index)) {
        out.reset();
        return true;
    }
    const ClassInfo* cls = nullptr;
    Box* box = ToBox(L, index, &cls);
    // Unlike the node converter, this one goes on with a box that is not shared.
    if (!box) return false;
    ILogger* logger = ToObject<ILogger>(L, index);
    if (!logger) return false;
    if (box->kind == BoxKind::Shared)
        out = std::shared_ptr<ILogger>(static_cast<SharedBox*>(box)->owner, logger);
    else
        out = std::shared_ptr<ILogger>(std::shared_ptr<ILogger>(), logger);  // a process-wide logger
    return true;
}

}  // namespace luabind
