// The camp marker, the camp system, the entity creator and the two factories.
//
//   CampComponent    CampType (1 blue, 2 red); deaths count on BlueDeadCounter / RedDeadCounter
//   HumanComponent   a marker the scripts add to actors
//   CampSystem       keeps the group of every entity with a CampComponent (campGroup_)
//   EntityCreator    CreateRedRobot: a new object "RedRobot" with a navigation agent and the bookkeeping
//                    components, as an entity of the game context
//   PlayerFactory, RobotFactory   records the scripts use (the resource system makes them)
#pragma once

#include <memory>

#include "ecs/entity_component.h"
#include "ecs/group.h"
#include "ecs/system.h"

namespace Scripts {

class CampComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.CampComponent")
public:
    CampComponent() { SetCallbacks(0); }
    int32_t CampType = 1;
};

// The camp of an object's CampComponent, or `fallback` without one.
int32_t CampOf(engine::GameObject* go, int32_t fallback);

class HumanComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.HumanComponent")
public:
    HumanComponent() { SetCallbacks(0); }
};

class CampSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.CampSystem"; }
    void Initialize() override;
    GameMain::ECS::GroupPtr campGroup_;
};

class EntityCreator {
public:
    static constexpr const char* kRobotName = "RedRobot";
    static GameMain::ECS::EntityPtr CreateRedRobot();
};

class PlayerFactory {
public:
    PlayerFactory(std::shared_ptr<GameMain::ECS::EcsSystem> system, GameMain::ECS::ContextPtr context)
        : system_(std::move(system)), context_(std::move(context)) {}
    // Both weak: the context's root feature owns the resource system, which owns its factories.
    std::weak_ptr<GameMain::ECS::EcsSystem> system_;
    std::weak_ptr<GameMain::ECS::IContext> context_;
};

class RobotFactory {
public:
    // The fields stay empty, whatever is given.
    RobotFactory(std::shared_ptr<GameMain::ECS::EcsSystem>, GameMain::ECS::ContextPtr) {}
    std::weak_ptr<GameMain::ECS::EcsSystem> system_;
    GameMain::ECS::ContextPtr context_;
};

// The group of the context's entities holding all of the named component types.
GameMain::ECS::GroupPtr GroupOf(const GameMain::ECS::ContextPtr& context, const char* typeName);

}  // namespace Scripts
