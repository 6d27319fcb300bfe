/*
 * Keeps a scene object's component list, active flag and message delivery, and reports changes to
 * the world that owns it. Both forms of AddComponent go through Attach, and SetActive and
 * BroadcastMessage rely on a Transform having been attached already. Creation and the static
 * look-ups go to the current world.
 */
#include "engine/game_object.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

GameObject::GameObject(World* world, std::string name) : name_(std::move(name)), world_(world) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Require().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return World::Require().Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::Require().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Require().FindAllWithTag(tag);
}

// Walks from this object up to its root, so one switched-off ancestor makes everything below it
// inactive.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    // Set before the world is called, so activeInHierarchy() already gives the new state there.
    activeSelf_ = active;
    // Under an inactive parent the effective state does not change, so the flag is only stored.
    if (!parentActive || destroyPending_) return;
    if (active) {
        world_->OnHierarchyActivated(this);
    } else {
        world_->OnHierarchyDeactivated(this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer, list entry and transform_ are in place before OnAttached, so code run from
    // there can use them.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (!transform_) transform_ = dynamic_cast<Transform*>(raw);
    world_->OnAttached(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeRegistry::Entry* entry = TypeRegistry::Find(typeName);
    if (!entry) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + name_ + "'");
        return nullptr;
    }
    // A type registered without a factory, such as Transform, is known but refused here.
    if (!entry->factory) {
        Log::Error("AddComponent: the type '" + std::string(typeName) + "' cannot be added by name");
        return nullptr;
    }
    std::unique_ptr<Component> c = entry->factory();
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (typeName == c->TypeName()) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    bool handled = false;
    // By index: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The list holds pointers, so `c` stays valid when a handler's addition makes the vector
        // grow.
        Component* c = components_[i].get();
        // A component awaiting destruction still gets messages while it is live.
        if (c->destroyPending_ && !c->live_) continue;
        try {
            // The call stands left of || so that an earlier success does not short-circuit it.
            handled = c->OnMessage(method, arg) || handled;
        } catch (const std::exception& e) {
            Log::Exception(std::string(c->TypeName()) + "." + std::string(method) + ": " + e.what());
        }
    }
    return handled;
}

bool GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg) {
    bool handled = SendMessage(method, arg);
    // Copied as Refs because a handler may change the child list; a child gone before its turn
    // tests false and is skipped.
    std::vector<Ref<Transform>> children(transform_->children().begin(), transform_->children().end());
    for (auto& child : children)
        if (child) handled = child->gameObject()->BroadcastMessage(method, arg) || handled;
    return handled;
}

}  // namespace engine
