#include "ecs/group.h"

#include "ecs/group_observer.h"

namespace GameMain::ECS {

std::string GroupEventTypeName(GroupEventType type) {
    switch (type) {
        case GroupEventType::None:
            return "None";
        case GroupEventType::OnEntityAdded:
            return "OnEntityAdded";
        case GroupEventType::OnEntityRemoved:
            return "OnEntityRemoved";
        case GroupEventType::OnEntityUpdated:
            return "OnEntityUpdated";
    }
    return std::to_string(static_cast<int>(type));
}

Group::~Group() {
    // Entities outlive a group only when someone else holds them; they must not keep a link to it.
    std::vector<EntityPtr> members = std::move(members_);
    for (const EntityPtr& e : members) {
        if (!e) continue;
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

bool Group::ContainsEntity(const IEntity& e) const {
    return LinkOf(e) >= 0;
}

bool Group::AddSilently(const EntityPtr& e) {
    if (!e->IsEnabled() || LinkOf(*e) >= 0) return false;
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
        members_[index] = e;
    } else {
        index = static_cast<uint32_t>(members_.size());
        members_.push_back(e);
    }
    e->groupLinks_.push_back({this, index});
    entitiesCache_.reset();
    firstCache_.reset();
    e->Hold(this);
    return true;
}

bool Group::RemoveSilently(IEntity& e) {
    int li = LinkOf(e);
    if (li < 0) return false;
    uint32_t index = e.groupLinks_[li].index;
    EntityPtr leaving = std::move(members_[index]);  // holds it until it has been released
    free_.push_back(index);
    e.groupLinks_[li] = e.groupLinks_.back();
    e.groupLinks_.pop_back();
    entitiesCache_.reset();
    firstCache_.reset();
    e.Release(this);
    return true;
}

void Group::Compact() {
    if (free_.empty()) return;
    size_t out = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        if (!members_[i]) continue;
        if (out != i) {
            members_[out] = std::move(members_[i]);
            members_[out]->groupLinks_[LinkOf(*members_[out])].index = static_cast<uint32_t>(out);
        }
        ++out;
    }
    members_.resize(out);
    free_.clear();
}

// Reading the members walks them all anyway, so that is where the gaps are closed.
EntityArray Group::GetEntities() {
    if (!entitiesCache_) {
        Compact();
        entitiesCache_ = std::make_shared<const std::vector<EntityPtr>>(members_);
    }
    return entitiesCache_;
}

EntityPtr Group::GetFirstEntity() {
    if (!firstCache_) {
        for (const EntityPtr& e : members_)
            if (e) {
                firstCache_ = e;
                break;
            }
    }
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
            onAdded_.Raise("OnEntityAdded", *this,
                           GroupChangedEvtArgs::Create(this, e.get(), comType, component));
    } else if (RemoveSilently(*e)) {
        onRemoved_.Raise("OnEntityRemoved", *this,
                         GroupChangedEvtArgs::Create(this, e.get(), comType, component));
    }
}

void Group::RemoveDestroyedEntity(const EntityPtr& e) {
    if (RemoveSilently(*e))
        onRemoved_.Raise("OnEntityRemoved", *this, GroupChangedEvtArgs::Create(this, e.get(), {}, nullptr));
}

void Group::UpdateEntity(const EntityPtr& e, std::string_view comType, engine::Component* previousComponent,
                         engine::Component* newComponent) {
    if (!e || LinkOf(*e) < 0) return;
    onRemoved_.Raise("OnEntityRemoved", *this,
                     GroupChangedEvtArgs::Create(this, e.get(), comType, previousComponent));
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
