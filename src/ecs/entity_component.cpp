#include "ecs/entity_component.h"

#include <cstring>

#include "engine/game_object.h"

namespace GameMain::ECS {
namespace {

// The shared components by their type name (both classes are final): cheaper than a cast per component.
// The name is compared as text: the same literal may sit at two addresses (one per library, or one per
// file when the sanitizers keep literals apart), so equal addresses only save the comparison. The
// transform is passed over without reading it.
template <class T>
T* FindShared(engine::GameObject* go) {
    if (!go) return nullptr;
    const engine::Component* transform = go->transform();
    for (size_t i = 0, n = go->componentCount(); i < n; ++i) {
        engine::Component* c = go->componentAt(i);
        const char* name = c->TypeName();
        if (c != transform && (name == T::kTypeName || std::strcmp(name, T::kTypeName) == 0))
            return static_cast<T*>(c);
    }
    return nullptr;
}

}  // namespace

void EntityComponent::Awake() {
    engine::GameObject* go = gameObject();
    if (!go) return;
    if (!FindPropertyContainer(go)) UseProperties(go->AddComponent<PropertyComponent>());
    if (!FindEventContainer(go)) UseEvents(go->AddComponent<EventComponent>());
}

void EntityComponent::BindContainers() const {
    // The creation step only: a derived Awake runs when the engine calls it.
    auto* self = const_cast<EntityComponent*>(this);
    if (gameObject()) self->EntityComponent::Awake();
    // A component that is on no object still answers, from containers of its own.
    if (!variables_) variables_ = std::make_shared<VariableContainer>(PropertyComponent::kTypeName);
    if (!methods_) methods_ = std::make_shared<MethodContainer>(EventComponent::kTypeName);
}

void EntityComponent::UseProperties(PropertyComponent* found) {
    propertyComponent_ = found;
    variables_ = found->GetVariableContainer();
}

void EntityComponent::UseEvents(EventComponent* found) {
    eventComponent_ = found;
    methods_ = found->GetMethodContainer();
}

bool EntityComponent::FindPropertyContainer(engine::GameObject* go) {
    PropertyComponent* found = FindShared<PropertyComponent>(go);
    if (!found) return false;
    if (variables_ && variables_ != found->GetVariableContainer())
        found->GetVariableContainer()->Combine(variables_);
    UseProperties(found);
    return true;
}

bool EntityComponent::FindEventContainer(engine::GameObject* go) {
    EventComponent* found = FindShared<EventComponent>(go);
    if (!found || !found->GetMethodContainer()) return false;
    if (methods_ && methods_ != found->GetMethodContainer()) found->GetMethodContainer()->Combine(methods_);
    UseEvents(found);
    return true;
}

void EntityComponent::FindBaseComponent(engine::GameObject* go) {
    FindPropertyContainer(go);
    FindEventContainer(go);
}

EntityViewProperty& EntityComponent::Property() {
    if (!propertyComponent_) BindContainers();
    if (PropertyComponent* p = propertyComponent_.get()) return p->Property();
    return detachedProperty_;
}

const VariablePtr& EntityComponent::AttatchP(std::string_view vId, const Value& value) {
    return IsHasProperty(vId) ? GP(vId) : AP(vId, value);
}

void EntityComponent::WriteToLocalStorage() {
    if (PropertyComponent* p = propertyComponent_.get()) p->WriteToLocalStorage();
}

void EntityComponent::ReadFromLocalStorage() {
    if (PropertyComponent* p = propertyComponent_.get()) p->ReadFromLocalStorage();
}

}  // namespace GameMain::ECS
