/*
 * Gathers the bodies and colliders below a character and flips them between following the
 * animation and falling under physics. Collect has to run while the parts stand in the pose to
 * return to, because SetDead puts back the local poses recorded there.
 */
#include "combat/ragdoll.h"

#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace combat {

void Ragdoll::Collect(engine::GameObject* role) {
    bodies.clear();
    colliders.clear();
    rest.clear();
    if (!role) return;
    std::vector<engine::Transform*> stack(role->transform()->children().begin(),
                                          role->transform()->children().end());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        auto found = t->gameObject()->GetComponents<engine::Rigidbody>();
        for (auto* b : found) bodies.emplace_back(b);
        // One pose per part, however many bodies it has; parts without a body are not restored.
        if (!found.empty()) rest.push_back({t, t->localPosition(), t->localRotation()});
        // A character controller is left out because SetDead would otherwise enable it on death
        // along with the part colliders.
        for (auto* c : t->gameObject()->GetComponents<engine::Collider>())
            if (!dynamic_cast<engine::CharacterController*>(c)) colliders.emplace_back(c);
        for (engine::Transform* c : t->children()) stack.push_back(c);
    }
}

void Ragdoll::SetDead(bool dead, engine::Vector3& forceDirection, engine::Vector3 forward, float impulse) {
    const bool alive = !dead;
    if (capsule) {
        capsule->set_enabled(alive);
        capsule->set_isTrigger(alive);
    }
    for (auto& b : bodies)
        if (b) b->set_isKinematic(alive);
    for (auto& c : colliders)
        if (c) {
            c->set_enabled(dead);
            c->set_isTrigger(alive);
        }
    if (animator) animator->set_enabled(alive);
    if (alive) {
        // Restored after the bodies are kinematic again, so physics no longer moves the parts.
        for (auto& p : rest)
            if (p.part) {
                p.part->set_localPosition(p.position);
                p.part->set_localRotation(p.rotation);
            }
        if (fulcrum) fulcrum->transform()->set_localPosition({});
    }
    if (dead) {
        // Writes through the reference, so the caller sees the replacement too. With direction (0,
        // 0, 1) and impulse 50, each body gets (0, 0, -50).
        if (forceDirection.sqrMagnitude() < 1e-12f) forceDirection = forward;
        for (auto& b : bodies)
            if (b) b->AddForce(forceDirection * -impulse, engine::Rigidbody::ForceMode::Impulse);
    }
}

}  // namespace combat
