// Navigation: a walkable mesh built from the scene's box colliders, agents that follow paths on it, and
// obstacles that cut holes in it.
//
//   NavMeshSurface     component "Engine.NavMeshSurface": builds the mesh from the non-trigger box colliders
//                      on and below its object (on Start, and again when obstacles change)
//   NavMeshAgent       component "Engine.NavMeshAgent": SetDestination, speed, stopping distance, path state
//   NavMeshObstacle    component "Engine.NavMeshObstacle": a cylinder the mesh leaves out while enabled
//   NavMesh            queries: SamplePosition, CalculatePath
//
// Built on Recast (voxelisation into polygons) and Detour (path queries). Agents move in their Update along
// the corners of the straight path; they do not steer around each other.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/world.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};

struct NavMeshPath {
    std::vector<Vector3> corners;
    enum class Status { Complete, Partial, Invalid } status = Status::Invalid;
};

struct NavMesh {
    // The nearest point on the mesh within maxDistance of source.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
    static bool HasMesh();
};

class NavMeshSurface final : public Component {
    ENGINE_COMPONENT("Engine.NavMeshSurface")
public:
    NavMeshSurface() { SetCallbacks(kCallLateUpdate); }
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;

    // Builds now; false (with an error line) when there is nothing walkable, or when the sizes are not
    // finite and positive or lay out an empty or oversized grid over the colliders.
    bool BuildNavMesh();
    void Start() override;
    void LateUpdate() override;  // rebuilds when an obstacle moved, appeared or went away
    void OnDisable() override;
};

class NavMeshAgent final : public Component {
    ENGINE_COMPONENT("Engine.NavMeshAgent")
public:
    NavMeshAgent() { SetCallbacks(kCallUpdate); }
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;
    bool autoBraking = true;

    bool SetDestination(Vector3 target);
    void ResetPath();
    bool Warp(Vector3 position);
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return !corners_.empty(); }
    bool pathPending() const { return false; }
    bool isStopped() const { return stopped_; }
    void set_isStopped(bool s) { stopped_ = s; }
    bool isOnNavMesh() const;
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    void set_velocity(Vector3 v) { velocity_ = v; }
    const std::vector<Vector3>& pathCorners() const { return corners_; }
    NavMeshPath::Status pathStatus() const { return status_; }

    void Update() override;

private:
    std::vector<Vector3> corners_;
    size_t next_ = 0;
    Vector3 destination_;
    Vector3 velocity_;
    bool stopped_ = false;
    NavMeshPath::Status status_ = NavMeshPath::Status::Invalid;
};

class NavMeshObstacle final : public Component {
    ENGINE_COMPONENT("Engine.NavMeshObstacle")
public:
    NavMeshObstacle() { SetCallbacks(0); }
    float radius = 0.5f;
    float height = 2.0f;
    Vector3 center;
    bool carving = true;
    void OnEnable() override;
    void OnDisable() override;
};

class NavigationService : public WorldService {
public:
    explicit NavigationService(World& world);
    ~NavigationService() override;

    bool Build(NavMeshSurface& surface);
    void Clear();
    bool HasMesh() const;
    bool Sample(Vector3 source, float maxDistance, NavMeshHit& hit) const;
    bool Path(Vector3 from, Vector3 to, NavMeshPath& path) const;
    void MarkObstaclesChanged() { obstaclesChanged_ = true; }
    // The Detour query and filter of the current mesh (null without one), for code that measures or
    // extends the queries above.
    const dtNavMeshQuery* DetourQuery() const;
    const dtQueryFilter* DetourFilter() const;
    bool ObstaclesChanged();
    std::vector<Ref<NavMeshObstacle>> obstacles;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool obstaclesChanged_ = false;
    std::vector<Vector3> lastObstaclePositions_;
};

void RegisterNavigationTypes();

}  // namespace engine
