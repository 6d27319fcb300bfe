/*
 * Keeps one object's size following others by passing on size differences. Add stores the target
 * in the owner's list and the owner in the target's list of dependents; a change of the target
 * then arrives in OnTargetSizeChanged. Both links are weak, so neither object keeps the other
 * alive.
 */
#include "ui/relations.h"

#include "engine/log.h"
#include "ui/ui_object.h"

namespace ui {

void Relations::Add(UiObject* target, RelationType type) {
    if (!target || target == owner_) {
        engine::Log::Error("Relations.Add: '" + owner_->name() + "' cannot follow " +
                           (target ? "itself" : "nothing"));
        return;
    }
    std::shared_ptr<UiObject> t = target->weak_from_this().lock();
    std::weak_ptr<UiObject> self = owner_->weak_from_this();
    if (!t || self.expired()) {
        engine::Log::Error("Relations.Add: '" + owner_->name() + "' and '" + target->name() +
                           "' must be shared objects (made with std::make_shared)");
        return;
    }
    for (const Item& item : items_)
        if (item.type == type && item.target.lock() == t) return;
    items_.push_back({t, type});
    // The owner is listed once even with separate Width and Height relations to this target; a
    // second entry would add the same change twice.
    bool known = false;
    for (auto& d : t->sizeDependents_) known = known || d.lock().get() == owner_;
    if (!known) t->sizeDependents_.push_back(self);
}

void Relations::Remove(UiObject* target, RelationType type) {
    // The target still lists the owner, but a notification that matches no item changes nothing.
    std::erase_if(items_, [&](const Item& i) { return i.type == type && i.target.lock().get() == target; });
}

bool Relations::Contains(const UiObject* target) const {
    for (const Item& item : items_)
        if (item.target.lock().get() == target) return true;
    return false;
}

void Relations::ClearAll() {
    items_.clear();
}

void Relations::OnTargetSizeChanged(const UiObject* target, float dw, float dh) {
    // The owner started this change itself (a relation cycle): it already has its new size.
    if (owner_->notifyingDependents_) return;
    // A 100x50 owner bound by Width to a target growing by (20, 10) becomes 120x50.
    float w = owner_->width(), h = owner_->height();
    bool hit = false;
    for (const Item& item : items_) {
        if (item.target.lock().get() != target) continue;
        hit = true;
        if (item.type == RelationType::Width || item.type == RelationType::Size) w += dw;
        if (item.type == RelationType::Height || item.type == RelationType::Size) h += dh;
    }
    if (hit) owner_->SetSize(w, h);
}

}  // namespace ui
