/*
 * Builds a Recast/Detour navigation mesh from a surface's box colliders, answers nearest-point and
 * path queries on it, and walks agents along the paths. NavMeshSurface triggers
 * NavigationService::Build, which replaces the one mesh and query held in Impl; the agents and the
 * static NavMesh functions then go through Sample and Path. Obstacles add themselves to the
 * service's list, and the surface polls ObstaclesChanged in LateUpdate to decide on a rebuild. An
 * agent copies a path's corners when its destination is set, so walking needs no further query.
 * Without a built mesh, queries return false.
 */
#include "engine/navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace engine {
namespace {

// Limits both the polygons of a path and its corners. A route that needs more polygons is cut off
// at the limit, and Path then reports it as partial.
constexpr int kMaxPolys = 512;
// Half sizes of the box in which Path looks for the mesh around its two end points: 2 units
// sideways and 4 up or down. An end point with no mesh inside its box fails the whole path.
const float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

// For the static NavMesh functions, which have no component to ask for a world; components use
// their own world() instead.
NavigationService& Nav() { return World::Require().Service<NavigationService>(); }

// Appends the box as 8 world-space vertices and 12 triangles. Corners are transformed one by one,
// so a rotated or scaled box comes out in its true shape and not as an axis-aligned bound. Corner
// numbers use bit 0 for x, bit 1 for y and bit 2 for z, and the face table relies on that.
void AddBox(const BoxCollider& box, std::vector<float>& verts, std::vector<int>& tris) {
    Transform* t = box.transform();
    Vector3 e = box.extents(), c = box.center();
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = t->TransformPoint(c + Vector3((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z));
    Vector3 middle = t->TransformPoint(c);
    // Taken before the corners are appended: vertices already in the list shift this box's
    // indices. For a second box base is 8, so its corner 3 is index 11.
    int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& v : corners) verts.insert(verts.end(), {v.x, v.y, v.z});
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        // Splits the quad into a fan from its first corner: {0, 1, 3, 2} gives 0, 1, 3 and then 0,
        // 3, 2.
        for (int tri = 0; tri < 2; ++tri) {
            int a = f[0], b = f[tri + 1], d = f[tri + 2];
            // Wind each triangle so its normal points out of the box; Recast finds floors by it.
            Vector3 n = Vector3::Cross(corners[b] - corners[a], corners[d] - corners[a]);
            Vector3 out = (corners[a] + corners[b] + corners[d]) / 3.0f - middle;
            // The face table does not keep one winding, and a mirroring scale would flip it
            // anyway, so each triangle is tested. A normal pointing towards the box's middle has a
            // negative dot product, and swapping two corners turns it round.
            if (Vector3::Dot(n, out) < 0) std::swap(b, d);
            tris.insert(tris.end(), {base + a, base + b, base + d});
        }
    }
}

// The largest grid a build may lay out; beyond it Recast's allocations grow past what a level needs.
constexpr double kMaxGridCells = 4000.0 * 4000.0;
// Recast keeps span heights, and so the agent's height and climb in cells, in 13 bits, and eroded
// distances in a byte.
constexpr double kMaxCellsUp = RC_SPAN_MAX_HEIGHT;
constexpr double kMaxRadiusCells = 255;

// Why the surface's settings cannot lay out a grid over these bounds; empty when they can. Recast checks
// none of this: an empty grid makes its rasteriser write outside its arrays, and a count that does not
// fit an int is undefined when converted.
std::string GridFault(const NavMeshSurface& s, const float bmin[3], const float bmax[3]) {
    struct Size {
        const char* name;
        float value;
        bool zeroAllowed;  // no erosion, no steps
    };
    const Size sizes[] = {{"cellSize", s.cellSize, false},
                          {"cellHeight", s.cellHeight, false},
                          {"agentHeight", s.agentHeight, false},
                          {"agentRadius", s.agentRadius, true},
                          {"agentClimb", s.agentClimb, true}};
    // Runs before anything is divided by cellSize or cellHeight. The isfinite test catches NaN,
    // which would slip through the comparisons after it.
    for (const Size& z : sizes)
        if (!std::isfinite(z.value) || z.value < 0 || (z.value == 0 && !z.zeroAllowed))
            return std::string(z.name) + " " + std::to_string(z.value) + " is not a " +
                   (z.zeroAllowed ? "finite size of 0 or more" : "finite size above 0");
    if (!std::isfinite(s.agentSlope) || s.agentSlope < 0 || s.agentSlope > 90)
        return "agentSlope " + std::to_string(s.agentSlope) + " is not an angle from 0 to 90 degrees";
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(bmin[i]) || !std::isfinite(bmax[i])) return "the colliders' bounds are not finite";
    // The counts are worked out in double, where a huge result is still a valid number and can be
    // compared with the limits before Build converts it to int.
    const double cs = s.cellSize, ch = s.cellHeight;
    // Rounds to the nearest count, as rcCalcGridSize does. A level 20 wide with cells of 0.3 gives
    // 67 cells; one 0.2 wide with cells of 0.5 gives floor(0.9), that is 0, and is refused.
    const double width = std::floor((double(bmax[0]) - bmin[0]) / cs + 0.5);
    const double depth = std::floor((double(bmax[2]) - bmin[2]) / cs + 0.5);
    const std::string cells = " for cells of " + std::to_string(s.cellSize);
    if (width < 1 || depth < 1) return "the level is smaller than one cell" + cells;
    // Limits the product, not the sides: 6000 by 2000 cells is accepted, 6000 by 6000 is not.
    if (width * depth > kMaxGridCells) return "the level is too large" + cells;
    if ((double(bmax[1]) - bmin[1]) / ch > kMaxCellsUp || std::ceil(s.agentHeight / ch) > kMaxCellsUp ||
        std::floor(s.agentClimb / ch) > kMaxCellsUp)
        return "the level or the agent is too tall for cells " + std::to_string(s.cellHeight) + " high";
    if (std::ceil(s.agentRadius / cs) > kMaxRadiusCells) return "the agent is too wide" + cells;
    // Build converts 12 / cellSize to an int for the longest edge. This limit, about 67 million,
    // keeps that conversion well within range.
    if (12.0 / cs > kMaxCellsUp * kMaxCellsUp)
        return "cellSize " + std::to_string(s.cellSize) + " is too small";
    return {};
}

}  // namespace

// Owns the Detour objects. Both pointers are null or both are set once Build has returned. The
// filter outlives a Reset, as it holds settings and no reference to the mesh.
struct NavigationService::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    ~Impl() { Reset(); }
    // The query works on the mesh, so it is freed first. Nulling the pointers makes a second Reset
    // harmless, which matters because Build, Clear and the destructor call it without checking.
    void Reset() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }
};

NavigationService::NavigationService(World&) : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because the unique_ptr must be able to delete it.
NavigationService::~NavigationService() = default;

// Tests the query and not the mesh because the query is created last: when it exists, the mesh
// exists too.
bool NavigationService::HasMesh() const { return impl_->query != nullptr; }
const dtNavMeshQuery* NavigationService::DetourQuery() const { return impl_->query; }
const dtQueryFilter* NavigationService::DetourFilter() const { return impl_->query ? &impl_->filter : nullptr; }
void NavigationService::Clear() { impl_->Reset(); }

// Reading the answer uses it up: the mark is cleared and the positions are stored, so a second
// call straight afterwards returns false. Whoever gets true has to do the rebuild.
bool NavigationService::ObstaclesChanged() {
    std::erase_if(obstacles, [](const Ref<NavMeshObstacle>& o) { return !o; });
    std::vector<Vector3> now;
    // Only carving obstacles shape the mesh; the others need no rebuild when they move.
    for (auto& o : obstacles)
        if (o->carving) now.push_back(o->transform()->TransformPoint(o->center));
    // A different count already means a change, for instance when an obstacle's carving is
    // switched off. It also protects the loop below, which indexes both lists and runs only when
    // they are equally long.
    bool moved = now.size() != lastObstaclePositions_.size();
    for (size_t i = 0; !moved && i < now.size(); ++i) moved = Vector3::Distance(now[i], lastObstaclePositions_[i]) > 0.1f;
    bool changed = obstaclesChanged_ || moved;
    obstaclesChanged_ = false;
    lastObstaclePositions_ = std::move(now);
    return changed;
}

// Collects the boxes under the surface, runs them through Recast's stages from voxels to regions,
// contours and polygons, and packs the result for Detour. The order of the stages is fixed, as
// each reads what the one before it wrote. True means a mesh and a query are ready for use.
bool NavigationService::Build(NavMeshSurface& s) {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<BoxCollider*> boxes;
    std::vector<Transform*> stack{s.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // An inactive object is skipped together with its children, since they are pushed only
        // further down.
        if (!t->gameObject()->activeInHierarchy()) continue;
        for (BoxCollider* b : t->gameObject()->GetComponents<BoxCollider>())
            if (b->enabled() && !b->isTrigger()) AddBox(*b, verts, tris);
        for (Transform* c : t->children()) stack.push_back(c);
    }
    // The old mesh goes before the new one is known to work, so a return of false below this point
    // leaves the service with no mesh instead of an outdated one.
    impl_->Reset();
    if (tris.empty()) {
        Log::Error("NavMeshSurface on '" + s.name() + "': no box colliders to build a navigation mesh from");
        return false;
    }
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    rcContext ctx(false);
    rcConfig cfg{};
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Must come before the int conversions and the grid allocation below, which assume sizes
    // within Recast's limits.
    if (std::string fault = GridFault(s, cfg.bmin, cfg.bmax); !fault.empty()) {
        Log::Error("NavMeshSurface on '" + s.name() + "': " + fault + "; no navigation mesh is built");
        return false;
    }
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the grid does not credit the agent with
    // fitting or climbing more than it can. With cells 0.25 high, a height of 1.8 is 7.2 cells and
    // becomes 8, while a climb of 0.6 is 2.4 cells and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Counted in cells, so 12 world units whatever the cell size: 40 cells at a cellSize of 0.3.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both region limits count cells. Isolated regions below the first are dropped, and regions
    // below the second are merged into a neighbour where possible, so their size in the world
    // changes with cellSize.
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20;
    // Detour's limit for a polygon; dtCreateNavMeshData refuses a higher number.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Recast objects need their own free functions. Holding them in unique_ptr with those as
    // deleters releases them on each of the early returns below.
    std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), rcFreeHeightField);
    // Starts as 0, Recast's null area. rcMarkWalkableTriangles sets just the triangles whose
    // normal is within the slope limit, which is why AddBox takes care of the winding.
    std::vector<unsigned char> areas(nt, 0);
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) return false;
    // This filter makes low steps walkable again and could undo the ledge filter's work, so it has
    // to run before it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(),
                                                                               rcFreeCompactHeightfield);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // Pulls the walkable area back from walls and edges by the agent's radius. Paths can then
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    std::erase_if(obstacles, [](const Ref<NavMeshObstacle>& o) { return !o; });
    for (auto& o : obstacles) {
        // An obstacle that does not carve has no effect on the mesh, so paths may lead straight
        // through it.
        if (!o->isActiveAndEnabled() || !o->carving) continue;
        Vector3 c = o->transform()->TransformPoint(o->center);
        // The transformed centre is the middle of the cylinder, while Recast wants its base: a
        // centre at y = 1 with a height of 2 starts at y = 0. Radius and height are used as world
        // units; the object's scale does not change them.
        float bottom[3] = {c.x, c.y - o->height * 0.5f, c.z};
        // Erosion has already run, so the agent's radius is added by hand: an obstacle of radius 1
        // and an agent of radius 0.5 clear a circle of 1.5. Carving before the erosion would apply
        // the agent's radius twice. It must still come before the distance field, from which the
        // regions are grown.
        rcMarkCylinderArea(&ctx, bottom, o->radius + s.agentRadius, o->height, RC_NULL_AREA, *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    // The border size is 0 because the level is one tile with no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    std::unique_ptr<rcContourSet, void (*)(rcContourSet*)> cset(rcAllocContourSet(), rcFreeContourSet);
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> pmesh(rcAllocPolyMesh(), rcFreePolyMesh);
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> dmesh(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) return false;
    if (pmesh->npolys == 0) {
        Log::Error("NavMeshSurface on '" + s.name() + "': no walkable area in the level");
        return false;
    }
    // Recast leaves the polygon flags at 0, and Detour's filter rejects a polygon that shares no
    // flag with it. The 1 set here must match the include flags set on the filter at the end.
    for (int i = 0; i < pmesh->npolys; ++i)
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, not in the cell counts held by cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;
    impl_->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands data over to the mesh, but only when init succeeds; after a failure
    // it still belongs to this function and is freed here.
    if (dtStatusFailed(impl_->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        impl_->Reset();
        return false;
    }
    impl_->query = dtAllocNavMeshQuery();
    // 2048 is the number of nodes a path search may use.
    if (dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
        impl_->Reset();
        return false;
    }
    impl_->filter.setIncludeFlags(1);
    return true;
}

// Finds the point on the mesh nearest to source. hit is cleared first, so a caller that ignores a
// false result does not read an old hit.
bool NavigationService::Sample(Vector3 source, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    if (!impl_->query) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    float p[3] = {source.x, source.y, source.z}, nearest[3];
    dtPolyRef ref = 0;
    // A search that finds nothing still counts as a success in Detour and leaves ref at 0, so both
    // are tested.
    if (dtStatusFailed(impl_->query->findNearestPoly(p, ext, &impl_->filter, &ref, nearest)) || !ref) return false;
    Vector3 n{nearest[0], nearest[1], nearest[2]};
    float d = Vector3::Distance(n, source);
    // The search covers a box, whose corners lie farther out than maxDistance. With a limit of 2,
    // a point offset by (1.9, 1.9, 0) is inside the box but about 2.69 away, and is rejected here.
    if (d > maxDistance) return false;
    hit = {n, d, true};
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it tight into
// corner points. The first corner is the snapped start and not from itself. A partial path also
// returns true, so callers that need to reach the goal must look at status.
bool NavigationService::Path(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path = {};
    if (!impl_->query) return false;
    float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, na[3], nb[3];
    dtPolyRef ra = 0, rb = 0;
    impl_->query->findNearestPoly(a, kSearchExtents, &impl_->filter, &ra, na);
    impl_->query->findNearestPoly(b, kSearchExtents, &impl_->filter, &rb, nb);
    if (!ra || !rb) return false;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    dtStatus st = impl_->query->findPath(ra, rb, na, nb, &impl_->filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    float end[3] = {nb[0], nb[1], nb[2]};
    // When the goal cannot be reached, Detour returns the chain that gets closest, so the last
    // polygon is not the goal's. The end is then moved to the point of that last polygon nearest
    // to the goal, keeping the final corner on the mesh.
    bool partial = polys[npolys - 1] != rb;
    if (partial) impl_->query->closestPointOnPoly(polys[npolys - 1], nb, end, nullptr);
    float straight[kMaxPolys * 3];
    int nstraight = 0;
    impl_->query->findStraightPath(na, end, polys, npolys, straight, nullptr, nullptr, &nstraight, kMaxPolys);
    path.corners.reserve(static_cast<size_t>(nstraight));
    for (int i = 0; i < nstraight; ++i) path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = partial ? NavMeshPath::Status::Partial : NavMeshPath::Status::Complete;
    return !path.corners.empty();
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
    TraceSpan span("NavMesh.SamplePosition");
    return Nav().Sample(source, maxDistance, hit);
}
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    TraceSpan span("NavMesh.CalculatePath");
    return Nav().Path(from, to, path);
}
bool NavMesh::HasMesh() { return Nav().HasMesh(); }

bool NavMeshSurface::BuildNavMesh() {
    TraceSpan span("NavMesh.Build");
    return world()->Service<NavigationService>().Build(*this);
}
// ObstaclesChanged is called for its side effect: it clears the marks that obstacles set on being
// enabled. Without it the first LateUpdate would build the same mesh again.
void NavMeshSurface::Start() {
    BuildNavMesh();
    world()->Service<NavigationService>().ObstaclesChanged();  // the build saw the obstacles as they are
}
// However many obstacles changed since the last check, they cost one rebuild.
void NavMeshSurface::LateUpdate() {
    if (world()->Service<NavigationService>().ObstaclesChanged()) BuildNavMesh();
}
// Agents already walking keep their copied corners and carry on; new queries fail until another
// build.
void NavMeshSurface::OnDisable() { world()->Service<NavigationService>().Clear(); }

// The mark is needed besides the position check: one obstacle leaving while another arrives keeps
// the count the same.
void NavMeshObstacle::OnEnable() {
    auto& nav = world()->Service<NavigationService>();
    nav.obstacles.push_back(this);
    if (carving) nav.MarkObstaclesChanged();
}
void NavMeshObstacle::OnDisable() {
    auto& nav = world()->Service<NavigationService>();
    // Drops dead references along with this one. The mark is set whether or not this obstacle was
    // in the list.
    std::erase_if(nav.obstacles, [this](const Ref<NavMeshObstacle>& o) { return !o || o.get() == this; });
    if (carving) nav.MarkObstaclesChanged();
}

// The target is stored even when no path is found. A failure empties the corners, so the agent
// halts at its next Update. A partial path counts as success and leads to the nearest reachable
// point. A stopped agent stays stopped.
bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    NavMeshPath path;
    if (!world()->Service<NavigationService>().Path(transform()->position(), target, path)) {
        corners_.clear();
        status_ = NavMeshPath::Status::Invalid;
        return false;
    }
    corners_ = std::move(path.corners);
    status_ = path.status;
    // Corner 0 is where the agent already stands, so it heads for corner 1. A path of a single
    // corner has nothing else to head for.
    next_ = corners_.size() > 1 ? 1 : 0;
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    next_ = 0;
    velocity_ = {};
    status_ = NavMeshPath::Status::Invalid;
}

// Accepts a mesh point within 2 units and moves there, not to the exact position given; if there
// is none, the agent stays put and keeps its path. After a move the old corners would lead back
// from the wrong place, so the path is dropped.
bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshHit hit;
    if (!world()->Service<NavigationService>().Sample(position, 2.0f, hit)) return false;
    transform()->set_position(hit.position);
    ResetPath();
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavMeshHit hit;
    // The 0.5 is a distance in three dimensions, so an agent lifted more than that above the mesh
    // counts as off it.
    return world()->Service<NavigationService>().Sample(transform()->position(), 0.5f, hit);
}

// Length along the path, not in a straight line: at the origin with (3, 0, 0) and (3, 0, 4) still
// ahead, it is 3 + 4 = 7. Without a path it is 0, the same as on arrival.
float NavMeshAgent::remainingDistance() const {
    if (corners_.empty()) return 0;
    float d = 0;
    Vector3 p = transform()->position();
    for (size_t i = next_; i < corners_.size(); ++i) {
        d += Vector3::Distance(p, corners_[i]);
        p = corners_[i];
    }
    return d;
}

void NavMeshAgent::Update() {
    TraceSpan span("NavMeshAgent");
    // A stopped agent keeps its corners, so it goes on along the same path once it is no longer
    // stopped.
    if (corners_.empty() || stopped_) {
        velocity_ = {};
        return;
    }
    float dt = Time::deltaTime();
    Transform* t = transform();
    Vector3 p = t->position();
    float remaining = remainingDistance();
    // The lower limit of 1e-3 lets an agent with a stoppingDistance of 0 arrive in spite of
    // rounding.
    if (remaining <= std::max(stoppingDistance, 1e-3f)) {
        // Arrived: the path is done, as an agent with auto-braking stops at its stopping distance.
        corners_.clear();
        velocity_ = {};
        return;
    }
    float step = speed * dt;
    // Shortens the last step to end exactly at the stopping distance: with 0.5 left, a
    // stoppingDistance of 0.3 and a step of 0.35, it moves 0.2. The check above ensures that the
    // difference is positive.
    if (autoBraking) step = std::min(step, remaining - stoppingDistance);
    Vector3 moved = p;
    // Spends the step across as many corners as it reaches, so turns cost no distance: a step of 1
    // with the corner 0.4 ahead leaves 0.6 for the next leg. A corner at distance 0 takes the
    // first branch, so the division in the second has a d above 0.
    while (step > 0 && next_ < corners_.size()) {
        Vector3 to = corners_[next_] - moved;
        float d = to.magnitude();
        if (d <= step) {
            moved = corners_[next_];
            step -= d;
            ++next_;
        } else {
            moved += to / d * step;
            step = 0;
        }
    }
    // Derived from the distance really covered, so it drops in a shortened last step. A dt of 0,
    // as in a pause, gives zero instead of a division by 0.
    velocity_ = dt > 0 ? (moved - p) / dt : Vector3();
    t->set_position(moved);
    // Height is left out so that the agent turns but does not tilt on slopes. The length test
    // below skips the turn when there is almost no horizontal movement and so no direction to
    // face.
    Vector3 flat{velocity_.x, 0, velocity_.z};
    if (updateRotation && flat.sqrMagnitude() > 1e-6f)
        t->set_rotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
    // The last corner was reached in this step, so the path ends now; the velocity of this step
    // remains until the next Update sets it to zero.
    if (next_ >= corners_.size()) corners_.clear();
}

// The strings are separate from the C++ member names, so renaming a member does not rename the
// registered field.
void RegisterNavigationTypes() {
    RegisterComponent<NavMeshSurface>()
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentClimb", &NavMeshSurface::agentClimb)
        .Field("agentSlope", &NavMeshSurface::agentSlope);
    RegisterComponent<NavMeshAgent>()
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("autoBraking", &NavMeshAgent::autoBraking);
    RegisterComponent<NavMeshObstacle>()
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height)
        .Field("center", &NavMeshObstacle::center)
        .Field("carving", &NavMeshObstacle::carving);
}

}  // namespace engine
