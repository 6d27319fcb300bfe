// Colliders, physics bodies and the character controller: the components the physics world simulates.
//
//   Collider (Box/Sphere/Capsule)   a shape on an object; static unless its object has a Rigidbody
//   Rigidbody                        makes the colliders of its object one moving body
//   CharacterController              a capsule moved by Move(), sliding along what it hits
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    Collider() { SetCallbacks(0); }
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool t);
    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    // The object's Rigidbody, if it has one.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds.
    Vector3 ClosestPoint(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shape size in the collider's own units; the physics world reads it.
    virtual Vector3 extents() const = 0;  // half sizes before scaling
    enum class Shape { Box, Sphere, Capsule };
    virtual Shape shape() const = 0;
    int capsuleDirection() const { return direction_; }  // 0 x, 1 y, 2 z

protected:
    void Changed();
    bool isTrigger_ = false;
    Vector3 center_;
    int direction_ = 1;
};

class BoxCollider final : public Collider {
    ENGINE_COMPONENT("Engine.BoxCollider")
public:
    Vector3 size() const { return size_; }
    void set_size(Vector3 s) {
        size_ = s;
        Changed();
    }
    Vector3 extents() const override { return size_ * 0.5f; }
    Shape shape() const override { return Shape::Box; }

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
    ENGINE_COMPONENT("Engine.SphereCollider")
public:
    float radius() const { return radius_; }
    void set_radius(float r) {
        radius_ = r;
        Changed();
    }
    Vector3 extents() const override { return {radius_, radius_, radius_}; }
    Shape shape() const override { return Shape::Sphere; }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT("Engine.CapsuleCollider")
public:
    float radius() const { return radius_; }
    void set_radius(float r) {
        radius_ = r;
        Changed();
    }
    float height() const { return height_; }
    void set_height(float h) {
        height_ = h;
        Changed();
    }
    int direction() const { return direction_; }
    void set_direction(int d) {
        direction_ = d < 0 || d > 2 ? 1 : d;
        Changed();
    }
    // x: radius, y: half the height, along the capsule's direction.
    Vector3 extents() const override { return {radius_, height_ * 0.5f, radius_}; }
    Shape shape() const override { return Shape::Capsule; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

class Rigidbody final : public Component {
    ENGINE_COMPONENT("Engine.Rigidbody")
public:
    Rigidbody() { SetCallbacks(0); }

    float mass() const { return mass_; }
    void set_mass(float m);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool g);
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    Vector3 angularVelocity() const;
    void set_angularVelocity(Vector3 v);
    enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void MovePosition(Vector3 p);
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Changed();
    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
};

class CharacterController final : public Collider {
    ENGINE_COMPONENT("Engine.CharacterController")
public:
    enum Flags { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees: steeper ground is a wall
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

    // Moves by `motion`, stopping at and sliding along colliders; returns which sides it touched.
    int Move(Vector3 motion);
    // Move(speed * dt) with gravity handled by the caller; returns isGrounded.
    bool SimpleMove(Vector3 speed);
    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

    Vector3 extents() const override { return {radius, height * 0.5f, radius}; }
    Shape shape() const override { return Shape::Capsule; }

private:
    bool grounded_ = false;
    Vector3 velocity_;
    int flags_ = None;
};

// Registers the physics components with the type registry.
void RegisterPhysicsTypes();

}  // namespace engine
