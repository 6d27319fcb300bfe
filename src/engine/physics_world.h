// PhysicsWorld: the world's simulation on Bullet. Colliders and bodies register here; each fixed step it
// places static and kinematic shapes from their transforms, steps, writes moving bodies back to their
// transforms and reports collisions and triggers to the objects' components. A query places the shapes
// too, unless no transform has changed and no shape came or went since the last placing: picks against
// a still scene cost what Bullet's own test costs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldService {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    void OnPhase(FramePhase phase) override;

    // Component side: (re)build what a collider or body needs; drop it.
    void Rebuild(Collider* c);
    void Rebuild(Rigidbody* rb);
    void Remove(Collider* c);
    void Remove(Rigidbody* rb);

    // Queries (after placing the shapes from their transforms).
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers);
    bool SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit,
                    const Collider* ignore = nullptr);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers);

    Vector3 gravity() const;
    void set_gravity(Vector3 g);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (collisionMatrix_[a] >> b) & 1; }

    // Body state for Rigidbody's accessors.
    Vector3 Velocity(const Rigidbody* rb) const;
    void SetVelocity(Rigidbody* rb, Vector3 v);
    Vector3 AngularVelocity(const Rigidbody* rb) const;
    void SetAngularVelocity(Rigidbody* rb, Vector3 v);
    void AddForce(Rigidbody* rb, Vector3 force, Vector3 atWorld, bool atPoint, int mode);
    void SetSleeping(Rigidbody* rb, bool sleeping);

private:
    struct Impl;
    // `always`: also when nothing seems to have changed (the simulation step, which moves layers too).
    void SyncFromTransforms(bool always = false);
    void SyncToTransforms();
    void Report();
    std::unique_ptr<Impl> impl_;
    unsigned collisionMatrix_[32];
    uint64_t syncedAtChange_ = 0;  // Transform::changeCount() when the shapes were last placed
    bool shapesChanged_ = true;    // a shape came or went since then
};

}  // namespace engine
