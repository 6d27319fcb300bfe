/*
 * Keeps a component's children in one list that runs from bottom to top, and uses that list for
 * drawing order, lookup, hit tests and controller changes. An added child leaves its old place,
 * goes in at the wanted index and is then sorted by sorting order, so HitTest can read the list
 * backwards and meet the topmost child first. Children, controllers and transitions are held by
 * shared handles, while they point back with plain pointers. Those back pointers must be cleared
 * whenever a child leaves or the component goes.
 */
#include "ui/ui_component.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/controller.h"
#include "ui/ui_button.h"
#include "ui/transition.h"

namespace ui {

UiComponent::UiComponent() = default;

// Shared handles elsewhere may keep a child, controller or transition alive longer than the
// component, so each back pointer is cleared here before it would dangle.
UiComponent::~UiComponent() {
    for (auto& child : children_) child->parent_ = nullptr;
    for (auto& c : controllers_) c->parent_ = nullptr;
    for (auto& t : transitions_) t->owner_ = nullptr;
}

UiObject* UiComponent::AddChild(std::shared_ptr<UiObject> child) {
    return AddChildAt(std::move(child), numChildren());
}

UiObject* UiComponent::AddChildAt(std::shared_ptr<UiObject> child, int index) {
    if (!child) {
        engine::Log::Error("UiComponent.AddChild: no object given to '" + name() + "'");
        return nullptr;
    }
    // The walk starts at this component itself, so it refuses both the component and its
    // ancestors. A ring of parents would keep loops that follow parent_, such as LocalToGlobal,
    // from ending.
    for (const UiObject* o = this; o; o = o->parent_)
        if (o == child.get()) {
            engine::Log::Error("UiComponent.AddChild: '" + child->name() + "' cannot go inside itself");
            return nullptr;
        }
    if (child->parent_ == this) {
        // Moving within this component.
        auto it = std::find(children_.begin(), children_.end(), child);
        // The handle in the child parameter keeps the object alive while its entry is gone.
        children_.erase(it);
    } else if (child->parent_) {
        child->parent_->RemoveChild(child.get());
    }
    // The index is applied after the erase above. With children a, b, c, AddChild(a) passes 3, the
    // list shrinks to b, c, and the clamp gives 2, so a ends on top.
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    UiObject* raw = child.get();
    children_.insert(children_.begin() + index, std::move(child));
    // The index only decides among children of equal sorting order. With orders 0, 0, 5, a child
    // of order 0 inserted at 3 ends at 2, below the 5.
    SortChildren();
    return raw;
}

void UiComponent::SortChildren() {
    std::stable_sort(children_.begin(), children_.end(),
                     [](const auto& a, const auto& b) { return a->sortingOrder_ < b->sortingOrder_; });
}

void UiComponent::RemoveChild(UiObject* child, bool dispose) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::shared_ptr<UiObject> keep = *it;  // alive until the end of this call
    children_.erase(it);
    // Cleared before Dispose, so that the child's own RemoveFromParent finds no parent and does
    // not come back here.
    keep->parent_ = nullptr;
    if (dispose) keep->Dispose();
}

void UiComponent::RemoveChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return;
    RemoveChild(children_[index].get(), dispose);
}

void UiComponent::RemoveChildren(bool dispose) {
    std::vector<std::shared_ptr<UiObject>> old;
    // The list is emptied before the first Dispose runs, so nothing that happens there can disturb
    // the loop.
    old.swap(children_);
    for (auto& c : old) {
        c->parent_ = nullptr;
        if (dispose) c->Dispose();
    }
}

std::shared_ptr<UiObject> UiComponent::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

std::shared_ptr<UiObject> UiComponent::GetChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

std::shared_ptr<UiObject> UiComponent::GetChildByPath(std::string_view path) const {
    const UiComponent* current = this;
    std::shared_ptr<UiObject> found;
    size_t start = 0;
    // For "n6.n7" the first round looks up "n6" here and moves start to 3, the second looks up
    // "n7" inside it and finds no further dot. An object on the way that is no component ends the
    // search with null.
    while (true) {
        size_t dot = path.find('.', start);
        std::string_view part = path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
        found = current->GetChild(part);
        if (!found || dot == std::string_view::npos) return found;
        current = found->asCom();
        if (!current) return nullptr;
        start = dot + 1;
    }
}

int UiComponent::GetChildIndex(const UiObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

Controller* UiComponent::AddController(std::shared_ptr<Controller> controller) {
    if (!controller) return nullptr;
    // A controller stays with its first component: unlike a child, it is refused and not moved.
    if (controller->parent_ && controller->parent_ != this) {
        engine::Log::Error("UiComponent.AddController: controller '" + controller->name() +
                           "' already belongs to '" + controller->parent_->name() + "'");
        return nullptr;
    }
    controller->parent_ = this;
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

Controller* UiComponent::GetController(std::string_view name) const {
    for (const auto& c : controllers_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Controller* UiComponent::GetControllerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return nullptr;
    return controllers_[index].get();
}

Transition* UiComponent::AddTransition(std::shared_ptr<Transition> transition) {
    if (!transition) return nullptr;
    transition->owner_ = this;
    transitions_.push_back(std::move(transition));
    return transitions_.back().get();
}

Transition* UiComponent::GetTransition(std::string_view name) const {
    for (const auto& t : transitions_)
        if (t->name() == name) return t.get();
    return nullptr;
}

UiObject* UiComponent::HitTest(engine::Vector2 p) {
    if (!visible() || !touchable()) return nullptr;
    // The left and top edges belong to the rectangle, the right and bottom ones do not: at width
    // 100, x = 0 hits and x = 100 misses.
    bool inside = p.x >= 0 && p.y >= 0 && p.x < width() && p.y < height();
    if (hitAsWhole()) return inside ? this : nullptr;
    // Children are asked even when the point lies outside this component, so a part that sticks
    // out can still be touched.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (UiObject* hit = (*it)->HitTest((*it)->ParentToLocal(p))) return hit;
    return opaque_ && inside ? this : nullptr;
}

void UiComponent::Dispose() {
    if (isDisposed()) return;
    // Transitions are stopped while the children are still in place; the base part comes last and
    // sets the disposed flag.
    for (auto& t : transitions_) t->Stop(false, false);
    std::vector<std::shared_ptr<UiObject>> old;
    old.swap(children_);
    for (auto& c : old) {
        c->parent_ = nullptr;
        c->Dispose();
    }
    UiObject::Dispose();
}

// Only direct children are looked at. With the controller on page 1, buttons bound to its pages 0,
// 1 and 2 become unselected, selected and unselected.
void UiComponent::HandleControllerChanged(Controller* controller) {
    for (const auto& c : children_)
        if (UiButton* b = c->asButton())
            if (b->relatedPage() >= 0 && b->relatedController() == controller->name())
                b->set_selected(controller->selectedIndex() == b->relatedPage());
}

}  // namespace ui
