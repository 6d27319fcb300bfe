/*
 * Hands six component classes to the engine's registry, one template call each, keeping no state
 * of its own.
 */
#include "ecs/ecs_types.h"

#include "ecs/assist/assist.h"
#include "ecs/entity_component.h"
#include "ecs/property_component.h"
#include "ecs/update_caller.h"
#include "engine/type_registry.h"

namespace GameMain::ECS {

void RegisterEcsTypes() {
    // Without its registration, a type's name is unknown to the engine, and Entity::AddComponent
    // by name returns null without raising OnComponentAdded.
    engine::RegisterComponent<PropertyComponent>();
    engine::RegisterComponent<EventComponent>();
    engine::RegisterComponent<EntityComponent>();
    engine::RegisterComponent<Scripts::GlobalComponent>();
    engine::RegisterComponent<UpdateCaller>();
    engine::RegisterComponent<Assist>();
}

}  // namespace GameMain::ECS
