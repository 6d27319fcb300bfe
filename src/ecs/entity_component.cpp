#include "ecs/entity_component.h"

#include "engine/game_object.h"

namespace GameMain::ECS {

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
    PropertyComponent* found = go ? go->GetComponent<PropertyComponent>() : nullptr;
    if (!found) return false;
    if (variables_ && variables_ != found->GetVariableContainer()) found->GetVariableContainer()->Combine(variables_);
    UseProperties(found);
    return true;
}

bool EntityComponent::FindEventContainer(engine::GameObject* go) {
    EventComponent* found = go ? go->GetComponent<EventComponent>() : nullptr;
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
