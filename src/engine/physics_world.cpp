/*
 * Mirrors the scene's colliders and rigid bodies in a Bullet world, steps it, and answers ray,
 * sweep and overlap queries against it. Every Bullet object placed in the world points back to a
 * Body, and that link turns a hit or a contact into a Collider again. Rebuild makes or replaces a
 * Body, while Remove and Drop take it out. In a fixed step the transforms go in, Bullet moves the
 * dynamic bodies, their poses go back out, and only then are contacts compared with the last
 * step's and reported. Queries run the same inward sync first, so they need no step in between.
 */
#include "engine/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "engine/transform.h"

namespace engine {
namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Upper limit for the length of a ray or sweep. An infinite length would put infinite or NaN
// coordinates into the end point, so with the default distance a cast reaches 100000 units and
// finds nothing beyond that.
constexpr float kFar = 1e5f;

}  // namespace

// One collision object in Bullet: a static collider, a character controller, or a rigid body made of the
// colliders of its object.
struct Body {
    // Bodies are told apart by id in the contact sets. A rebuilt Body takes a new id, so a pair
    // that was touching before a rebuild counts as a new pair after it.
    uint64_t id = 0;
    Ref<GameObject> go;
    Ref<Rigidbody> rigidbody;              // null for static shapes
    std::vector<Ref<Collider>> colliders;  // the compound's children, in order
    // Bullet's shapes and objects hold raw pointers to what they are built from. Members are
    // destroyed in reverse order, so the object goes first, then its motion state, the compound
    // and lastly the child shapes. Keep this order when adding members.
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> shape;  // null for a lone static shape at its object's origin
    btCollisionShape* collisionShape = nullptr;  // the compound, or that lone shape
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCollisionObject> object;
    // The scale last given to the shape, not necessarily the object's current one. A new static
    // shape starts unscaled, which matches the 1, 1, 1 here, and the next sync sees the difference
    // and applies the real scale.
    Vector3 scale{1, 1, 1};
    // The layer the broadphase filter was last set from. The sync compares it with the object's
    // live layer to notice a change.
    int layer = 0;
    // True when Bullet decides the pose. Static shapes, controllers and kinematic bodies give
    // false and follow their transforms.
    bool dynamic() const { return rigidbody && !rigidbody->isKinematic(); }
    // Maps a child index reported by Bullet to its collider, which works because colliders and
    // childShapes are filled in the same order. With two colliders, 1 gives the second, while -1
    // or 5 falls back to the first; a Body without colliders gives null.
    Collider* ColliderAt(int child) const {
        if (child >= 0 && child < static_cast<int>(colliders.size())) return colliders[child].get();
        return colliders.empty() ? nullptr : colliders[0].get();
    }
};

// Declaration order matters here: the world uses the configuration, dispatcher, broadphase and
// solver, so it is built after them and destroyed before them.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    uint64_t nextId = 1;
    // Owns every Body; the two lookup maps and Bullet's user pointers only refer to them. Ids grow
    // with each Body, so iteration runs in order of creation.
    std::map<uint64_t, std::unique_ptr<Body>> bodies;
    std::unordered_map<const Collider*, Body*> byCollider;  // static colliders and controllers
    std::unordered_map<const Rigidbody*, Body*> byRigidbody;
    std::set<std::pair<uint64_t, uint64_t>> touching, triggering;

    Impl() { world.setGravity(btVector3(0, -9.81f, 0)); }
    // The bodies map is declared after the world and so is destroyed first. The objects have to
    // leave the world here, while both still exist.
    ~Impl() {
        for (auto& [id, b] : bodies) world.removeCollisionObject(b->object.get());
    }

    // Takes a Body out of Bullet and out of both maps, then destroys it. The pointer passed in is
    // dangling afterwards, as is any reference into the Body's members.
    void Drop(Body* b) {
        if (!b) return;
        world.removeCollisionObject(b->object.get());
        for (auto& c : b->colliders)
            if (c) byCollider.erase(c.get());
        if (b->rigidbody) byRigidbody.erase(b->rigidbody.get());
        // A reference that has become null can no longer supply its key, so whatever still maps to
        // this Body is found by value. A leftover entry would hand out a destroyed Body.
        for (auto it = byCollider.begin(); it != byCollider.end();)
            it = it->second == b ? byCollider.erase(it) : std::next(it);
        for (auto it = byRigidbody.begin(); it != byRigidbody.end();)
            it = it->second == b ? byRigidbody.erase(it) : std::next(it);
        // Must stay last, since erasing the owner destroys b.
        bodies.erase(b->id);
    }
};

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
    Vector3 e = c.extents();
    switch (c.shape()) {
        // Bullet's box takes half sizes, so the extents go in as they are.
        case Collider::Shape::Box: return std::make_unique<btBoxShape>(ToBt(e));
        case Collider::Shape::Sphere: return std::make_unique<btSphereShape>(e.x);
        case Collider::Shape::Capsule: {
            // Bullet's capsule height covers only the straight part, without the two round ends.
            // With radius 0.5 and half height 1 it is 2 - 1 = 1, for 2 units overall. With half
            // height 0.3 the result would be -0.4, so it is held at 0 and the capsule becomes a
            // sphere.
            float cylinder = std::max(0.0f, e.y * 2 - 2 * e.x);
            switch (c.capsuleDirection()) {
                case 0: return std::make_unique<btCapsuleShapeX>(e.x, cylinder);
                case 2: return std::make_unique<btCapsuleShapeZ>(e.x, cylinder);
                default: return std::make_unique<btCapsuleShape>(e.x, cylinder);
            }
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

bool Usable(const Collider* c) { return c && c->isActiveAndEnabled() && !c->gameObject()->destroyPending(); }

// Position and rotation only. Scale goes to the shape through setLocalScaling instead, because a
// Bullet transform is meant to be rigid.
btTransform WorldOf(const GameObject* go) {
    Transform* t = go->transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// Gives null for an object that has no Body, such as the probe used by OverlapSphere.
Body* BodyOf(const btCollisionObject* o) { return static_cast<Body*>(o->getUserPointer()); }

// The filter shared by all queries. It replaces Bullet's own group and mask test, so the layer
// collision matrix has no effect on queries. With mask ~(1 << 2), an object on layer 2 shifts a 0
// into the lowest bit and is rejected, while one on layer 0 gets a 1 and passes.
bool LayerPasses(const btCollisionObject* o, int layerMask, bool hitTriggers) {
    Body* b = BodyOf(o);
    if (!b || !b->go) return false;
    if (!((layerMask >> b->go->layer()) & 1)) return false;
    if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) {
    // One row per layer and one bit per other layer; all bits set means every pair of layers
    // collides until SetLayerCollision clears one.
    for (unsigned& row : collisionMatrix_) row = 0xFFFFFFFFu;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Remove(Collider* c) {
    shapesChanged_ = true;
    auto it = impl_->byCollider.find(c);
    if (it != impl_->byCollider.end()) impl_->Drop(it->second);
    // A collider that was part of a body leaves it: the body is rebuilt without it.
    if (Rigidbody* rb = c->gameObject() ? c->gameObject()->GetComponent<Rigidbody>() : nullptr) {
        auto rbIt = impl_->byRigidbody.find(rb);
        if (rbIt != impl_->byRigidbody.end()) {
            Body* b = rbIt->second;
            for (auto& ref : b->colliders)
                if (ref.get() == c) {
                    Rebuild(rb);
                    // Rebuild has just destroyed b and the vector being walked, so the loop must
                    // end here.
                    break;
                }
        }
    }
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    shapesChanged_ = true;
    auto it = impl_->byRigidbody.find(rb);
    if (it == impl_->byRigidbody.end()) return;
    // A copy, because Drop destroys the Body that holds the original list.
    std::vector<Ref<Collider>> colliders = it->second->colliders;
    impl_->Drop(it->second);
    for (auto& c : colliders)
        if (Usable(c.get())) Rebuild(c.get());  // back to static shapes
}

void PhysicsWorld::Rebuild(Collider* c) {
    if (!c || !c->gameObject()) return;
    shapesChanged_ = true;
    Rigidbody* rb = c->gameObject()->GetComponent<Rigidbody>();
    bool isController = dynamic_cast<CharacterController*>(c) != nullptr;
    // An active rigid body takes in all of its object's colliders, so a change to one of them
    // rebuilds the whole compound. A character controller stays out and keeps a Body of its own
    // even beside a rigid body.
    if (rb && rb->isActiveAndEnabled() && !isController) {
        Rebuild(rb);
        return;
    }
    auto it = impl_->byCollider.find(c);
    if (it != impl_->byCollider.end()) impl_->Drop(it->second);
    // The old Body is already gone by now, so calling this for a disabled or dying collider simply
    // removes it.
    if (!Usable(c)) return;

    auto body = std::make_unique<Body>();
    body->id = impl_->nextId++;
    body->go = c->gameObject();
    body->colliders.push_back(c);
    auto child = MakeShape(*c);
    if (c->center() == Vector3()) {
        // A ray or a contact then meets the shape itself, without a compound's search around it.
        body->collisionShape = child.get();
    } else {
        body->shape = std::make_unique<btCompoundShape>();
        // A Bullet shape is centred on its object's origin, so an offset centre needs a compound
        // to hold the shift. The compound's scaling later applies to this offset as well as to the
        // shape.
        body->shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->center())), child.get());
        body->collisionShape = body->shape.get();
    }
    body->childShapes.push_back(std::move(child));
    body->object = std::make_unique<btCollisionObject>();
    body->object->setCollisionShape(body->collisionShape);
    body->object->setWorldTransform(WorldOf(c->gameObject()));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (isController) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet still finds contacts for such an object but does not push anything apart. Report and
    // the query filters read the same flag to recognise a trigger.
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->object->setCollisionFlags(flags);
    // The Body's address stays the same when ownership moves into the map below, so this pointer
    // and raw remain good.
    body->object->setUserPointer(body.get());
    body->layer = c->gameObject()->layer();
    Body* raw = body.get();
    impl_->bodies[raw->id] = std::move(body);
    impl_->byCollider[c] = raw;
    int layer = raw->layer;
    // The group is the object's own layer bit and the mask is that layer's matrix row, so layer 8
    // gives group 256. Bullet pairs two objects only if each one's mask accepts the other's group.
    impl_->world.addCollisionObject(raw->object.get(), 1 << layer, static_cast<int>(collisionMatrix_[layer]));
}

void PhysicsWorld::Rebuild(Rigidbody* rb) {
    if (!rb || !rb->gameObject()) return;
    shapesChanged_ = true;
    GameObject* go = rb->gameObject();
    // The object's colliders leave their static bodies and join this one.
    for (Collider* c : go->GetComponents<Collider>()) {
        auto it = impl_->byCollider.find(c);
        if (it != impl_->byCollider.end() && !dynamic_cast<CharacterController*>(c)) impl_->Drop(it->second);
    }
    auto it = impl_->byRigidbody.find(rb);
    btVector3 keepVelocity(0, 0, 0), keepAngular(0, 0, 0);
    if (it != impl_->byRigidbody.end()) {
        if (auto* old = btRigidBody::upcast(it->second->object.get())) {
            // Velocities live only in the Bullet body, so they are read before it is dropped and
            // given to its replacement. Otherwise a rebuild in mid-flight would stop the object.
            keepVelocity = old->getLinearVelocity();
            keepAngular = old->getAngularVelocity();
        }
        impl_->Drop(it->second);
    }
    if (!rb->isActiveAndEnabled() || go->destroyPending()) return;

    auto body = std::make_unique<Body>();
    body->id = impl_->nextId++;
    body->go = go;
    body->rigidbody = rb;
    body->shape = std::make_unique<btCompoundShape>();
    body->collisionShape = body->shape.get();
    bool allTriggers = true;
    for (Collider* c : go->GetComponents<Collider>()) {
        if (!Usable(c) || dynamic_cast<CharacterController*>(c)) continue;
        auto child = MakeShape(*c);
        body->shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->center())), child.get());
        body->childShapes.push_back(std::move(child));
        body->colliders.push_back(c);
        // The no-response flag belongs to the whole Bullet object, not to a child shape. One solid
        // collider therefore makes the body solid: a trigger box beside a solid sphere gives
        // false.
        allTriggers = allTriggers && c->isTrigger();
    }
    if (body->colliders.empty()) return;  // a body without shapes takes no part
    Vector3 s = go->transform()->lossyScale();
    body->scale = s;
    // Comes after the children are added, since scaling reaches only those already in the
    // compound, and before the inertia is calculated, which depends on the scaled size.
    body->shape->setLocalScaling(ToBt(s));
    // Mass 0 means immovable to Bullet. That suits a kinematic body, but a dynamic one is held at
    // 0.0001 or more so that a mass of 0 does not freeze it.
    float mass = rb->isKinematic() ? 0.0f : std::max(rb->mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) body->shape->calculateLocalInertia(mass, inertia);
    body->motion = std::make_unique<btDefaultMotionState>(WorldOf(go));
    btRigidBody::btRigidBodyConstructionInfo info(mass, body->motion.get(), body->shape.get(), inertia);
    auto rigid = std::make_unique<btRigidBody>(info);
    int flags = rigid->getCollisionFlags();
    if (rb->isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // A kinematic body is moved from outside, which Bullet would not take as a reason to wake
        // it, so it is never allowed to fall asleep.
        rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    if (allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid->setCollisionFlags(flags);
    rigid->setDamping(std::clamp(rb->drag, 0.0f, 1.0f), std::clamp(rb->angularDrag, 0.0f, 1.0f));
    if (rb->freezeRotation) rigid->setAngularFactor(0);
    rigid->setLinearVelocity(keepVelocity);
    rigid->setAngularVelocity(keepAngular);
    body->layer = go->layer();
    btRigidBody* rigidRaw = rigid.get();
    body->object = std::move(rigid);
    body->object->setUserPointer(body.get());
    Body* raw = body.get();
    impl_->bodies[raw->id] = std::move(body);
    impl_->byRigidbody[rb] = raw;
    int layer = raw->layer;
    impl_->world.addRigidBody(rigidRaw, 1 << layer, static_cast<int>(collisionMatrix_[layer]));
    // addRigidBody gives the body the world's gravity, so it is zeroed after that call. The flag
    // keeps a later change of the world's gravity from bringing it back.
    if (!rb->useGravity()) {
        rigidRaw->setFlags(rigidRaw->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigidRaw->setGravity(btVector3(0, 0, 0));
    }
}

// Brings Bullet up to date with the scene. Without always it returns at once if no transform or
// shape has changed since the last pass, so a run of ray casts costs one pass. The fixed step
// passes true because a layer change alone would not show in that test, yet it affects which
// bodies collide.
void PhysicsWorld::SyncFromTransforms(bool always) {
    // Queries read layers live (LayerPasses), so only placements and shapes matter to them.
    if (!always && !shapesChanged_ && syncedAtChange_ == Transform::changeCount()) return;
    // Drop erases from the map being walked, so Bodies whose object no longer exists are collected
    // first and dropped after the loop.
    std::vector<Body*> gone;
    for (auto& [id, b] : impl_->bodies) {
        if (!b->go) {
            gone.push_back(b.get());
            continue;
        }
        Vector3 s = b->go->transform()->lossyScale();
        if (!(s == b->scale)) {
            b->scale = s;
            b->collisionShape->setLocalScaling(ToBt(s));
        }
        if (b->go->layer() != b->layer) {
            // A layer change needs a new broadphase entry with the new filter.
            b->layer = b->go->layer();
            btBroadphaseProxy* proxy = b->object->getBroadphaseHandle();
            if (proxy) {
                proxy->m_collisionFilterGroup = 1 << b->layer;
                proxy->m_collisionFilterMask = static_cast<int>(collisionMatrix_[b->layer]);
            }
        }
        // Scale and layer are taken over for dynamic bodies too, but not the pose, which would
        // overwrite what Bullet has computed.
        if (b->dynamic()) continue;
        btTransform t = WorldOf(b->go.get());
        b->object->setWorldTransform(t);
        // Bullet reads a kinematic body's pose from its motion state during the step; a stale one
        // would put the body back where it was.
        if (b->motion) b->motion->setWorldTransform(t);
        // Queries search the broadphase by bounding box. Without this a moved collider would still
        // be looked for at its old place.
        impl_->world.updateSingleAabb(b->object.get());
    }
    for (Body* b : gone) impl_->Drop(b);
    shapesChanged_ = false;
    syncedAtChange_ = Transform::changeCount();
}

void PhysicsWorld::SyncToTransforms() {
    for (auto& [id, b] : impl_->bodies) {
        if (!b->dynamic() || !b->go) continue;
        btTransform t;
        // A dynamic Body comes only from the rigid body Rebuild, which also creates the motion
        // state, so motion is not null here.
        b->motion->getWorldTransform(t);
        Transform* tr = b->go->transform();
        tr->set_position(FromBt(t.getOrigin()));
        tr->set_rotation(FromBt(t.getRotation()));
    }
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::FixedStep) return;
    TraceSpan span("Physics");
    SyncFromTransforms(true);
    // With 0 substeps Bullet advances exactly once by the given time instead of splitting or
    // saving it up, so one fixed step of the frame loop is one physics step.
    impl_->world.stepSimulation(static_cast<btScalar>(World::Require().clock().fixedDeltaTime), 0);
    SyncToTransforms();
    Report();
}

// Turns Bullet's contact manifolds into enter, stay and exit calls by comparing this step's pairs
// with the last step's. For a pair (3, 7) that touches in steps 1 and 2 but not in 3, both objects
// get Enter, then Stay, then Exit.
void PhysicsWorld::Report() {
    std::set<std::pair<uint64_t, uint64_t>> touching, triggering;
    struct Contact {
        Body* a;
        Body* b;
        btPersistentManifold* m;
    };
    std::vector<Contact> found;
    int n = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        bool any = false;
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() <= 0.01f) any = true;
        if (!any) continue;
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b) continue;
        // One trigger in the pair is enough to make it a trigger pair, which gets no collision
        // calls.
        bool trigger = (m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
                       btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Putting the smaller id first gives a pair the same key whichever order Bullet lists its
        // bodies in.
        auto key = std::minmax(a->id, b->id);
        (trigger ? triggering : touching).insert(key);
        if (!trigger) found.push_back({a, b, m});
    }
    // Gives null once a Body has left the world. A pair from the last step with such a Body is
    // skipped, so no exit is sent for it.
    auto bodyById = [this](uint64_t id) -> Body* {
        auto it = impl_->bodies.find(id);
        return it == impl_->bodies.end() ? nullptr : it->second.get();
    };
    // Calls fn on the components of the Body's object. The count is read again on each turn
    // because a callback may change the component list, and a standard exception from one
    // component is logged so that the rest still get the report.
    auto send = [](Body* to, const std::function<void(Component*)>& fn) {
        if (!to || !to->go) return;
        GameObject* go = to->go.get();
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->componentAt(i);
            try {
                fn(c);
            } catch (const std::exception& e) {
                Log::Exception(std::string(c->TypeName()) + " collision report: " + e.what());
            }
        }
    };
    // Builds the report as self sees it. The velocities are those left after the step, and an
    // object without a rigid body counts as still: if self falls at (0, -3, 0) onto a static
    // floor, relativeVelocity is (0, 3, 0). Exits pass a null manifold and so carry no contacts.
    auto collisionFor = [](Body* self, Body* other, btPersistentManifold* m) {
        Collision c;
        c.collider = other->ColliderAt(0);
        c.rigidbody = other->rigidbody.get();
        Vector3 va, vb;
        if (auto* r = btRigidBody::upcast(other->object.get())) vb = FromBt(r->getLinearVelocity());
        if (auto* r = btRigidBody::upcast(self->object.get())) va = FromBt(r->getLinearVelocity());
        c.relativeVelocity = vb - va;
        if (m) {
            bool selfIs0 = BodyOf(m->getBody0()) == self;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                // Bullet's normal points from body 1 to body 0.
                Vector3 normal = FromBt(p.m_normalWorldOnB);
                c.contacts.push_back({FromBt(selfIs0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB()),
                                      selfIs0 ? normal : -normal, p.getDistance()});
            }
        }
        return c;
    };
    auto manifoldOf = [&found](uint64_t a, uint64_t b) -> btPersistentManifold* {
        for (const Contact& c : found)
            if (std::minmax(c.a->id, c.b->id) == std::minmax(a, b)) return c.m;
        return nullptr;
    };
    for (const auto& key : touching) {
        Body* a = bodyById(key.first);
        Body* b = bodyById(key.second);
        if (!a || !b) continue;
        bool entered = !impl_->touching.count(key);
        btPersistentManifold* m = manifoldOf(key.first, key.second);
        Collision ca = collisionFor(a, b, m), cb = collisionFor(b, a, m);
        send(a, [&](Component* c) { entered ? c->OnCollisionEnter(ca) : c->OnCollisionStay(ca); });
        send(b, [&](Component* c) { entered ? c->OnCollisionEnter(cb) : c->OnCollisionStay(cb); });
    }
    for (const auto& key : impl_->touching) {
        if (touching.count(key)) continue;
        Body* a = bodyById(key.first);
        Body* b = bodyById(key.second);
        if (!a || !b) continue;
        Collision ca = collisionFor(a, b, nullptr), cb = collisionFor(b, a, nullptr);
        send(a, [&](Component* c) { c->OnCollisionExit(ca); });
        send(b, [&](Component* c) { c->OnCollisionExit(cb); });
    }
    for (const auto& key : triggering) {
        Body* a = bodyById(key.first);
        Body* b = bodyById(key.second);
        if (!a || !b) continue;
        bool entered = !impl_->triggering.count(key);
        // Each side is handed the other's collider, so ca, which a receives, comes from b.
        Collider* ca = b->ColliderAt(0);
        Collider* cb = a->ColliderAt(0);
        send(a, [&](Component* c) { entered ? c->OnTriggerEnter(ca) : c->OnTriggerStay(ca); });
        send(b, [&](Component* c) { entered ? c->OnTriggerEnter(cb) : c->OnTriggerStay(cb); });
    }
    for (const auto& key : impl_->triggering) {
        if (triggering.count(key)) continue;
        Body* a = bodyById(key.first);
        Body* b = bodyById(key.second);
        if (!a || !b) continue;
        Collider* ca = b->ColliderAt(0);
        Collider* cb = a->ColliderAt(0);
        send(a, [&](Component* c) { c->OnTriggerExit(ca); });
        send(b, [&](Component* c) { c->OnTriggerExit(cb); });
    }
    // Replaced only at the end, since the enter and exit tests above need the last step's sets.
    impl_->touching = std::move(touching);
    impl_->triggering = std::move(triggering);
}

namespace {

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return LayerPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet puts the child's index in m_triangleIndex; a lone shape has no
        // shape info and counts as child 0. Bullet reports only hits at least as near as the best
        // so far, so the last value stored belongs to the closest hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int layerMask;
    bool hitTriggers;
    int child = 0;
};

struct AllRayFilter : btCollisionWorld::AllHitsRayResultCallback {
    AllRayFilter(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : AllHitsRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return LayerPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // One entry per hit, pushed together with the base class's own arrays, so index i means
        // the same hit in all of them.
        children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int layerMask;
    bool hitTriggers;
    std::vector<int> children;
};

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, int mask, bool triggers, const Collider* skip)
        : ClosestConvexResultCallback(from, to), layerMask(mask), hitTriggers(triggers), ignore(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!LayerPasses(o, layerMask, hitTriggers)) return false;
        // A Body that contains the ignored collider is skipped whole, including its other
        // colliders.
        Body* b = BodyOf(o);
        for (auto& c : b->colliders)
            if (c.get() == ignore) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    int layerMask;
    bool hitTriggers;
    const Collider* ignore;
    int child = 0;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(int mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return LayerPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Contact tests can also deliver points across a small gap. A positive distance is such a
        // gap, so only touching or overlapping points are kept.
        if (cp.getDistance() > 0) return 0;
        // Either side may be the probe, depending on how the pair's algorithm ordered them.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = probeFirst ? index1 : index0;
        Body* b = BodyOf(other->getCollisionObject());
        if (!b) return 0;
        // A compound's child shape reports the child index; climb to the compound's wrapper if needed.
        Collider* c = b->ColliderAt(other->m_index >= 0 ? other->m_index : index);
        // Several contact points may belong to one collider, hence the search before adding.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    int layerMask;
    bool hitTriggers;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*> found;
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit) {
    SyncFromTransforms();
    float d = std::min(maxDistance, kFar);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(d));
    RayFilter cb(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        Body* b = BodyOf(cb.m_collisionObject);
        hit->collider = b ? b->ColliderAt(cb.child) : nullptr;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld).normalized();
        // The fraction is relative to the capped length: with maxDistance 50, a fraction of 0.2 is
        // a distance of 10.
        hit->distance = cb.m_closestHitFraction * d;
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    SyncFromTransforms();
    float d = std::min(maxDistance, kFar);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(d));
    AllRayFilter cb(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    std::vector<RaycastHit> hits;
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        Body* b = BodyOf(cb.m_collisionObjects[i]);
        RaycastHit h;
        h.collider = b ? b->ColliderAt(cb.children[i]) : nullptr;
        h.point = FromBt(cb.m_hitPointWorld[i]);
        h.normal = FromBt(cb.m_hitNormalWorld[i]).normalized();
        h.distance = cb.m_hitFractions[i] * d;
        hits.push_back(h);
    }
    // Bullet delivers hits in the order it visits objects, not by distance.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, bool hitTriggers,
                              RaycastHit* hit, const Collider* ignore) {
    SyncFromTransforms();
    float d = std::min(maxDistance, kFar);
    // A zero or negative radius becomes a tiny sphere rather than a degenerate shape.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(ray.GetPoint(d)));
    SweepFilter cb(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers, ignore);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        Body* b = BodyOf(cb.m_hitCollisionObject);
        hit->collider = b ? b->ColliderAt(cb.child) : nullptr;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld).normalized();
        // This is how far the sphere's centre travels, not the distance to the hit point. A sphere
        // of radius 0.5 starting 10 units from a wall reports about 9.5.
        hit->distance = cb.m_closestHitFraction * d;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
    SyncFromTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so it cannot collide with anything in a step and
    // needs no removal.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(layerMask, hitTriggers);
    cb.probe = &probe;
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }
void PhysicsWorld::set_gravity(Vector3 g) { impl_->world.setGravity(ToBt(g)); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    // Both values index the matrix and serve as shift counts, so anything outside 0 to 31 is
    // ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        // Both rows change together to keep the matrix symmetric. Separating layers 8 and 9 clears
        // bit 9 in row 8 and bit 8 in row 9.
        collisionMatrix_[a] |= 1u << b;
        collisionMatrix_[b] |= 1u << a;
    } else {
        collisionMatrix_[a] &= ~(1u << b);
        collisionMatrix_[b] &= ~(1u << a);
    }
    // Bullet holds its own copy of each mask, so the bodies already in the world are given their
    // new row.
    for (auto& [id, body] : impl_->bodies)
        if (btBroadphaseProxy* p = body->object->getBroadphaseHandle())
            p->m_collisionFilterMask = static_cast<int>(collisionMatrix_[body->layer]);
}

namespace {
// Null when the rigid body has no Body, for example because it has no usable collider. The getters
// then return zero, and the setters do nothing and remember nothing.
btRigidBody* RigidOf(const std::unordered_map<const Rigidbody*, Body*>& map, const Rigidbody* rb) {
    auto it = map.find(rb);
    return it == map.end() ? nullptr : btRigidBody::upcast(it->second->object.get());
}
}  // namespace

Vector3 PhysicsWorld::Velocity(const Rigidbody* rb) const {
    btRigidBody* r = RigidOf(impl_->byRigidbody, rb);
    return r ? FromBt(r->getLinearVelocity()) : Vector3();
}
void PhysicsWorld::SetVelocity(Rigidbody* rb, Vector3 v) {
    if (btRigidBody* r = RigidOf(impl_->byRigidbody, rb)) {
        // Setting a velocity does not wake a body by itself, and Bullet does not move a sleeping
        // one.
        r->activate(true);
        r->setLinearVelocity(ToBt(v));
    }
}
Vector3 PhysicsWorld::AngularVelocity(const Rigidbody* rb) const {
    btRigidBody* r = RigidOf(impl_->byRigidbody, rb);
    return r ? FromBt(r->getAngularVelocity()) : Vector3();
}
void PhysicsWorld::SetAngularVelocity(Rigidbody* rb, Vector3 v) {
    if (btRigidBody* r = RigidOf(impl_->byRigidbody, rb)) {
        r->activate(true);
        r->setAngularVelocity(ToBt(v));
    }
}
void PhysicsWorld::AddForce(Rigidbody* rb, Vector3 force, Vector3 at, bool atPoint, int mode) {
    btRigidBody* r = RigidOf(impl_->byRigidbody, rb);
    // An inverse mass of 0 marks a kinematic body, which forces do not move, and the division
    // below would fail on it.
    if (!r || r->getInvMass() == 0) return;
    r->activate(true);
    // Bullet wants the point as an offset from the centre of mass in world axes. A force at x = 2
    // on a body centred at x = 1.5 has an offset of 0.5 and may turn it; without a point the
    // offset is zero and there is no turning.
    btVector3 rel = atPoint ? ToBt(at) - r->getCenterOfMassPosition() : btVector3(0, 0, 0);
    float mass = 1.0f / r->getInvMass();
    btVector3 f = ToBt(force);
    switch (static_cast<Rigidbody::ForceMode>(mode)) {
        case Rigidbody::ForceMode::Force: r->applyForce(f, rel); break;
        // Bullet divides by the mass, so multiplying first cancels it out: an acceleration of 3 on
        // mass 4 is applied as a force of 12. VelocityChange does the same with an impulse. Forces
        // act over the next step, while impulses change the velocity at once.
        case Rigidbody::ForceMode::Acceleration: r->applyForce(f * mass, rel); break;
        case Rigidbody::ForceMode::Impulse: r->applyImpulse(f, rel); break;
        case Rigidbody::ForceMode::VelocityChange: r->applyImpulse(f * mass, rel); break;
    }
}
void PhysicsWorld::SetSleeping(Rigidbody* rb, bool sleeping) {
    if (btRigidBody* r = RigidOf(impl_->byRigidbody, rb)) {
        if (sleeping) r->setActivationState(ISLAND_SLEEPING);
        else r->activate(true);
    }
}

}  // namespace engine
