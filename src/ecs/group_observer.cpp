/*
 * Keeps a set of entities that follows group events: an added event puts an entity in and retains
 * it, a removed event takes it out and releases it. Activate connects the callbacks to the groups,
 * and Deactivate disconnects them and empties the set. The collision check is separate and only
 * reads the member arrays of two groups.
 */
#include "ecs/group_observer.h"

#include <algorithm>

namespace GameMain::ECS {

GroupObserver::GroupObserver(std::vector<GroupPtr> groups, std::vector<GroupEventType> events)
    : groups_(std::move(groups)), events_(std::move(events)) {
    // The mismatch is reported and construction goes on: with three groups and two event types,
    // Activate makes two pairs and the third group is not connected.
    if (groups_.size() != events_.size())
        Error("Unbalanced count with groups (" + std::to_string(groups_.size()) + ") and event types (" +
              std::to_string(events_.size()) + ")");
    // The callbacks hold a bare this, so the destructor has to detach them. They are kept as
    // members because Remove must be given the same objects that were added.
    added_ = MakeCallback<void(IGroup&, const GroupChangedEvtArgs&)>(
        [this](IGroup&, const GroupChangedEvtArgs& a) { Collect(*a.Entity); });
    removed_ = MakeCallback<void(IGroup&, const GroupChangedEvtArgs&)>(
        [this](IGroup&, const GroupChangedEvtArgs& a) { Drop(*a.Entity); });
    updated_ =
        MakeCallback<void(IGroup&, const GroupUpdatedEvtArgs&)>([](IGroup&, const GroupUpdatedEvtArgs&) {});
    Activate();
}

GroupObserver::~GroupObserver() {
    Deactivate();
}

void GroupObserver::Activate() {
    const size_t pairs = std::min(groups_.size(), events_.size());
    for (size_t i = 0; i < pairs; ++i) {
        IGroup* group = groups_[i].get();
        if (!group) continue;
        switch (events_[i]) {
            case GroupEventType::OnEntityAdded:
                group->OnEntityAdded().AddOnce(added_);
                break;
            case GroupEventType::OnEntityRemoved:
                group->OnEntityRemoved().AddOnce(removed_);
                break;
            case GroupEventType::OnEntityUpdated:
                group->OnEntityUpdated().AddOnce(updated_);
                break;
            default:
                Warn("group eventType not pair logic, eventType:{0}", {GroupEventTypeName(events_[i])});
                break;
        }
    }
}

// Letting go of the collected entities here, not only forgetting them, is what lets them return to
// their context's reusable stack.
void GroupObserver::Deactivate() {
    // All three callbacks are taken off each group whatever its event type, so this loop needs no
    // pairing. groups_ and events_ stay filled, and Activate can connect them again.
    for (const GroupPtr& group : groups_) {
        if (!group) continue;
        group->OnEntityAdded().Remove(added_);
        group->OnEntityRemoved().Remove(removed_);
        group->OnEntityUpdated().Remove(updated_);
    }
    ClearCollecetedEntities();
}

void GroupObserver::ClearCollecetedEntities() {
    // The maps are moved out first, so code run by Release that comes back to this observer
    // changes the members and not the map being walked.
    StringMap<EntityPtr> byId = std::move(byId_);
    std::unordered_map<const IEntity*, EntityPtr> unnamed = std::move(unnamed_);
    byId_.clear();
    unnamed_.clear();
    for (auto& entry : byId) entry.second->Release(this);
    for (auto& entry : unnamed) entry.second->Release(this);
}

std::vector<EntityPtr> GroupObserver::CollectedEntities() const {
    std::vector<EntityPtr> all;
    all.reserve(byId_.size() + unnamed_.size());
    for (const auto& entry : byId_) all.push_back(entry.second);
    for (const auto& entry : unnamed_) all.push_back(entry.second);
    return all;
}

void GroupObserver::Collect(IEntity& e) {
    if (e.Id().empty()) {
        if (unnamed_.count(&e)) return;
        unnamed_.emplace(&e, e.Retain(this));
        return;
    }
    // An entity already held is not retained again, which keeps one Retain matched by one Release.
    // Its Id must not change while it is held, as Drop looks it up by the current Id.
    if (byId_.find(e.Id()) != byId_.end()) return;
    byId_.emplace(e.Id(), e.Retain(this));
}

void GroupObserver::Drop(IEntity& e) {
    EntityPtr held;
    if (e.Id().empty()) {
        auto it = unnamed_.find(&e);
        if (it == unnamed_.end()) return;
        held = std::move(it->second);
        unnamed_.erase(it);
    } else {
        auto it = byId_.find(e.Id());
        if (it == byId_.end()) return;
        held = std::move(it->second);
        byId_.erase(it);
    }
    held->Release(this);
}

void CollisionPair::CheckCollisions() {
    if (!GroupEntitiesA || !GroupEntitiesB || !Handler) return;
    // The arrays are held for the whole double loop, so a handler that changes membership does not
    // disturb it. If both sides are the same group of 3, all 9 ordered pairs are tested, each
    // entity with itself included.
    EntityArray a = GroupEntitiesA->GetEntities();
    EntityArray b = GroupEntitiesB->GetEntities();
    for (const EntityPtr& x : *a)
        for (const EntityPtr& y : *b)
            if (Handler->CollisionExists(x, y)) Handler->HandleCollision(x, y);
}

}  // namespace GameMain::ECS
