/*
 * Each component builds its container under its own type name on construction, and storage calls
 * go through the variables.
 */
#include "ecs/property_component.h"

#include <vector>

namespace GameMain::ECS {

PropertyComponent::PropertyComponent() : variables_(std::make_shared<VariableContainer>(kTypeName)) {
    SetCallbacks(0);
}

void PropertyComponent::WriteToLocalStorage() {
    std::vector<VariablePtr> stored;
    // Gathering first ends the walk over Dict() before any write runs, so a write can't change the
    // map under the loop.
    for (const auto& entry : variables_->Dict())
        if (entry.second->IsStorage()) stored.push_back(entry.second);
    for (const auto& v : stored) v->WriteToLocalStorage();
}

void PropertyComponent::ReadFromLocalStorage() {
    variables_->ReadFromLocalStorage();
}

EventComponent::EventComponent() : methods_(std::make_shared<MethodContainer>(kTypeName)) {
    SetCallbacks(0);
}

}  // namespace GameMain::ECS
