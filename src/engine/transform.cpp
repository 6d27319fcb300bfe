/*
 * Keeps each transform's local placement and works out world values by walking the parent links
 * upward. World setters convert back into the parent's space, store local values and call Touch,
 * whose stamp tells the cached matrices of this transform and its descendants that they are stale.
 * Tree edits go through SiblingList, so roots and children share one path.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

// Ancestors multiply on the left, nearest first, and scale plays no part.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::set_rotation(Quaternion q) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!CacheCurrent(worldAt_)) {
        Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        for (const Transform* t = parent_; t; t = t->parent_)
            m = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
        world_ = m;
        // With changeCount_ at 7 this stores 8. The next Touch anywhere stamps its transform 8,
        // which makes this cache stale only if that transform is this one or an ancestor.
        worldAt_ = changeCount_ + 1;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    if (!CacheCurrent(inverseAt_)) {
        inverse_ = localToWorldMatrix().inverse();
        inverseAt_ = changeCount_ + 1;
    }
    return inverse_;
}

// A Self delta is turned by the world rotation but not scaled, so its length stays in world units.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    set_position(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left of the world rotation.
        localRotation_ = (localRotation_ * r).normalized();
        Touch();
    } else {
        set_rotation(r * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
    Quaternion r = Quaternion::AngleAxis(deg, axis);
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : gameObject()->world()->roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + name() + "' cannot become a child of its own descendant '" + parent->name() + "'");
        return;
    }
    if (parent && parent->gameObject()->world() != gameObject()->world()) {
        Log::Error("SetParent: '" + name() + "' and '" + parent->name() + "' belong to different worlds");
        return;
    }
    // Activity and world placement depend on the parent chain, so both are read before the
    // relinking below.
    bool wasActive = gameObject()->activeInHierarchy();
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    gameObject()->world()->BeforeChildrenChange();
    auto& oldList = SiblingList();
    oldList.erase(std::find(oldList.begin(), oldList.end(), this));
    // The old ancestors give up this subtree's count before parent_ changes, and the new ones gain
    // it after; this transform's own count stays the same.
    if (parent_) parent_->CountWalked(-walkedComponents_);
    parent_ = parent;
    if (parent_) parent_->CountWalked(walkedComponents_);
    SiblingList().push_back(this);
    Touch();

    if (worldPositionStays) {
        // The scale first: set_position and set_rotation then mark every placement cache below stale.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 2 under a parent scale of 4 gives 0.5; a zero parent scale keeps the
        // world value instead of dividing.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        set_position(worldPos);
        set_rotation(worldRot);
    }

    bool nowActive = gameObject()->activeInHierarchy();
    World* w = gameObject()->world();
    if (wasActive && !nowActive) w->OnHierarchyDeactivated(gameObject());
    if (!wasActive && nowActive) w->OnHierarchyActivated(gameObject());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Each step takes the first child in sibling order with that name and never backtracks to a later
// namesake.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_)
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    gameObject()->world()->BeforeChildrenChange();
    auto& list = SiblingList();
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal: with three siblings, index 3 becomes 2, the end of the shortened
    // list.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

// SetParent removes the front child from children_, so the loop ends, and the children join the
// world's roots in their existing order.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.front()->SetParent(nullptr, true);
}

// Starts with the root's own name, whereas Find starts at a child's name.
std::string Transform::path() const {
    std::string p = name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->name() + "/" + p;
    return p;
}

}  // namespace engine
