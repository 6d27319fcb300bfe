// Physics queries and layers: ray casts, sphere overlaps and casts, layer masks, the collision report types.
//
//   Physics::Raycast / RaycastAll / SphereCast / OverlapSphere / CheckSphere   queries against the colliders
//   LayerMask                    layer names and masks (32 layers; 0 "Default", 2 "Ignore Raycast", 5 "UI")
//   RaycastHit, Collision, ContactPoint, ControllerColliderHit    what queries and reports hand back
//
// The simulation runs in the frame loop's fixed steps (0.02 s) on Bullet (physics_world.cpp). Colliders are
// placed from their transforms before each step, so a query sees the scene as it is now. A layer mask
// selects the layers a query sees; "Ignore Raycast" is never hit by ray casts with the default mask.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;
class CharacterController;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other collider towards this one
    float separation = 0;
};

struct Collision {
    Collider* collider = nullptr;  // the other one
    Rigidbody* rigidbody = nullptr;
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    GameObject* gameObject() const;
    Transform* transform() const;
};

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
};

struct LayerMask {
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (8..31 are free for the game).
    static void SetLayerName(int layer, std::string_view name);
};

struct Physics {
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // everything but "Ignore Raycast"
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void set_gravity(Vector3 g);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool queriesHitTriggers;
};

}  // namespace engine
