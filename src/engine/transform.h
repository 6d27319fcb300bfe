// Transform: a scene object's place in the tree and in space.
//
// Children keep their scene order (sibling index). Local values are stored; world values are computed
// through the parents on demand, so they are always current (the world matrix is kept until something
// on the way up changes). Find() takes a child name or a '/' path.
// Every change of a placement or a parent, anywhere, moves changeCount() on: a reader that derived
// something from world placements (the physics world's shapes) knows when to look again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    ENGINE_COMPONENT("Engine.Transform")

public:
    Transform() { SetCallbacks(0); }

    // Local placement, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    // Moves on with every placement or parent change of any transform (main thread only).
    static uint64_t changeCount() { return changeCount_; }

    // World placement.
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    // Product of the scales up the tree (exact for unrotated or uniformly scaled parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        set_position(p);
        set_rotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float deg);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) { LookAt(target->position(), worldUp); }

    // The tree.
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world placement (true) or the local values (false).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void set_parent(Transform* parent) { SetParent(parent, true); }
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when the index is outside the children.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a '/'-separated path of names below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // Path of names from the root, '/'-separated.
    std::string path() const;

private:
    friend class GameObject;
    friend class World;
    std::vector<Transform*>& SiblingList();
    // A placement or the parent changed: the caches of this transform and of those below it are stale.
    void Touch() { stamp_ = ++changeCount_; }
    // A cache made when changeCount_ read `at - 1` is current while nothing on the way up changed since.
    bool CacheCurrent(uint64_t at) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->stamp_ >= at) return false;
        return true;
    }
    // Moves walkedComponents_ of this transform and of every one above it.
    void CountWalked(int delta) {
        for (Transform* t = this; t; t = t->parent_) t->walkedComponents_ += delta;
    }

    // Components at or below this object that an activation walk has to reach (World::Walked): a walk
    // passes over a child whose count is zero, as nothing below it would wake or go to sleep.
    int walkedComponents_ = 0;

    static inline uint64_t changeCount_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    uint64_t stamp_ = 0;  // changeCount_ after this transform's last change

    // The world matrix and its inverse, computed as they always are and kept while current: a
    // placement read against a parent (re-parenting, world positions of children) builds neither
    // again. Made at changeCount_ + 1; 0 is never current.
    mutable uint64_t worldAt_ = 0, inverseAt_ = 0;
    mutable Matrix4x4 world_, inverse_;
};

}  // namespace engine
