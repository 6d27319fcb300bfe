// Contexts: a set of reusable entities, the groups that index them, and context-wide properties and
// methods.
//
//   IContext                  CreateEntity, IsHasEntity, GetEntities, DestroyAllEntities, GetGroup
//   Context                   the implementation, also an ICommonVarMethod over its own containers
//   ContextInfo               the context's name (and component slot names)
//   CtxEntityChangedEvtArgs, CtxGroupChangedEvtArgs   the context events' arguments
//
// Entities: CreateEntity reuses a released entity when one is waiting, gives it the next creation
// index (never reset) and holds it. Destory() on an entity makes the context let go of it: it leaves
// the entity list and its groups, and returns to the reusable stack once nobody else holds it (until
// then it waits in the retained list). Groups: one per matcher object, kept current on every
// component change of the names the matcher mentions. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ecs/common_var_method.h"
#include "ecs/entity.h"
#include "ecs/group.h"

namespace GameMain::ECS {

class IContext;

struct ContextInfo {
    std::string Name;
    std::vector<std::string> ComponentNames;
    // "Unnamed Context" with component names "Index 0", "Index 1", ...
    static std::shared_ptr<ContextInfo> CreateDefaultOne(int32_t count);
};

struct CtxEntityChangedEvtArgs : BaseEvtArgs {
    IContext* Context = nullptr;
    IEntity* Entity = nullptr;
    static CtxEntityChangedEvtArgs Create(IContext* c, IEntity* e) {
        CtxEntityChangedEvtArgs a;
        a.Context = c;
        a.Entity = e;
        return a;
    }
};

struct CtxGroupChangedEvtArgs : BaseEvtArgs {
    IContext* Context = nullptr;
    IGroup* Group = nullptr;
    static CtxGroupChangedEvtArgs Create(IContext* c, IGroup* g) {
        CtxGroupChangedEvtArgs a;
        a.Context = c;
        a.Group = g;
        return a;
    }
};

using CtxEntityEvent = Event<IContext&, const CtxEntityChangedEvtArgs&>;
using CtxGroupEvent = Event<IContext&, const CtxGroupChangedEvtArgs&>;

class IContext {
public:
    virtual ~IContext() = default;
    // With no scene object, a new one named "Entity" is made.
    virtual EntityPtr CreateEntity(engine::GameObject* gameObject) = 0;
    virtual bool IsHasEntity(const EntityPtr& e) const = 0;
    virtual EntityArray GetEntities() = 0;
    virtual void DestroyAllEntities() = 0;
    virtual GroupPtr GetGroup(const MatcherPtr& matcher) = 0;
};

using ContextPtr = std::shared_ptr<IContext>;
using CounterFactory = std::function<AutoRefCounterPtr(IEntity& entity)>;
using EntityFactory = std::function<EntityPtr()>;

class Context : public IContext, public CommonVarMethod, public std::enable_shared_from_this<Context> {
public:
    static constexpr const char* kTypeName = "GameMain.ECS.Context";

    // Use through std::make_shared. Derived contexts pass their own class name, which names the two
    // containers and Call's missing-method line.
    explicit Context(int32_t totalComponents, std::shared_ptr<ContextInfo> cxtInfo = nullptr,
                     CounterFactory safeCheckFactory = nullptr, EntityFactory entityFactory = nullptr,
                     std::string className = kTypeName);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::string_view ClassName() const override { return className_; }

    EntityPtr CreateEntity(engine::GameObject* gameObject = nullptr) override;
    // True for an entity of this context's list (created here and not destroyed).
    bool IsHasEntity(const EntityPtr& e) const override;
    EntityArray GetEntities() override;
    void DestroyAllEntities() override;
    GroupPtr GetGroup(const MatcherPtr& matcher) override;

    int32_t Count() const { return static_cast<int32_t>(entities_.size() - holes_); }
    int32_t TotalComponents() const { return totalComponents_; }
    const std::shared_ptr<ContextInfo>& GetContextInfo() const { return info_; }
    int32_t ReusableCount() const { return static_cast<int32_t>(reusable_.size()); }
    int32_t RetainedCount() const { return static_cast<int32_t>(retained_.size()); }

    CtxEntityEvent& OnEntityCreated() { return onEntityCreated_; }
    CtxEntityEvent& OnEntityWillDestroyed() { return onEntityWillDestroyed_; }
    CtxEntityEvent& OnEntityDestroyed() { return onEntityDestroyed_; }
    CtxGroupEvent& OnGroupCreated() { return onGroupCreated_; }

    void ClearComponentPool(int32_t index) {}
    void ClearComponenPools() {}
    void Reset() { DestroyAllEntities(); }
    // Reads the context's stored properties.
    void Restore();
    void RemoveAllEventHandler();

    const VariableContainerPtr& GetPropertyContainer() const { return variables_; }
    const MethodContainerPtr& GetMethodContainer() const { return methods_; }

private:
    void MakeHandlers();
    void OnComponentChanged(IEntity& e, const EntityChangedEvtArgs& args);
    void HandleRelease(IEntity& e);
    void HandleDestroy(IEntity& e);
    void Unlist(IEntity& e);
    void PushReusable(const EntityPtr& e);

    std::string className_;
    int32_t totalComponents_;
    std::shared_ptr<ContextInfo> info_;
    CounterFactory counterFactory_;
    EntityFactory entityFactory_;
    int32_t creationIndex_ = 0;

    // The entity list keeps creation order; a destroyed entity leaves a hole that is swept later.
    std::vector<EntityPtr> entities_;
    size_t holes_ = 0;
    EntityArray entitiesCache_;
    std::vector<EntityPtr> reusable_;
    std::vector<EntityPtr> retained_;

    std::unordered_map<const IMatcher*, std::shared_ptr<Group>> groups_;
    std::vector<std::shared_ptr<Group>> groupOrder_;  // owns them; a group is never dropped
    // The groups to tell of a change of a component type, by the type's number (type_number.h).
    std::vector<std::vector<Group*>> groupsByType_;

    CtxEntityEvent onEntityCreated_, onEntityWillDestroyed_, onEntityDestroyed_;
    CtxGroupEvent onGroupCreated_;
    EntityChangedHandler componentChanged_;
    EntityReleasedHandler released_, destroyed_;
};

}  // namespace GameMain::ECS
