// The small body, transform, collider, camera, collision and marker components, and the systems
// without behaviour of their own, from which the scripts assemble actors.
#pragma once

#include "ecs/entity_component.h"
#include "ecs/group.h"
#include "ecs/system.h"

namespace engine {
// Forward declarations are enough because this header only holds references and pointers to these
// types; code that uses their members includes the engine header itself.
class Camera;
class CapsuleCollider;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace Scripts {

// Full is the type name under which the component is known, so it has to match the strings that
// ask for it. SetCallbacks(0) sets no callback bits, where BlackBoard passes kCallUpdate for its
// Update.
#define QB_MARKER(Cls, Full)                            \
    class Cls : public GameMain::ECS::EntityComponent { \
        ENGINE_COMPONENT(Full)                          \
    public:                                             \
        Cls() { SetCallbacks(0); }                      \
    };

// EntityCreator::CreateRedRobot adds DestroyComponent by its name string, so a changed name here
// has to change there too; the compiler does not check it.
QB_MARKER(ColliderBodyComponent, "Scripts.ColliderBodyComponent")
QB_MARKER(DestroyComponent, "Scripts.DestroyComponent")
QB_MARKER(TerrainComponent, "Scripts.TerrainComponent")
QB_MARKER(HudComponent, "Scripts.HudComponent")

class ColliderHeadComponent {};

class TransformComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.TransformComponent")
public:
    TransformComponent() { SetCallbacks(0); }
    // Starts as the transform of the entity's scene object and is replaced on OnBodyChanged, so it
    // may be null or belong to another object.
    engine::Ref<engine::Transform> Transform;
    engine::Vector3 Velocity;
    float MaxSpeed = 0.1f;
    // Null when the object had no navigation agent at initialization; an agent added later is not
    // picked up.
    engine::NavMeshAgent* MeshAgent() const;
    void Initialize(const GameMain::ECS::EntityPtr& entity) override;

private:
    engine::Ref<engine::NavMeshAgent> meshAgent_;
};

class BodyComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.BodyComponent")
public:
    BodyComponent() { SetCallbacks(0); }
    void Initialize(const GameMain::ECS::EntityPtr& entity) override;
};

class ColliderCapsuleComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.ColliderCapsuleComponent")
public:
    ColliderCapsuleComponent() { SetCallbacks(0); }
    // Initialize does not fill this reference.
    engine::Ref<engine::CapsuleCollider> CapsuleCollider;
    void Initialize(const GameMain::ECS::EntityPtr& entity) override;
};

class CameraComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.CameraComponent")
public:
    CameraComponent() { SetCallbacks(0); }
    engine::Ref<engine::Camera> FPSCamera;
};

// Logs the other object when a physical collision begins and when it ends.
class CollisionComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.CollisionComponent")
public:
    CollisionComponent() { SetCallbacks(0); }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};

class TriggerComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.TriggerComponent")
public:
    TriggerComponent() { SetCallbacks(0); }
};

#undef QB_MARKER

// #Cls turns the argument into text that joins the prefix, so HealthSystem gives
// "Scripts.HealthSystem". The returned view points at a literal and stays valid for the whole run.
#define QB_PLAIN_SYSTEM(Cls)                                                    \
    class Cls : public GameMain::ECS::EcsSystem {                               \
    public:                                                                     \
        std::string_view ClassName() const override { return "Scripts." #Cls; } \
    };

QB_PLAIN_SYSTEM(HealthSystem)
QB_PLAIN_SYSTEM(CollisionSystem)
QB_PLAIN_SYSTEM(DestroySystem)
QB_PLAIN_SYSTEM(CameraSystem)
QB_PLAIN_SYSTEM(SensorSystem)

#undef QB_PLAIN_SYSTEM

class MovementSystem : public GameMain::ECS::EcsSystem {
public:
    std::string_view ClassName() const override { return "Scripts.MovementSystem"; }
    void Initialize() override;
    // Set by Initialize; null before that, and still null after it when the system has no context.
    GameMain::ECS::GroupPtr group_;
};

// Subscribes an entity-added handler that does nothing (the systems whose groups the scripts watch).
void AddQuietHandler(const GameMain::ECS::GroupPtr& group);

}  // namespace Scripts
