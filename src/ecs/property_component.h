// The shared containers of a scene object, and the small records that go with entity components.
//
//   PropertyComponent    holds the object's VariableContainer ("GameMain.ECS.PropertyComponent")
//   EventComponent       holds the object's MethodContainer ("GameMain.ECS.EventComponent")
//   EntityViewProperty   a record with IsRunning
//   EntityViewComponent  a plain class with no fields
//
// Every entity component on one object uses these two, so a property declared by one is read by the
// others. They take no per-frame calls.
#pragma once

#include <string_view>

#include "ecs/method_container.h"
#include "ecs/variable_container.h"
#include "engine/component.h"

namespace GameMain::ECS {

struct EntityViewProperty {
    bool IsRunning = false;
};

class EntityViewComponent {};

class PropertyComponent final : public engine::Component {
    ENGINE_COMPONENT("GameMain.ECS.PropertyComponent")

public:
    PropertyComponent();

    std::string_view Name() const { return kTypeName; }
    EntityViewProperty& Property() { return property_; }
    const std::shared_ptr<VariableContainer>& GetVariableContainer() const { return variables_; }

    // Reads the variables that have storage on; writes those that have storage on (a flush: they
    // already write through on every change). Other properties stay out of the store.
    void WriteToLocalStorage();
    void ReadFromLocalStorage();

private:
    EntityViewProperty property_;
    std::shared_ptr<VariableContainer> variables_;
};

class EventComponent final : public engine::Component {
    ENGINE_COMPONENT("GameMain.ECS.EventComponent")

public:
    EventComponent();

    std::string_view Name() const { return kTypeName; }
    const MethodContainerPtr& GetMethodContainer() const { return methods_; }

    // Methods have nothing to store.
    void WriteToLocalStorage() {}
    void ReadFromLocalStorage() {}

private:
    MethodContainerPtr methods_;
};

}  // namespace GameMain::ECS
