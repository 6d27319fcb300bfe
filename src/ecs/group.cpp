/*
 * Keeps the set of entities that satisfy one matcher and raises events as the set changes. A
 * change comes in through HandleEntity or TellChange, Matches judges it, and AddSilently or
 * RemoveSilently then edits two records that must agree: the slot in members_ and the link,
 * holding that slot's index, in the entity's groupLinks_. A change of membership drops the cached
 * array and first entity, and GetEntities builds the array again when next asked.
 */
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

EntityPtr Group::Shared(IEntity* member) {
    return member->heldByGroups_ ? member->heldByGroups_ : member->shared_from_this();
}

Group::~Group() {
    // Entities outlive a group only when someone else holds them; they must not keep a link to it.
    std::vector<IEntity*> members = std::move(members_);
    for (IEntity* e : members) {
        if (!e) continue;
        int li = LinkOf(*e);
        if (li >= 0) e->groupLinks_.erase(e->groupLinks_.begin() + li);
        // When the last link is gone the entity's reference to itself moves into keep, so the
        // entity lives until Release has returned. Dropping it in place could free the entity
        // before that call.
        EntityPtr keep = e->groupLinks_.empty() ? std::move(e->heldByGroups_) : nullptr;
        e->Release(this);
    }
}

bool Group::ContainsEntity(const IEntity& e) const {
    return LinkOf(e) >= 0;
}

// The steps of a change's walk over its groups (TellChange) are inlined into it: as calls, they cost
// more than the work they do.
[[gnu::always_inline]] inline bool Group::Matches(const IEntity& e, Look& look) const {
    if (compound_ && compound_->MatchesByBits()) {
        if (!look.known) {
            look.bits = e.ComponentTypeBits();
            look.enabled = e.IsEnabled();
            look.known = true;
        }
        return compound_->MatchesBits(look.bits);
    }
    // A matcher of another class may change the entity while it runs, so nothing read earlier is
    // kept for the groups that follow.
    if (!compound_) look.known = false;
    return matcher_->Matches(e);
}

[[gnu::always_inline]] inline Group::Change Group::AddSilently(IEntity& e, bool enabled) {
    // A disabled or already linked entity gives None, so offering it again adds no second link and
    // raises no event.
    if (!enabled || LinkOf(e) >= 0) return Change::None;
    uint32_t index;
    // With members A, B and C, the leaving of B empties slot 1 and puts 1 in free_, so Count() is
    // 3 - 1 = 2. The next entity to join takes slot 1, and Count() is 3 again.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
        members_[index] = &e;
    } else {
        index = static_cast<uint32_t>(members_.size());
        members_.push_back(&e);
    }
    if (e.contextSlot_ < 0 && !e.heldByGroups_) e.heldByGroups_ = e.shared_from_this();
    e.groupLinks_.push_back({this, index});
    DropCaches();
    return e.QuickHold(this) ? Change::Done : Change::DoneForeign;
}

[[gnu::always_inline]] inline Group::Change Group::RemoveSilently(IEntity& e) {
    int li = LinkOf(e);
    if (li < 0) return Change::None;
    uint32_t index = e.groupLinks_[li].index;
    members_[index] = nullptr;
    free_.push_back(index);
    // The last link fills the gap, so nothing is shifted. LinkOf searches by group and does not
    // depend on the order of the links.
    e.groupLinks_[li] = e.groupLinks_.back();
    e.groupLinks_.pop_back();
    // Holds it until it has been released.
    EntityPtr keep = e.groupLinks_.empty() ? std::move(e.heldByGroups_) : nullptr;
    DropCaches();
    return e.QuickDrop(this) ? Change::Done : Change::DoneForeign;
}

void Group::Compact() {
    if (free_.empty()) return;
    size_t out = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        IEntity* e = members_[i];
        if (!e) continue;
        // For A, empty, C the third entity moves to slot 1 and the index in its link changes from
        // 2 to 1. With a stale index its later removal would clear the wrong slot.
        if (out != i) {
            members_[out] = e;
            e->groupLinks_[LinkOf(*e)].index = static_cast<uint32_t>(out);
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
        // A new vector is built instead of refilling the old one, so an array handed out earlier
        // stays unchanged while its holder walks it.
        auto all = std::make_shared<std::vector<EntityPtr>>();
        all->reserve(members_.size());
        for (IEntity* e : members_) all->push_back(Shared(e));
        entitiesCache_ = std::move(all);
    }
    return entitiesCache_;
}

EntityPtr Group::GetFirstEntity() {
    if (!firstCache_) {
        // This path does not compact, so empty slots are skipped; a group without members returns
        // null.
        for (IEntity* e : members_)
            if (e) {
                firstCache_ = Shared(e);
                break;
            }
    }
    return firstCache_;
}

void Group::HandleEntitySilently(const EntityPtr& e) {
    if (!e) return;
    Look look;
    if (Matches(*e, look)) {
        AddSilently(*e, e->IsEnabled());
    } else {
        RemoveSilently(*e);
    }
}

void Group::HandleEntity(const EntityPtr& e, std::string_view comType, engine::Component* component) {
    Look look;
    if (e) HandleChange(*e, comType, component, look);
}

[[gnu::always_inline]] inline void Group::HandleChange(IEntity& e, std::string_view comType,
                                                       engine::Component* component, Look& look) {
    const bool joins = Matches(e, look);
    const Change change = joins ? AddSilently(e, look.known ? look.enabled : e.IsEnabled()) : RemoveSilently(e);
    if (change == Change::None) return;
    GroupChangedEvent& event = joins ? onAdded_ : onRemoved_;
    // Cleared before the event is raised, so the next group in the walk reads the entity afresh.
    if (change == Change::DoneForeign || event.HasSubscribers()) look.known = false;
    if (event.HasSubscribers())
        event.Raise(joins ? "OnEntityAdded" : "OnEntityRemoved", *this,
                    GroupChangedEvtArgs::Create(this, &e, comType, component));
}

void Group::TellChange(const std::vector<std::vector<Group*>>& groupsByType, uint32_t type, IEntity& e,
                       std::string_view comType, engine::Component* component) {
    Look look;
    for (size_t i = 0; i < groupsByType[type].size(); ++i)
        groupsByType[type][i]->HandleChange(e, comType, component, look);
}

void Group::RemoveDestroyedEntity(IEntity& e) {
    // The event carries an empty type name and no component. The caller must keep e alive, because
    // leaving its last group gives up the reference it held on itself before the event goes out.
    if (RemoveSilently(e) != Change::None)
        onRemoved_.Raise("OnEntityRemoved", *this, GroupChangedEvtArgs::Create(this, &e, {}, nullptr));
}

void Group::UpdateEntity(const EntityPtr& e, std::string_view comType, engine::Component* previousComponent,
                         engine::Component* newComponent) {
    // Membership is tested once, ahead of the first event, and the matcher is not asked.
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
