// Entity components: scene components that give their object named properties and methods.
//
//   IComponent        Name, Initialize(entity), Load: what an entity asks of its components
//   EntityComponent   the base of the game's components; the ICommonVarMethod surface over the object's
//                     shared PropertyComponent and EventComponent ("GameMain.ECS.EntityComponent")
//   GlobalComponent   Scripts.GlobalComponent, the base of the start-up component and the stage
//
// Creation step (Awake): the first entity component on an object adds the PropertyComponent and the
// EventComponent, later ones find them. FindBaseComponent(other) re-binds a component to another
// object's containers, moving the properties and methods it already had into them (ids the other
// object already has keep the other object's entries). A component used before its Awake (on an
// inactive object) runs the creation step on first use.
#pragma once

#include <memory>
#include <string_view>

#include "ecs/common_var_method.h"
#include "ecs/component_memory.h"
#include "ecs/property_component.h"
#include "ecs/storage_adapter.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace GameMain::ECS {

class IEntity;
using EntityPtr = std::shared_ptr<IEntity>;

class IComponent {
public:
    virtual ~IComponent() = default;
    // The class name with namespace.
    virtual std::string_view Name() const = 0;
    virtual void Initialize(const EntityPtr& entity) = 0;
    virtual void Load() = 0;
    // The component's storage operations, when it has them.
    virtual IStorage* AsStorage() { return nullptr; }
};

class EntityComponent : public engine::Component, public CommonVarMethod, public IComponent, public IStorage {
    ENGINE_COMPONENT("GameMain.ECS.EntityComponent")

public:
    EntityComponent() = default;

    std::string_view Name() const override { return TypeName(); }
    std::string_view ClassName() const override { return TypeName(); }
    // The property component's record.
    EntityViewProperty& Property();
    // The entity this component belongs to, set by Initialize.
    const EntityPtr& GetEntity() const { return entity_; }

    // An existing property is yielded with its value unchanged (unlike the context's AttatchP).
    const VariablePtr& AttatchP(std::string_view vId, const Value& value) override;

    // Derived components that override Awake call this one first.
    void Awake() override;
    void Initialize(const EntityPtr& entity) override { entity_ = entity; }
    IStorage* AsStorage() override { return this; }
    void Load() override {}
    virtual void FindBaseComponent(engine::GameObject* go);
    virtual bool FindPropertyContainer(engine::GameObject* go);
    virtual bool FindEventContainer(engine::GameObject* go);
    // Through the property component.
    void WriteToLocalStorage() override;
    void ReadFromLocalStorage() override;

    PropertyComponent* GetPropertyComponent() const { return propertyComponent_.get(); }
    EventComponent* GetEventComponent() const { return eventComponent_.get(); }

    // Entity components are made and destroyed in bursts: their memory is recycled (component_memory.h).
    static void* operator new(std::size_t size) { return ComponentMemory::Allocate(size); }
    static void operator delete(void* block, std::size_t size) { ComponentMemory::Free(block, size); }

protected:
    void BindContainers() const override;

private:
    void UseProperties(PropertyComponent* found);
    void UseEvents(EventComponent* found);

    engine::Ref<PropertyComponent> propertyComponent_;
    engine::Ref<EventComponent> eventComponent_;
    EntityPtr entity_;
    EntityViewProperty detachedProperty_;  // for a component that is on no object
};

}  // namespace GameMain::ECS

namespace Scripts {

// An entity component with nothing of its own; the start-up component and the stage derive from it.
class GlobalComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.GlobalComponent")
};

}  // namespace Scripts
