/*
 * Connects the collider, body and character components to the PhysicsWorld service, which holds
 * the simulated state. Collider and body setters store a value and call Changed(), which has the
 * physics world rebuild an active component; disabling removes it. The static Physics queries ask
 * the current world, whereas components ask the world they belong to. CharacterController::Move()
 * does its own sweeps and writes the transform directly, and RegisterPhysicsTypes() exposes the
 * settings to the type registry.
 */
#include "engine/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace engine {
namespace {

PhysicsWorld* PhysicsOf(const Component* c) { return c->world() ? &c->world()->Service<PhysicsWorld>() : nullptr; }
PhysicsWorld& CurrentPhysics() { return World::Require().Service<PhysicsWorld>(); }

// One entry per bit of a 32-bit layer mask; an empty string is a layer without a name. Shared by
// all worlds in the process.
std::string gLayerNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

}  // namespace

// ---- hits and reports ------------------------------------------------------------------------------

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
// These accessors give null when collider is null, as in a hit that was never filled in.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* ControllerColliderHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* ControllerColliderHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// ---- layers and queries -----------------------------------------------------------------------------

int LayerMask::NameToLayer(std::string_view name) {
    // Skips unnamed layers, or an empty name would match layer 3. When two layers share a name,
    // the lowest wins.
    for (int i = 0; i < 32; ++i)
        if (!gLayerNames[i].empty() && gLayerNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? gLayerNames[layer] : std::string(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // Unknown names are left out without an error. "Default" and "UI" together give 1 | 32 = 33.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer >= 8 && layer < 32) gLayerNames[layer] = std::string(name);
    else Log::Error("LayerMask: layer " + std::to_string(layer) + " is built in or out of range and keeps its name");
}

bool Physics::queriesHitTriggers = true;

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return CurrentPhysics().Raycast(ray, maxDistance, layerMask, HitTriggers(q), &hit);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return CurrentPhysics().Raycast(ray, maxDistance, layerMask, queriesHitTriggers, nullptr);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return CurrentPhysics().RaycastAll(ray, maxDistance, layerMask, HitTriggers(q));
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return CurrentPhysics().SphereCast(ray, radius, maxDistance, layerMask, HitTriggers(q), &hit);
}
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    return CurrentPhysics().OverlapSphere(center, radius, layerMask, HitTriggers(q));
}
bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    return !OverlapSphere(center, radius, layerMask, q).empty();
}
Vector3 Physics::gravity() { return CurrentPhysics().gravity(); }
void Physics::set_gravity(Vector3 g) { CurrentPhysics().set_gravity(g); }
// The physics world takes the opposite sense: ignoring a pair means that it does not collide.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { CurrentPhysics().SetLayerCollision(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Out-of-range layers answer false, that is, not ignored, and the physics world is not asked
    // about them.
    return a >= 0 && a < 32 && b >= 0 && b < 32 && !CurrentPhysics().LayersCollide(a, b);
}

// ---- colliders --------------------------------------------------------------------------------------

void Collider::set_isTrigger(bool t) {
    isTrigger_ = t;
    Changed();
}
void Collider::set_center(Vector3 c) {
    center_ = c;
    Changed();
}
void Collider::Changed() {
    // An inactive collider needs no rebuild, since OnEnable() does one with the values stored by
    // then. Setters must therefore store before they call this.
    if (isActiveAndEnabled())
        if (PhysicsWorld* p = PhysicsOf(this)) p->Rebuild(this);
}
Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr; }
void Collider::OnEnable() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->Rebuild(this);
}
void Collider::OnDisable() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->Remove(this);
}
void Collider::OnDestroy() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->Remove(this);
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    // Against the scaled box or sphere around the centre; close enough for the game's proximity checks.
    Transform* t = transform();
    Vector3 local = t->InverseTransformPoint(position) - center_;
    Vector3 e = extents();
    if (shape() == Shape::Sphere) {
        if (local.magnitude() <= e.x) return position;
        return t->TransformPoint(center_ + local.normalized() * e.x);
    }
    // With half sizes of 1, (3, 0.5, 0) becomes (1, 0.5, 0); a point inside the box is left as it
    // is.
    Vector3 clamped{std::clamp(local.x, -e.x, e.x), std::clamp(local.y, -e.y, e.y), std::clamp(local.z, -e.z, e.z)};
    return t->TransformPoint(center_ + clamped);
}

// ---- bodies -----------------------------------------------------------------------------------------

void Rigidbody::set_mass(float m) {
    mass_ = m;
    Changed();
}
void Rigidbody::set_isKinematic(bool k) {
    isKinematic_ = k;
    Changed();
}
void Rigidbody::set_useGravity(bool g) {
    useGravity_ = g;
    Changed();
}
void Rigidbody::Changed() {
    if (isActiveAndEnabled())
        if (PhysicsWorld* p = PhysicsOf(this)) p->Rebuild(this);
}
// Velocities live in the physics world, not in this component: without a world they read as zero
// and writes are dropped.
Vector3 Rigidbody::velocity() const {
    PhysicsWorld* p = PhysicsOf(this);
    return p ? p->Velocity(this) : Vector3();
}
void Rigidbody::set_velocity(Vector3 v) {
    if (PhysicsWorld* p = PhysicsOf(this)) p->SetVelocity(this, v);
}
Vector3 Rigidbody::angularVelocity() const {
    PhysicsWorld* p = PhysicsOf(this);
    return p ? p->AngularVelocity(this) : Vector3();
}
void Rigidbody::set_angularVelocity(Vector3 v) {
    if (PhysicsWorld* p = PhysicsOf(this)) p->SetAngularVelocity(this, v);
}
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The mode travels as its number, so the order of ForceMode is part of the contract with
    // PhysicsWorld. The false says that no position is given.
    if (PhysicsWorld* p = PhysicsOf(this)) p->AddForce(this, force, {}, false, static_cast<int>(mode));
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (PhysicsWorld* p = PhysicsOf(this)) p->AddForce(this, force, position, true, static_cast<int>(mode));
}
void Rigidbody::MovePosition(Vector3 position) {
    transform()->set_position(position);
    Changed();
}
void Rigidbody::Sleep() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->SetSleeping(this, true);
}
void Rigidbody::WakeUp() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->SetSleeping(this, false);
}
void Rigidbody::OnEnable() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->Rebuild(this);
}
void Rigidbody::OnDisable() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->Remove(this);
}
void Rigidbody::OnDestroy() {
    if (PhysicsWorld* p = PhysicsOf(this)) p->Remove(this);
}

// ---- the character controller -----------------------------------------------------------------------

int CharacterController::Move(Vector3 motion) {
    PhysicsWorld* p = PhysicsOf(this);
    // Leaves flags_, grounded_ and velocity_ from the last real move untouched.
    if (!p || !isActiveAndEnabled()) return None;
    Transform* t = transform();
    Vector3 start = t->position();
    Vector3 pos = start;
    Vector3 remaining = motion;
    // A surface is ground when its normal's y exceeds this. At 45 degrees it is 0.707: a 30-degree
    // slope has 0.866 and counts, a 60-degree one has 0.5 and is a wall.
    float groundCos = std::cos(slopeLimit * mathf::kDeg2Rad);
    int flags = None;
    int mask = 0;
    for (int l = 0; l < 32; ++l)
        if (p->LayersCollide(gameObject()->layer(), l)) mask |= 1 << l;
    // The capsule is swept as a sphere along each of its ends' path, the lower end first: enough to find
    // ground, walls and ceilings for an upright controller.
    float half = std::max(0.0f, height * 0.5f - radius);
    // A pass goes up to one obstacle and turns the rest of the motion along it. Four passes bound
    // the work in corners; motion left after them is dropped.
    for (int iteration = 0; iteration < 4; ++iteration) {
        float length = remaining.magnitude();
        if (length < 1e-6f) break;
        Vector3 dir = remaining / length;
        RaycastHit best;
        bool hit = false;
        for (float offset : {-half, half}) {
            Vector3 from = pos + center_ + Vector3(0, offset, 0);
            RaycastHit h;
            // Reaches skinWidth past the motion so that the gap is also kept from surfaces just
            // beyond it. Triggers are left out, and on a tie the lower end's hit stays.
            if (p->SphereCast(Ray(from, dir), radius, length + skinWidth, mask, false, &h, this) &&
                (!hit || h.distance < best.distance)) {
                best = h;
                hit = true;
            }
        }
        if (!hit) {
            pos += remaining;
            break;
        }
        // Stops skinWidth short: with 0.08, a hit at 0.5 allows 0.42. Already inside the gap, it
        // moves 0 rather than backwards.
        float travel = std::max(0.0f, best.distance - skinWidth);
        pos += dir * std::min(travel, length);
        Vector3 n = best.normal;
        // Flags add up over the passes, so a floor and a wall give Below | Sides = 5. The ceiling
        // limit is fixed and does not follow slopeLimit.
        if (n.y > groundCos) flags |= Below;
        else if (n.y < -0.7f) flags |= Above;
        else flags |= Sides;
        ControllerColliderHit report{this, best.collider, best.point, n, dir, length};
        // The transform is written only after the loop, so handlers still see the starting
        // position, and a position they set is overwritten. The count is read again on each turn,
        // in case a handler changes the components.
        for (size_t i = 0; i < gameObject()->componentCount(); ++i) {
            Component* c = gameObject()->componentAt(i);
            try {
                c->OnControllerColliderHit(report);
            } catch (const std::exception& e) {
                Log::Exception(std::string(c->TypeName()) + ".OnControllerColliderHit: " + e.what());
            }
        }
        Vector3 left = remaining - dir * std::min(travel, length);
        // Removes the part that points into the surface: (1, -1, 0) left against a floor normal
        // (0, 1, 0) becomes (1, 0, 0).
        remaining = left - n * Vector3::Dot(left, n);  // slide along what was hit
    }
    t->set_position(pos);
    float dt = Time::deltaTime();
    // Measured from the distance actually covered, so a blocked move reads slower than asked. A
    // frame time of 0 gives zero velocity instead of a division by zero.
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3();
    flags_ = flags;
    grounded_ = (flags & Below) != 0;
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    Move(speed * Time::deltaTime());
    return grounded_;
}

void RegisterPhysicsTypes() {
    // Property goes through the setters, so a value set by name triggers the same rebuild as one
    // set in code; Field points straight at the member and runs no setter.
    RegisterComponent<BoxCollider>()
        .Property("size", &BoxCollider::size, &BoxCollider::set_size)
        .Property("center", &BoxCollider::center, &BoxCollider::set_center)
        .Property("isTrigger", &BoxCollider::isTrigger, &BoxCollider::set_isTrigger);
    RegisterComponent<SphereCollider>()
        .Property("radius", &SphereCollider::radius, &SphereCollider::set_radius)
        .Property("center", &SphereCollider::center, &SphereCollider::set_center)
        .Property("isTrigger", &SphereCollider::isTrigger, &SphereCollider::set_isTrigger);
    // set_direction() turns a value outside 0..2 into 1, the y axis.
    RegisterComponent<CapsuleCollider>()
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::set_height)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::set_direction)
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::set_center)
        .Property("isTrigger", &CapsuleCollider::isTrigger, &CapsuleCollider::set_isTrigger);
    RegisterComponent<Rigidbody>()
        .Property("mass", &Rigidbody::mass, &Rigidbody::set_mass)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::set_isKinematic)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::set_useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
    RegisterComponent<CharacterController>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Property("center", &CharacterController::center, &CharacterController::set_center);
}

}  // namespace engine
