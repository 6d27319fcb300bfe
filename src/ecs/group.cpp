#include "ecs/group.h"

#include "ecs/group_observer.h"

namespace GameMain::ECS {

std::string GroupEventTypeName(GroupEventType type) {
    switch (type) {
        case GroupEventType::None: return "None";
        case GroupEventType::OnEntityAdded: return "OnEntityAdded";
        case GroupEventType::OnEntityRemoved: return "OnEntityRemoved";
        case GroupEventType::OnEntityUpdated: return "OnEntityUpdated";
    }
    return std::to_string(static_cast<int>(type));
}

Group::~Group() {
    // Entities outlive a group only when someone else holds them; they must not keep a link to it.
    std::vector<EntityPtr> members = std::move(members_);
    for (const EntityPtr& e : members) {
        int li = LinkOf(*e);
        if (li >= 0) e->groupLinks_.erase(e->groupLinks_.begin() + li);
        e->Release(this);
    }
}

int Group::LinkOf(const IEntity& e) const {
    const auto& links = e.groupLinks_;
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i].group == this) return static_cast<int>(i);
    return -1;
}

bool Group::ContainsEntity(const IEntity& e) const { return LinkOf(e) >= 0; }

bool Group::AddSilently(const EntityPtr& e) {
    if (!e->IsEnabled() || LinkOf(*e) >= 0) return false;
    e->groupLinks_.push_back({this, static_cast<uint32_t>(members_.size())});
    members_.push_back(e);
    entitiesCache_.reset();
    firstCache_.reset();
    e->Retain(this);
    return true;
}

bool Group::RemoveSilently(IEntity& e) {
    int li = LinkOf(e);
    if (li < 0) return false;
    EntityPtr keep = members_[e.groupLinks_[li].index];
    uint32_t index = e.groupLinks_[li].index;
    if (index + 1 != members_.size()) {
        EntityPtr& moved = members_.back();
        moved->groupLinks_[LinkOf(*moved)].index = index;
        members_[index] = std::move(moved);
    }
    members_.pop_back();
    e.groupLinks_[li] = e.groupLinks_.back();
    e.groupLinks_.pop_back();
    entitiesCache_.reset();
    firstCache_.reset();
    e.Release(this);
    return true;
}

EntityArray Group::GetEntities() {
    if (!entitiesCache_) entitiesCache_ = std::make_shared<const std::vector<EntityPtr>>(members_);
    return entitiesCache_;
}

EntityPtr Group::GetFirstEntity() {
    if (!firstCache_ && !members_.empty()) firstCache_ = members_.front();
    return firstCache_;
}

void Group::HandleEntitySilently(const EntityPtr& e) {
    if (!e) return;
    if (matcher_->Matches(*e)) {
        AddSilently(e);
    } else {
        RemoveSilently(*e);
    }
}

void Group::HandleEntity(const EntityPtr& e, std::string_view comType, engine::Component* component) {
    if (!e) return;
    if (matcher_->Matches(*e)) {
        if (AddSilently(e))
            onAdded_.Raise("OnEntityAdded", *this, GroupChangedEvtArgs::Create(this, e.get(), comType, component));
    } else if (RemoveSilently(*e)) {
        onRemoved_.Raise("OnEntityRemoved", *this, GroupChangedEvtArgs::Create(this, e.get(), comType, component));
    }
}

void Group::RemoveDestroyedEntity(const EntityPtr& e) {
    if (RemoveSilently(*e))
        onRemoved_.Raise("OnEntityRemoved", *this, GroupChangedEvtArgs::Create(this, e.get(), {}, nullptr));
}

void Group::UpdateEntity(const EntityPtr& e, std::string_view comType, engine::Component* previousComponent,
                         engine::Component* newComponent) {
    if (!e || LinkOf(*e) < 0) return;
    onRemoved_.Raise("OnEntityRemoved", *this, GroupChangedEvtArgs::Create(this, e.get(), comType, previousComponent));
    onAdded_.Raise("OnEntityAdded", *this, GroupChangedEvtArgs::Create(this, e.get(), comType, newComponent));
    onUpdated_.Raise("OnEntityUpdated", *this,
                     GroupUpdatedEvtArgs::Create(this, e.get(), comType, previousComponent, newComponent));
}

std::shared_ptr<GroupObserver> Group::CreateObserver(GroupEventType eventType) {
    return std::make_shared<GroupObserver>(std::vector<GroupPtr>{shared_from_this()},
                                           std::vector<GroupEventType>{eventType});
}

void Group::RemoveAllEventHandlers() {
    onAdded_.Clear();
    onRemoved_.Clear();
    onUpdated_.Clear();
}

}  // namespace GameMain::ECS
