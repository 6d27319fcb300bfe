// Groups: the live set of a context's entities that satisfy one matcher.
//
//   GroupEventType                            None, OnEntityAdded, OnEntityRemoved, OnEntityUpdated
//   GroupChangedEvtArgs, GroupUpdatedEvtArgs  the group events' arguments
//   IGroup / Group                            members, their events, and the context's entry points
//                                             HandleEntitySilently and HandleEntity
//
// The context offers each group every component change of the names its matcher mentions; a member
// joins (retained by the group) when it matches and leaves (released) when it no longer does. Disabled
// entities never join. GetEntities yields one array object until the membership changes; members are
// in no fixed order. Membership costs O(1) to change: each entity remembers its place in its groups,
// and joining or leaving touches only that entity. Members are kept alive by one reference the entity
// holds on itself while it belongs to any group.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ecs/callback.h"
#include "ecs/entity.h"
#include "ecs/matcher.h"

namespace GameMain::ECS {

class IGroup;
class GroupObserver;

enum class GroupEventType { None = 0, OnEntityAdded = 1, OnEntityRemoved = 2, OnEntityUpdated = 3 };

// "OnEntityAdded" ..., or the number for a value outside the enumeration.
std::string GroupEventTypeName(GroupEventType type);

struct GroupChangedEvtArgs : BaseEvtArgs {
    IGroup* Group = nullptr;
    IEntity* Entity = nullptr;
    std::string_view ComType;
    engine::Component* Component = nullptr;
    static GroupChangedEvtArgs Create(IGroup* group, IEntity* entity, std::string_view comType,
                                      engine::Component* component) {
        GroupChangedEvtArgs a;
        a.Group = group;
        a.Entity = entity;
        a.ComType = comType;
        a.Component = component;
        return a;
    }
};

struct GroupUpdatedEvtArgs : GroupChangedEvtArgs {
    engine::Component* NewComponent = nullptr;
    static GroupUpdatedEvtArgs Create(IGroup* group, IEntity* entity, std::string_view comType,
                                      engine::Component* component, engine::Component* newComponent) {
        GroupUpdatedEvtArgs a;
        a.Group = group;
        a.Entity = entity;
        a.ComType = comType;
        a.Component = component;
        a.NewComponent = newComponent;
        return a;
    }
};

using GroupChangedEvent = Event<IGroup&, const GroupChangedEvtArgs&>;
using GroupUpdatedEvent = Event<IGroup&, const GroupUpdatedEvtArgs&>;
using GroupChangedHandler = GroupChangedEvent::Handler;
using GroupUpdatedHandler = GroupUpdatedEvent::Handler;

class IGroup {
public:
    virtual ~IGroup() = default;
    virtual GroupChangedEvent& OnEntityAdded() = 0;
    virtual GroupChangedEvent& OnEntityRemoved() = 0;
    virtual GroupUpdatedEvent& OnEntityUpdated() = 0;
    virtual EntityArray GetEntities() = 0;
    // Some member (the same one until the membership changes), or nothing when empty.
    virtual EntityPtr GetFirstEntity() = 0;
    // Joins or leaves by the matcher, without events.
    virtual void HandleEntitySilently(const EntityPtr& e) = 0;
    // Joins or leaves by the matcher; a change of membership raises OnEntityAdded or OnEntityRemoved.
    virtual void HandleEntity(const EntityPtr& e, std::string_view comType, engine::Component* component) = 0;
    // For a member: OnEntityRemoved with the previous component, OnEntityAdded with the new one, then
    // OnEntityUpdated with both. Membership does not change.
    virtual void UpdateEntity(const EntityPtr& e, std::string_view comType,
                              engine::Component* previousComponent, engine::Component* newComponent) = 0;
};

using GroupPtr = std::shared_ptr<IGroup>;

class Group final : public IGroup, public std::enable_shared_from_this<Group> {
public:
    explicit Group(MatcherPtr matcher)
        : matcher_(std::move(matcher)), compound_(dynamic_cast<const CompoundMatcher*>(matcher_.get())) {}
    ~Group() override;

    GroupChangedEvent& OnEntityAdded() override { return onAdded_; }
    GroupChangedEvent& OnEntityRemoved() override { return onRemoved_; }
    GroupUpdatedEvent& OnEntityUpdated() override { return onUpdated_; }
    EntityArray GetEntities() override;
    EntityPtr GetFirstEntity() override;
    void HandleEntitySilently(const EntityPtr& e) override;
    void HandleEntity(const EntityPtr& e, std::string_view comType, engine::Component* component) override;
    void UpdateEntity(const EntityPtr& e, std::string_view comType, engine::Component* previousComponent,
                      engine::Component* newComponent) override;

    int32_t Count() const { return static_cast<int32_t>(members_.size() - free_.size()); }
    const MatcherPtr& GetMatcher() const { return matcher_; }
    bool ContainsEntity(const IEntity& e) const;
    // An observer of this one group collecting one event type.
    std::shared_ptr<GroupObserver> CreateObserver(GroupEventType eventType);
    void RemoveAllEventHandlers();
    // The context takes a destroyed entity out of its groups: a member leaves with OnEntityRemoved.
    void RemoveDestroyedEntity(IEntity& e);

private:
    friend class Context;
    // Tells the groups listed for a component type of a change of that type, in list order; the
    // list is read anew at each step, as a group event may create groups (which are told too).
    static void TellChange(const std::vector<std::vector<Group*>>& groupsByType, uint32_t type, IEntity& e,
                           std::string_view comType, engine::Component* component);

    // What the groups told of one change know of the entity, its type bits and whether it is enabled:
    // read once, and again after code of others ran (a group event's subscriber, a release event, a
    // counter or a matcher of someone else's), which may have changed it.
    struct Look {
        uint64_t bits = 0;
        bool enabled = false;
        bool known = false;
    };
    // HandleEntity for the context, which has the entity at hand but not a reference to it.
    void HandleChange(IEntity& e, std::string_view comType, engine::Component* component, Look& look);
    bool Matches(const IEntity& e, Look& look) const;
    // What a silent join or leave did; Foreign: the entity's counter ran code of others (Hold, Drop).
    enum class Change { None, Done, DoneForeign };
    Change AddSilently(IEntity& e, bool enabled);
    Change RemoveSilently(IEntity& e);
    // A member for the arrays handed out: the reference it holds on itself, or a new one while its
    // context's list holds it.
    static EntityPtr Shared(IEntity* member);
    int LinkOf(const IEntity& e) const {
        const auto& links = e.groupLinks_;
        for (size_t i = 0; i < links.size(); ++i)
            if (links[i].group == this) return static_cast<int>(i);
        return -1;
    }

    void Compact();
    void DropCaches() {
        if (entitiesCache_) entitiesCache_.reset();
        if (firstCache_) firstCache_.reset();
    }

    MatcherPtr matcher_;
    // The matcher when it is a CompoundMatcher, which can match by the entity's type bits.
    const CompoundMatcher* compound_;
    // A member keeps its place until it leaves; the place is then free for the next one, so leaving
    // touches no other member. Compact() closes the gaps when they are many.
    std::vector<IEntity*> members_;
    std::vector<uint32_t> free_;
    EntityArray entitiesCache_;
    EntityPtr firstCache_;
    GroupChangedEvent onAdded_, onRemoved_;
    GroupUpdatedEvent onUpdated_;
};

}  // namespace GameMain::ECS
