/*
 * Connects the small components to their entity's events and gives the movement system its group.
 * Each Initialize runs the base class first and then adds its own handlers or data.
 * TransformComponent follows OnBodyChanged to a new transform, while the body and capsule
 * components answer their event with an empty value. MovementSystem gathers the entities that hold
 * a TransformComponent.
 */
#include "combat/body_components.h"

#include "combat/camp.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "combat/object_value.h"
#include "ecs/entity.h"
#include "ecs/method.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

void AddQuietHandler(const GroupPtr& group) {
    // GroupOf gives null when there is no context, and MovementSystem passes that result straight
    // in.
    if (!group) return;
    group->OnEntityAdded().Add(
        MakeCallback<void(IGroup&, const GroupChangedEvtArgs&)>([](IGroup&, const GroupChangedEvtArgs&) {}));
}

engine::NavMeshAgent* TransformComponent::MeshAgent() const {
    return meshAgent_.get();
}

void TransformComponent::Initialize(const EntityPtr& entity) {
    EntityComponent::Initialize(entity);
    // Without an entity the component falls back to its own object; with neither, Transform and
    // the agent stay unset.
    engine::GameObject* go = entity ? entity->SceneObject() : gameObject();
    if (go) {
        meshAgent_ = go->GetComponent<engine::NavMeshAgent>();
        Transform = go->transform();
    }
    AttachMethod(EEVT::OnBodyChanged, MakeHandler([this](const ValueList& a) {
                     // The first argument is the new transform, and a call with no arguments
                     // clears it. meshAgent_ is not looked up again, so it stays the agent found
                     // at initialization.
                     Transform = a.empty() ? nullptr : combat::ObjectOf<engine::Transform>(a[0]);
                     return Value();
                 }));
}

void BodyComponent::Initialize(const EntityPtr& entity) {
    EntityComponent::Initialize(entity);
    AttachMethod(EEVT::OnBodyChanged, MakeHandler([](const ValueList&) { return Value(); }));
}

void ColliderCapsuleComponent::Initialize(const EntityPtr& entity) {
    EntityComponent::Initialize(entity);
    DeclareMethod(EEVT::OnAttachCapsuleCollider, MakeHandler([](const ValueList&) { return Value(); }));
}

void CollisionComponent::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    combat::CombatLog().Log("OnCollisionEnter {0}", {Value(other ? other->name() : std::string())});
}

void CollisionComponent::OnCollisionExit(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    combat::CombatLog().Log("OnCollisionExit {0}", {Value(other ? other->name() : std::string())});
}

void MovementSystem::Initialize() {
    EcsSystem::Initialize();
    group_ = GroupOf(GetContext(), TransformComponent::kTypeName);
    AddQuietHandler(group_);
}

}  // namespace Scripts
