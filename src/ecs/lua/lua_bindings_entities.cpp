// Entity components, contexts and entities, groups, matchers, observers and collision pairs for the
// scripts, with the events they raise.
#include <set>
#include <stdexcept>

#include "ecs/context.h"
#include "ecs/entity_component.h"
#include "ecs/group.h"
#include "ecs/group_observer.h"
#include "ecs/lua/lua_bindings_support.h"
#include "ecs/matcher.h"
#include "ecs/property_component.h"
#include "ecs/update_caller.h"

namespace GameMain::ECS {
namespace {

using engine::Component;
using engine::GameObject;

// ---- events ------------------------------------------------------------------------------------------

template <class E>
void BindEvent(lua_State* L, const char* name) {
    // One template serves every event type, so scripts subscribe to entity, context and group
    // events with the same names. SubscriberCount appears to them as the property Count.
    luabind::Class<E>(L, name)
        .template Method<&E::Add>("Add")
        .template Method<&E::Remove>("Remove")
        .template Method<&E::AddOnce>("AddOnce")
        .template Method<&E::Clear>("Clear")
        .template Property<&E::SubscriberCount>("Count");
}

// An event of an object, kept alive with the object while a script holds it.
template <class E, class Owner>
std::shared_ptr<E> EventOf(const std::shared_ptr<Owner>& owner, E& event) {
    // Uses the aliasing constructor of shared_ptr: the result points at the event but shares the
    // owner's reference count. The event is part of the owner and is never deleted on its own.
    // Holding only the event therefore keeps the whole entity, group or context alive.
    return std::shared_ptr<E>(owner, &event);
}

// Turns the raw pointer of an event into an owner. weak_from_this().lock() gives null when no
// shared_ptr owns the entity any more, where shared_from_this() would throw, so an event raised
// late in an entity's life still gets through.
EntityPtr Shared(IEntity* e) {
    return e ? e->weak_from_this().lock() : nullptr;
}
// The shared base is reached through Group, hence the cast. A null pointer and an IGroup that is
// not a Group both give null.
GroupPtr Shared(IGroup* g) {
    auto* group = dynamic_cast<Group*>(g);
    return group ? GroupPtr(group->weak_from_this().lock()) : nullptr;
}
// Works like the group version: null for a null pointer, for another kind of IContext, or for a
// context without a living owner.
std::shared_ptr<Context> Shared(IContext* c) {
    auto* context = dynamic_cast<Context*>(c);
    return context ? context->weak_from_this().lock() : nullptr;
}
// Copies the list, and a null array becomes an empty one. The script's list stays the same when
// entities are added or removed while it is being walked.
std::vector<EntityPtr> EntitiesOf(const EntityArray& array) {
    return array ? *array : std::vector<EntityPtr>();
}

// ---- event arguments ---------------------------------------------------------------------------------

// What a script subscriber receives as the event's arguments: a copy holding the entity, group and
// context as shared objects and the component by handle, so a script may keep it past the event.
struct EntityChangeArgs {
    // May be null when the entity had no owner left at the time of the event.
    EntityPtr Entity;
    // Owned text, so it does not depend on the storage behind the event's own name.
    std::string ComType;
    engine::Ref<engine::Component> Component;
};
// Serves both the released and the destroy event of an entity, as the two share the type
// EntityReleasedEvent.
struct EntityReleaseArgs {
    EntityPtr Entity;
};
// The type of the first member is written with its full namespace because the member is itself
// called Context, and inside the struct that name stands for the member. The engine::Component
// members are qualified for the same reason.
struct ContextEntityArgs {
    std::shared_ptr<GameMain::ECS::Context> Context;
    EntityPtr Entity;
};
struct ContextGroupArgs {
    std::shared_ptr<GameMain::ECS::Context> Context;
    GroupPtr Group;
};
// Also the base of GroupUpdateArgs, so a field added here shows up in both kinds of group
// arguments.
struct GroupChangeArgs {
    GroupPtr Group;
    EntityPtr Entity;
    std::string ComType;
    engine::Ref<engine::Component> Component;
};
// Adds only the replacement component; the other fields and their bindings come from
// GroupChangeArgs.
struct GroupUpdateArgs : GroupChangeArgs {
    engine::Ref<engine::Component> NewComponent;
};

// The arguments' Clear() does nothing, as BaseEvtArgs' own.
template <class A>
void ClearArgs(A&) {}

}  // namespace

// The PushCallbackArg overloads have external linkage, unlike the argument structs, so code
// elsewhere can call them for a native event without knowing the script-side types. Each builds
// its copy while the native arguments are still valid, turning raw pointers into owners through
// Shared.
void PushCallbackArg(lua_State* L, const EntityChangedEvtArgs& a) {
    luabind::PushValue(L, EntityChangeArgs{Shared(a.Entity), std::string(a.ComType), a.Component});
}
void PushCallbackArg(lua_State* L, const EntityReleasedEvtArgs& a) {
    luabind::PushValue(L, EntityReleaseArgs{Shared(a.Entity)});
}
// Context and entity are resolved separately, so one can be null while the other is set.
void PushCallbackArg(lua_State* L, const CtxEntityChangedEvtArgs& a) {
    luabind::PushValue(L, ContextEntityArgs{Shared(a.Context), Shared(a.Entity)});
}
void PushCallbackArg(lua_State* L, const CtxGroupChangedEvtArgs& a) {
    luabind::PushValue(L, ContextGroupArgs{Shared(a.Context), Shared(a.Group)});
}
void PushCallbackArg(lua_State* L, const GroupChangedEvtArgs& a) {
    luabind::PushValue(
        L, GroupChangeArgs{Shared(a.Group), Shared(a.Entity), std::string(a.ComType), a.Component});
}
// Filled member by member, because all fields but NewComponent sit in the base struct.
void PushCallbackArg(lua_State* L, const GroupUpdatedEvtArgs& a) {
    GroupUpdateArgs view;
    view.Group = Shared(a.Group);
    view.Entity = Shared(a.Entity);
    view.ComType = std::string(a.ComType);
    view.Component = a.Component;
    view.NewComponent = a.NewComponent;
    luabind::PushValue(L, view);
}

namespace {

// Registers the copies under the names of the native argument types, so scripts see
// EntityChangedEvtArgs while the C++ type behind it is EntityChangeArgs. A field added to a struct
// above stays invisible to scripts until it is listed here.
void BindEventArgs(lua_State* L) {
    luabind::Class<EntityChangeArgs>(L, "GameMain.ECS.EntityChangedEvtArgs")
        .Field<&EntityChangeArgs::Entity>("Entity")
        .Field<&EntityChangeArgs::ComType>("ComType")
        .Field<&EntityChangeArgs::Component>("Component")
        .Method<&ClearArgs<EntityChangeArgs>>("Clear");
    luabind::Class<EntityReleaseArgs>(L, "GameMain.ECS.EntityReleasedEvtArgs")
        .Field<&EntityReleaseArgs::Entity>("Entity")
        .Method<&ClearArgs<EntityReleaseArgs>>("Clear");
    luabind::Class<ContextEntityArgs>(L, "GameMain.ECS.CtxEntityChangedEvtArgs")
        .Field<&ContextEntityArgs::Context>("Context")
        .Field<&ContextEntityArgs::Entity>("Entity")
        .Method<&ClearArgs<ContextEntityArgs>>("Clear");
    luabind::Class<ContextGroupArgs>(L, "GameMain.ECS.CtxGroupChangedEvtArgs")
        .Field<&ContextGroupArgs::Context>("Context")
        .Field<&ContextGroupArgs::Group>("Group")
        .Method<&ClearArgs<ContextGroupArgs>>("Clear");
    luabind::Class<GroupChangeArgs>(L, "GameMain.ECS.GroupChangedEvtArgs")
        .Field<&GroupChangeArgs::Group>("Group")
        .Field<&GroupChangeArgs::Entity>("Entity")
        .Field<&GroupChangeArgs::ComType>("ComType")
        .Field<&GroupChangeArgs::Component>("Component")
        .Method<&ClearArgs<GroupChangeArgs>>("Clear");
    // Comes after GroupChangeArgs because it names that class as its base and takes the inherited
    // fields and Clear from it.
    luabind::Class<GroupUpdateArgs>(L, "GameMain.ECS.GroupUpdatedEvtArgs")
        .Base<GroupChangeArgs>()
        .Field<&GroupUpdateArgs::NewComponent>("NewComponent");

    // These are the classes of the objects that the event properties of entities, contexts and
    // groups return.
    BindEvent<EntityChangedEvent>(L, "GameMain.ECS.EntityChangedEvent");
    BindEvent<EntityReleasedEvent>(L, "GameMain.ECS.EntityReleasedEvent");
    BindEvent<CtxEntityEvent>(L, "GameMain.ECS.CtxEntityEvent");
    BindEvent<CtxGroupEvent>(L, "GameMain.ECS.CtxGroupEvent");
    BindEvent<GroupChangedEvent>(L, "GameMain.ECS.GroupChangedEvent");
    BindEvent<GroupUpdatedEvent>(L, "GameMain.ECS.GroupUpdatedEvent");
}

// ---- entity components -------------------------------------------------------------------------------

// EntityComponent.Property: the record of the object's property component, read through the component
// so that a script holding it never reaches a destroyed one.
struct EntityViewPropertyRef {
    engine::Ref<EntityComponent> owner;
};
// Reads the record anew at each access, so a script that keeps this object sees later changes. A
// destroyed component reads as not running.
bool IsRunningOf(const EntityViewPropertyRef& p) {
    return p.owner ? p.owner->Property().IsRunning : false;
}
// A write after the component is gone is dropped without an error.
void SetIsRunning(EntityViewPropertyRef& p, bool running) {
    if (p.owner) p.owner->Property().IsRunning = running;
}
// Hands out a handle to the component rather than a reference to its record, which would dangle
// once the component is destroyed.
EntityViewPropertyRef PropertyOf(EntityComponent& c) {
    return {engine::Ref<EntityComponent>(&c)};
}
// Assigning Entity from a script runs the full Initialize, exactly as calling c:Initialize(e)
// does; it is not a plain store.
void SetEntity(EntityComponent& c, const EntityPtr& e) {
    c.Initialize(e);
}
// The script receives a shared owner, so a container it keeps can outlive the component.
std::shared_ptr<VariableContainer> VariablesOf(const PropertyComponent& c) {
    return c.GetVariableContainer();
}
MethodContainerPtr MethodsOf(const EventComponent& c) {
    return c.GetMethodContainer();
}

// The slot is a pointer to member given as a template argument, so one function serves all three
// ticks and each instantiation has the plain setter signature that the binding needs.
template <std::function<void()> UpdateCaller::*Slot>
void SetTick(UpdateCaller& u, luabind::LuaFunction f) {
    // An empty function clears the slot. Otherwise the lambda keeps its own copy of the script
    // function, and assigning a second function replaces the first instead of adding to it.
    if (f)
        u.*Slot = [f] { f.Call(); };
    else
        u.*Slot = nullptr;
}
// Reading the property gives true or false for whether a callback is set, not the function that
// was assigned.
template <std::function<void()> UpdateCaller::*Slot>
bool HasTick(const UpdateCaller& u) {
    return static_cast<bool>(u.*Slot);
}

// EntityComponent is registered before GlobalComponent, which names it as its base.
void BindComponents(lua_State* L) {
    luabind::Class<EntityViewPropertyRef>(L, "GameMain.ECS.EntityViewProperty")
        .Property<&IsRunningOf, &SetIsRunning>("IsRunning");
    // Kept in a named variable, because AddCommonVarMethod has to receive the class object between
    // the base and the remaining members.
    luabind::Class<EntityComponent> component(L, "GameMain.ECS.EntityComponent");
    component.Base<Component>();
    AddCommonVarMethod(component);
    // Entity is read through GetEntity but written through SetEntity, so the assignment has the
    // effects of Initialize.
    component.Property<&EntityComponent::Name>("Name")
        .Property<&EntityComponent::GetEntity, &SetEntity>("Entity")
        .Property<&PropertyOf>("Property")
        .Property<&EntityComponent::GetPropertyComponent>("PropertyComponent")
        .Property<&EntityComponent::GetEventComponent>("EventComponent")
        .Method<&EntityComponent::Initialize>("Initialize")
        .Method<&EntityComponent::Load>("Load")
        .Method<&EntityComponent::FindBaseComponent>("FindBaseComponent")
        .Method<&EntityComponent::FindPropertyContainer>("FindPropertyContainer")
        .Method<&EntityComponent::FindEventContainer>("FindEventContainer")
        .Method<&EntityComponent::WriteToLocalStorage>("WriteToLocalStorage")
        .Method<&EntityComponent::ReadFromLocalStorage>("ReadFromLocalStorage");
    // Adds nothing of its own; everything a script can do with it comes from EntityComponent.
    luabind::Class<Scripts::GlobalComponent>(L, "Scripts.GlobalComponent").Base<EntityComponent>();
    luabind::Class<PropertyComponent>(L, "GameMain.ECS.PropertyComponent")
        .Base<Component>()
        .Property<&PropertyComponent::Name>("Name")
        .Property<&VariablesOf>("VariableContainer")
        .Method<&PropertyComponent::WriteToLocalStorage>("WriteToLocalStorage")
        .Method<&PropertyComponent::ReadFromLocalStorage>("ReadFromLocalStorage");
    luabind::Class<EventComponent>(L, "GameMain.ECS.EventComponent")
        .Base<Component>()
        .Property<&EventComponent::Name>("Name")
        .Property<&MethodsOf>("MethodContainer")
        .Method<&EventComponent::WriteToLocalStorage>("WriteToLocalStorage")
        .Method<&EventComponent::ReadFromLocalStorage>("ReadFromLocalStorage");
    // Each tick pairs HasTick as getter with SetTick as setter, so the type read differs from the
    // type written.
    luabind::Class<UpdateCaller>(L, "GameMain.ECS.UpdateCaller")
        .Base<Component>()
        .Property<&HasTick<&UpdateCaller::OnTick>, &SetTick<&UpdateCaller::OnTick>>("OnTick")
        .Property<&HasTick<&UpdateCaller::OnFixedTick>, &SetTick<&UpdateCaller::OnFixedTick>>("OnFixedTick")
        .Property<&HasTick<&UpdateCaller::OnLateTick>, &SetTick<&UpdateCaller::OnLateTick>>("OnLateTick");
}

// ---- entities ----------------------------------------------------------------------------------------

std::shared_ptr<EntityChangedEvent> OnComponentAddedOf(IEntity& e) {
    // shared_from_this() needs an entity that is already owned by a shared_ptr, and throws
    // std::bad_weak_ptr otherwise. The other event getters of entities, groups and contexts have
    // the same precondition.
    return EventOf(e.shared_from_this(), e.OnComponentAdded());
}
std::shared_ptr<EntityChangedEvent> OnComponentRemovedOf(IEntity& e) {
    return EventOf(e.shared_from_this(), e.OnComponentRemoved());
}
std::shared_ptr<EntityReleasedEvent> OnEntityReleasedOf(IEntity& e) {
    return EventOf(e.shared_from_this(), e.OnEntityReleased());
}
// Returns the same event type as OnEntityReleasedOf, so one script handler can be subscribed to
// both.
std::shared_ptr<EntityReleasedEvent> OnEntityDestroyOf(IEntity& e) {
    return EventOf(e.shared_from_this(), e.OnEntityDestroy());
}
// ScriptOwner is what the script's argument was converted to, and only its id reaches the entity.
// The EntityPtr that Retain returns goes back to the script.
EntityPtr RetainBy(IEntity& e, ScriptOwner owner) {
    return e.Retain(owner.id);
}
void ReleaseBy(IEntity& e, ScriptOwner owner) {
    e.Release(owner.id);
}
// The counter's version of RetainBy, which returns nothing to the script.
void RetainCount(IAutoRefCounter& c, ScriptOwner owner) {
    c.Retain(owner.id);
}
void ReleaseCount(IAutoRefCounter& c, ScriptOwner owner) {
    c.Release(owner.id);
}
// make_shared gives the entity an owner from the start, which the event getters need for
// shared_from_this().
std::shared_ptr<Entity> MakeEntity() {
    return std::make_shared<Entity>();
}

// Interfaces are registered before the classes that name them as bases.
void BindEntityClasses(lua_State* L) {
    luabind::Class<IAutoRefCounter>(L, "GameMain.ECS.IAutoRefCounter")
        .Property<&IAutoRefCounter::Count>("Count")
        .Method<&RetainCount>("Retain")
        .Method<&ReleaseCount>("Release");
    luabind::Class<AutoRefCounter> counter(L, "GameMain.ECS.AutoRefCounter");
    counter.Base<IAutoRefCounter>();
    AddNodeOps(counter);
    AddPrinterOps(counter);

    // Most of what scripts do with an entity is bound on the interface and inherited by Entity.
    // The casts on AddComponent and GetComponent select the overloads that take a component name.
    luabind::Class<IEntity>(L, "GameMain.ECS.IEntity")
        .Base<ValueObject>()
        .Property<&IEntity::SceneObject, &IEntity::SetSceneObject>("SceneObject")
        .Property<&IEntity::Id, &IEntity::SetId>("Id")
        .Property<&IEntity::IsEnabled>("IsEnabled")
        .Property<&IEntity::RefCount>("RefCount")
        .Property<&OnComponentAddedOf>("OnComponentAdded")
        .Property<&OnComponentRemovedOf>("OnComponentRemoved")
        .Property<&OnEntityReleasedOf>("OnEntityReleased")
        .Property<&OnEntityDestroyOf>("OnEntityDestroy")
        .Method<&IEntity::Initialize>("Initialize")
        .Method<&IEntity::Load>("Load")
        .Method<&IEntity::IsHasComponent>("IsHasComponent")
        .Method<&IEntity::IsHasComponents>("IsHasComponents")
        .Method<&IEntity::IsHasAnyComponent>("IsHasAnyComponent")
        .Method<static_cast<Component* (IEntity::*)(std::string_view)>(&IEntity::AddComponent)>(
            "AddComponent")
        .Method<static_cast<Component* (IEntity::*)(std::string_view) const>(&IEntity::GetComponent)>(
            "GetComponent")
        .Method<&IEntity::RemoveComponent>("RemoveComponent")
        .Method<&IEntity::Destory>("Destory")
        .Method<&IEntity::ClearEvtOnEntityReleased>("ClearEvtOnEntityReleased")
        .Method<&IEntity::InternalDestroy>("InternalDestroy")
        .Method<&IEntity::Reactivate>("Reactivate")
        .Method<&RetainBy>("Retain")
        .Method<&ReleaseBy>("Release");
    // The constructor is bound here and not on IEntity, so scripts create the concrete class.
    luabind::Class<Entity>(L, "GameMain.ECS.Entity")
        .Base<IEntity>()
        .Constructor<&MakeEntity>()
        .Property<&Entity::InstId>("InstId")
        .Property<&Entity::RefCounter>("RefCounter");
}

// ---- contexts ----------------------------------------------------------------------------------------

EntityPtr CreateEntityOf(IContext& c, GameObject* go) {
    return c.CreateEntity(go);
}
// Returns a copy, so a script can destroy entities of the context while looping over the result.
std::vector<EntityPtr> ContextEntities(IContext& c) {
    return EntitiesOf(c.GetEntities());
}
// Creates the context under a shared_ptr, as its event getters call shared_from_this().
std::shared_ptr<Context> MakeContext(int32_t totalComponents) {
    return std::make_shared<Context>(totalComponents);
}
// The variant for a script that passes a ContextInfo as second argument; the context takes over
// this reference to it.
std::shared_ptr<Context> MakeContextWithInfo(int32_t totalComponents, std::shared_ptr<ContextInfo> info) {
    return std::make_shared<Context>(totalComponents, std::move(info));
}
std::shared_ptr<CtxEntityEvent> OnEntityCreatedOf(Context& c) {
    return EventOf(c.shared_from_this(), c.OnEntityCreated());
}
std::shared_ptr<CtxEntityEvent> OnEntityWillDestroyedOf(Context& c) {
    return EventOf(c.shared_from_this(), c.OnEntityWillDestroyed());
}
std::shared_ptr<CtxEntityEvent> OnEntityDestroyedOf(Context& c) {
    return EventOf(c.shared_from_this(), c.OnEntityDestroyed());
}
std::shared_ptr<CtxGroupEvent> OnGroupCreatedOf(Context& c) {
    return EventOf(c.shared_from_this(), c.OnGroupCreated());
}
// Sets only the name. ComponentNames keeps its default until the script assigns the field.
std::shared_ptr<ContextInfo> MakeContextInfo(std::string name) {
    auto info = std::make_shared<ContextInfo>();
    info->Name = std::move(name);
    return info;
}

// ContextInfo comes first as a plain data class that a Context can be built from; IContext
// precedes Context, which names it as its base.
void BindContexts(lua_State* L) {
    luabind::Class<ContextInfo>(L, "GameMain.ECS.ContextInfo")
        .Constructor<&MakeContextInfo>()
        .Field<&ContextInfo::Name>("Name")
        .Field<&ContextInfo::ComponentNames>("ComponentNames")
        .StaticMethod<&ContextInfo::CreateDefaultOne>("CreateDefaultOne");
    luabind::Class<IContext>(L, "GameMain.ECS.IContext")
        .Method<&CreateEntityOf>("CreateEntity")
        .Method<&IContext::IsHasEntity>("IsHasEntity")
        .Method<&ContextEntities>("GetEntities")
        .Method<&IContext::DestroyAllEntities>("DestroyAllEntities")
        .Method<&IContext::GetGroup>("GetGroup");
    // The two constructor functions differ in argument count: the component total alone, or the
    // total and a ContextInfo.
    luabind::Class<Context> context(L, "GameMain.ECS.Context");
    context.Base<IContext>().Constructor<&MakeContext, &MakeContextWithInfo>();
    AddCommonVarMethod(context);
    context.Property<&Context::Count>("Count")
        .Property<&Context::TotalComponents>("TotalComponents")
        .Property<&Context::GetContextInfo>("ContextInfo")
        .Property<&Context::ReusableCount>("ReusableCount")
        .Property<&Context::RetainedCount>("RetainedCount")
        .Property<&Context::GetPropertyContainer>("PropertyContainer")
        .Property<&Context::GetMethodContainer>("MethodContainer")
        .Property<&OnEntityCreatedOf>("OnEntityCreated")
        .Property<&OnEntityWillDestroyedOf>("OnEntityWillDestroyed")
        .Property<&OnEntityDestroyedOf>("OnEntityDestroyed")
        .Property<&OnGroupCreatedOf>("OnGroupCreated")
        .Method<&Context::ClearComponentPool>("ClearComponentPool")
        .Method<&Context::ClearComponenPools>("ClearComponenPools")
        .Method<&Context::Reset>("Reset")
        .Method<&Context::Restore>("Restore")
        .Method<&Context::RemoveAllEventHandler>("RemoveAllEventHandler");
}

// ---- matchers ----------------------------------------------------------------------------------------

// Names or matchers, as the scripts give them: one table of names or of matchers, or the names as
// separate arguments.
struct MatcherSource {
    // Only one of the two lists is filled for a call; byMatchers tells the caller which one to
    // use.
    NameList names;
    std::vector<MatcherPtr> matchers;
    bool byMatchers = false;
};

// The parameter first is the index after any self: 1 for the static calls, 2 for the methods.
// AllOf({"A", "B"}) and AllOf("A", "B") both give the names A and B, and a call without arguments
// gives an empty name list.
MatcherSource ReadMatcherSource(lua_State* L, int first) {
    MatcherSource source;
    int top = lua_gettop(L);
    // The table form counts only when the table is the sole argument. In AllOf({"A"}, "B") the
    // arguments go to the loop below, where luaL_checkstring refuses the table.
    if (top == first && lua_type(L, first) == LUA_TTABLE) {
        lua_rawgeti(L, first, 1);
        // The first element alone decides how the whole table is read. An empty table has nil
        // there and is taken as an empty list of names.
        source.byMatchers = lua_type(L, -1) == LUA_TUSERDATA;
        lua_pop(L, 1);
        bool ok = source.byMatchers
                      ? luabind::Converter<std::vector<MatcherPtr>>::To(L, first, source.matchers)
                      : luabind::Converter<NameList>::To(L, first, source.names);
        if (!ok) luaL_argerror(L, first, "a table of component names or of matchers is needed");
        return source;
    }
    // luaL_checkstring also accepts numbers, so an argument 5 becomes the name "5".
    for (int i = first; i <= top; ++i) source.names.emplace_back(luaL_checkstring(L, i));
    return source;
}

// A template so that each call pushes the pointer type it got. The class the script then sees
// decides which further calls can be chained.
template <class R>
int PushMatcher(lua_State* L, R&& matcher) {
    luabind::Push(L, std::forward<R>(matcher));
    return 1;
}

// Arguments are read before the guarded part, and the lambda only builds the matcher and pushes
// it.
int StaticAllOf(lua_State* L) {
    MatcherSource s = ReadMatcherSource(L, 1);
    return luabind::GuardNative(L, [&] {
        return PushMatcher(L, s.byMatchers ? Matcher::AllOf(s.matchers) : Matcher::AllOf(s.names));
    });
}
int StaticAnyOf(lua_State* L) {
    MatcherSource s = ReadMatcherSource(L, 1);
    return luabind::GuardNative(L, [&] {
        return PushMatcher(L, s.byMatchers ? Matcher::AnyOf(s.matchers) : Matcher::AnyOf(s.names));
    });
}
// Index 1 holds the matcher, so the names or matchers start at 2.
int AnyOfOn(lua_State* L) {
    IAllOfMatcher* self = luabind::CheckSelf<IAllOfMatcher>(L);
    MatcherSource s = ReadMatcherSource(L, 2);
    return luabind::GuardNative(
        L, [&] { return PushMatcher(L, s.byMatchers ? self->AnyOf(s.matchers) : self->AnyOf(s.names)); });
}
// Declared for IAnyOfMatcher, but it also works straight on an AllOf matcher, since IAllOfMatcher
// derives from it.
int NoneOfOn(lua_State* L) {
    IAnyOfMatcher* self = luabind::CheckSelf<IAnyOfMatcher>(L);
    MatcherSource s = ReadMatcherSource(L, 2);
    return luabind::GuardNative(
        L, [&] { return PushMatcher(L, s.byMatchers ? self->NoneOf(s.matchers) : self->NoneOf(s.names)); });
}
// Gives __tostring a free function, so tostring and print show the matcher's own text.
std::string MatcherText(const IMatcher& m) {
    return m.ToString();
}
// Only builds the exception object; nothing is thrown by creating one.
std::shared_ptr<MatcherException> MakeMatcherException(int indices) {
    return std::make_shared<MatcherException>(indices);
}
// Copies the text of what(), which belongs to the exception object.
std::string ExceptionMessage(const MatcherException& e) {
    return e.what();
}

// The base classes carry the order of the chain. An IAllOfMatcher offers AnyOf and inherits
// NoneOf, an IAnyOfMatcher offers only NoneOf, and an INoneOfMatcher offers neither. Moving one of
// these methods to another class changes which combinations scripts can write.
void BindMatchers(lua_State* L) {
    luabind::Class<IMatcher>(L, "GameMain.ECS.IMatcher")
        .Property<&IMatcher::Id, &IMatcher::SetId>("Id")
        .Property<&IMatcher::Indices, &IMatcher::SetIndices>("Indices")
        .Method<&IMatcher::Matches>("Matches")
        .Method<&IMatcher::ToString>("ToString")
        .Meta<&MatcherText>("__tostring");
    luabind::Class<ICompoundMatcher>(L, "GameMain.ECS.ICompoundMatcher")
        .Base<IMatcher>()
        .Property<&ICompoundMatcher::AllOfIndices, &ICompoundMatcher::SetAllOfIndices>("AllOfIndices")
        .Property<&ICompoundMatcher::AnyOfIndices, &ICompoundMatcher::SetAnyOfIndices>("AnyOfIndices")
        .Property<&ICompoundMatcher::NoneOfIndices, &ICompoundMatcher::SetNoneOfIndices>("NoneOfIndices");
    luabind::Class<INoneOfMatcher>(L, "GameMain.ECS.INoneOfMatcher").Base<ICompoundMatcher>();
    luabind::Class<IAnyOfMatcher>(L, "GameMain.ECS.IAnyOfMatcher")
        .Base<INoneOfMatcher>()
        .RawMethod("NoneOf", &NoneOfOn);
    luabind::Class<IAllOfMatcher>(L, "GameMain.ECS.IAllOfMatcher")
        .Base<IAnyOfMatcher>()
        .RawMethod("AnyOf", &AnyOfOn);
    luabind::Class<CompoundMatcher> matcher(L, "GameMain.ECS.CompoundMatcher");
    matcher.Base<IAllOfMatcher>();
    AddNodeOps(matcher);
    AddPrinterOps(matcher);
    // Has no constructor; scripts start a matcher with one of the two static calls.
    luabind::Class<Matcher>(L, "GameMain.ECS.Matcher")
        .RawStaticMethod("AllOf", &StaticAllOf)
        .RawStaticMethod("AnyOf", &StaticAnyOf);
    luabind::Class<MatcherException>(L, "GameMain.ECS.MatcherException")
        .Constructor<&MakeMatcherException>()
        .Property<&ExceptionMessage>("Message");
}

// ---- groups, observers, collision pairs --------------------------------------------------------------

std::vector<EntityPtr> GroupEntities(IGroup& g) {
    // A copy again, so entities may leave the group while the script walks the list.
    return EntitiesOf(g.GetEntities());
}
// Relies on the group being owned by a shared_ptr, which MakeGroup ensures for groups that scripts
// create.
std::shared_ptr<GroupChangedEvent> OnEntityAddedOf(Group& g) {
    return EventOf(g.shared_from_this(), g.OnEntityAdded());
}
std::shared_ptr<GroupChangedEvent> OnEntityRemovedOf(Group& g) {
    return EventOf(g.shared_from_this(), g.OnEntityRemoved());
}
std::shared_ptr<GroupUpdatedEvent> OnEntityUpdatedOf(Group& g) {
    return EventOf(g.shared_from_this(), g.OnEntityUpdated());
}
// The group's events carry the component name as a view; a name a script passes is kept for the
// process (component names are few), so an event that outlives the call still reads it.
std::string_view KeptName(const std::string& comType) {
    // The elements of a std::set do not move when others are inserted, so views handed out earlier
    // stay valid. Inserting a name a second time returns the element already there, so "Health"
    // passed twice gives two views of the same string. Nothing may be erased from this set.
    static std::set<std::string, std::less<>> names;
    return *names.insert(comType).first;
}
// The std::string argument lives only for this call, hence the kept copy of the name.
void HandleEntityOf(IGroup& g, const EntityPtr& e, const std::string& comType, Component* component) {
    g.HandleEntity(e, KeptName(comType), component);
}
void UpdateEntityOf(IGroup& g, const EntityPtr& e, const std::string& comType, Component* previous,
                    Component* next) {
    g.UpdateEntity(e, KeptName(comType), previous, next);
}
// A nil matcher is refused here with an exception, before a group could be built around a null
// pointer.
std::shared_ptr<Group> MakeGroup(MatcherPtr matcher) {
    if (!matcher) throw std::invalid_argument("a group needs a matcher");
    return std::make_shared<Group>(std::move(matcher));
}
// Takes two lists, the groups and the event types to watch them for.
std::shared_ptr<GroupObserver> MakeObserver(std::vector<GroupPtr> groups,
                                            std::vector<GroupEventType> events) {
    return std::make_shared<GroupObserver>(std::move(groups), std::move(events));
}
// Wraps one group and one event type into lists of one element, so both script forms end in the
// same GroupObserver constructor.
std::shared_ptr<GroupObserver> MakeSingleObserver(GroupPtr group, GroupEventType type) {
    return std::make_shared<GroupObserver>(std::vector<GroupPtr>{std::move(group)},
                                           std::vector<GroupEventType>{type});
}

// A collision handler written as a script table with CollisionExists(self, a, b) and
// HandleCollision(self, a, b).
class ScriptCollisionHandler final : public ICollisionHandler {
public:
    // Takes over the reference to the script table. Hooks are looked up by name at each call, so a
    // function replaced in the table later takes effect.
    explicit ScriptCollisionHandler(luabind::LuaRef table) : table_(std::move(table)) {}
    // The answer is false unless the script function exists, runs without an error and returns a
    // true value.
    bool CollisionExists(const EntityPtr& e1, const EntityPtr& e2) override {
        lua_State* L = table_.state();
        if (!L) return false;
        int top = lua_gettop(L);
        bool exists = false;
        if (PushHook(L, "CollisionExists")) {
            luabind::Push(L, e1);
            luabind::Push(L, e2);
            // Three arguments are the table as self and the two entities. When the call fails,
            // exists keeps its initial false, so a script error counts as no collision.
            if (luabind::ProtectedCall(L, 3, 1)) exists = lua_toboolean(L, -1);
        }
        // Restores the stack height whatever happened above: it drops the result of the call, or
        // the values PushHook leaves behind when there is no such function.
        lua_settop(L, top);
        return exists;
    }
    // Runs like CollisionExists but asks for no result. A table without the function makes this a
    // call without effect.
    void HandleCollision(const EntityPtr& a, const EntityPtr& b) override {
        lua_State* L = table_.state();
        if (!L) return;
        int top = lua_gettop(L);
        if (PushHook(L, "HandleCollision")) {
            luabind::Push(L, a);
            luabind::Push(L, b);
            luabind::ProtectedCall(L, 3, 0);
        }
        lua_settop(L, top);
    }

private:
    // Pushes the function and the table as its first argument, or nothing.
    bool PushHook(lua_State* L, const char* name) {
        table_.Push(L);
        // On this path the table and the field's value are still on the stack, and the caller's
        // lua_settop(L, top) removes them. A new caller has to save and restore the stack top in
        // the same way.
        if (lua_getfield(L, -1, name) != LUA_TFUNCTION) return false;
        // Swaps the two top values, from table, function to function, table, so the table becomes
        // the first argument of the call.
        lua_insert(L, -2);
        return true;
    }
    // Keeps the script table from being collected for as long as the handler exists.
    luabind::LuaRef table_;
};

// Tries a native handler first and wraps a table otherwise; null tells the caller that the
// argument is neither.
std::shared_ptr<ICollisionHandler> CollisionHandlerOf(lua_State* L, int index) {
    std::shared_ptr<ICollisionHandler> native;
    // The extra test for native covers a conversion that succeeds with a null pointer; such a
    // value goes on to the table check.
    if (luabind::Converter<std::shared_ptr<ICollisionHandler>>::To(L, index, native) && native) return native;
    if (lua_type(L, index) == LUA_TTABLE)
        return std::make_shared<ScriptCollisionHandler>(luabind::LuaRef(L, index));
    return nullptr;
}

// Written as a raw function because the third argument may be a handler object or a plain table,
// which one typed signature would not express.
int MakeCollisionPair(lua_State* L) {
    GroupPtr a = luabind::Arg<GroupPtr>::Get(L, 1);
    GroupPtr b = luabind::Arg<GroupPtr>::Get(L, 2);
    std::shared_ptr<ICollisionHandler> handler = CollisionHandlerOf(L, 3);
    // luaL_argerror does not return, so no pair is created with a null handler.
    if (!handler)
        luaL_argerror(L, 3, "a collision handler or a table with CollisionExists and HandleCollision");
    luabind::PushShared(L, std::make_shared<CollisionPair>(std::move(a), std::move(b), std::move(handler)));
    return 1;
}

// IGroup is registered before Group, its derived class. HandleEntity and UpdateEntity are bound
// through the wrappers above, which keep the component name alive for the events.
void BindGroups(lua_State* L) {
    luabind::Class<IGroup>(L, "GameMain.ECS.IGroup")
        .Method<&GroupEntities>("GetEntities")
        .Method<&IGroup::GetFirstEntity>("GetFirstEntity")
        .Method<&IGroup::HandleEntitySilently>("HandleEntitySilently")
        .Method<&HandleEntityOf>("HandleEntity")
        .Method<&UpdateEntityOf>("UpdateEntity");
    luabind::Class<Group>(L, "GameMain.ECS.Group")
        .Base<IGroup>()
        .Constructor<&MakeGroup>()
        .Property<&OnEntityAddedOf>("OnEntityAdded")
        .Property<&OnEntityRemovedOf>("OnEntityRemoved")
        .Property<&OnEntityUpdatedOf>("OnEntityUpdated")
        .Property<&Group::Count>("Count")
        .Property<&Group::GetMatcher>("Matcher")
        .Method<&Group::ContainsEntity>("ContainsEntity")
        .Method<&Group::CreateObserver>("CreateObserver")
        .Method<&Group::RemoveAllEventHandlers>("RemoveAllEventHandlers");
    // Scripts can build an observer from one group and one event type, or from a table of each.
    luabind::Class<GroupObserver>(L, "GameMain.ECS.GroupObserver")
        .Base<Node>()
        .Constructor<&MakeSingleObserver, &MakeObserver>()
        .Method<&GroupObserver::Activate>("Activate")
        .Method<&GroupObserver::Deactivate>("Deactivate")
        .Method<&GroupObserver::ClearCollecetedEntities>("ClearCollecetedEntities")
        .Method<&GroupObserver::CollectedEntities>("CollectedEntities")
        .Property<&GroupObserver::CollectedCount>("CollectedCount");
    luabind::Class<ICollisionHandler>(L, "GameMain.ECS.ICollisionHandler")
        .Method<&ICollisionHandler::CollisionExists>("CollisionExists")
        .Method<&ICollisionHandler::HandleCollision>("HandleCollision");
    // Its constructor is the raw function registered as New. The handler given there can be read
    // back through the Handler field, where a script table shows up as its wrapping
    // ICollisionHandler.
    luabind::Class<CollisionPair>(L, "GameMain.ECS.CollisionPair")
        .RawStaticMethod("New", &MakeCollisionPair)
        .Method<&CollisionPair::CheckCollisions>("CheckCollisions")
        .Field<&CollisionPair::GroupEntitiesA>("GroupEntitiesA")
        .Field<&CollisionPair::GroupEntitiesB>("GroupEntitiesB")
        .Field<&CollisionPair::Handler>("Handler");
}

}  // namespace

// The argument and event classes go first, as the entities, groups and contexts after them hand
// out those events. Contexts come last, since their methods return both entities and groups.
void BindEntities(lua_State* L) {
    BindEventArgs(L);
    BindComponents(L);
    BindEntityClasses(L);
    BindMatchers(L);
    BindGroups(L);
    BindContexts(L);
}

}  // namespace GameMain::ECS
