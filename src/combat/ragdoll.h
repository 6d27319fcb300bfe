// The switch between an animated body and a physics-driven ragdoll, shared by the robots and the
// corpse: alive, the capsule and the animator run and the part bodies follow the animation
// (kinematic, colliders off); dead, the capsule steps aside and the parts fall with an impulse away
// from the fatal shot.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace combat {

struct Ragdoll {
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> fulcrum;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    std::vector<engine::Ref<engine::Collider>> colliders;
    // The parts' local poses when collected: a revived body stands up in them again.
    struct Pose {
        engine::Ref<engine::Transform> part;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> rest;

    // The bodies and colliders under `role` (its children, not the role object itself).
    void Collect(engine::GameObject* role);
    // forceDirection: a zero vector becomes `forward`; the parts get −direction × impulse.
    void SetDead(bool dead, engine::Vector3& forceDirection, engine::Vector3 forward, float impulse);
};

}  // namespace combat
