// A path query on the sample arena's navigation mesh through the engine (NavMesh::CalculatePath)
// against the same query made on Detour directly (nearest polygons, the polygon path, the straight
// path into fixed buffers), over one fixed set of point pairs. The ratio counter is engine / raw.
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "combat_arena.h"
#include "engine/navigation.h"
#include "engine/random.h"

namespace {

// Caps both the polygon path and the straight path, and sizes the static buffers in RawQuery.
constexpr int kMaxPolys = 512;
// Half extents of the box searched around a point: 2 units each way in x and z, 4 in y.
const float kExtents[3] = {2.0f, 4.0f, 2.0f};

// Seeding in the constructor makes every instance hold the same 64 pairs, so separate runs measure
// the same queries. The braced lists are evaluated left to right, which fixes the order of the
// random draws.
struct Pairs {
    std::vector<std::pair<engine::Vector3, engine::Vector3>> points;
    Pairs() {
        engine::Random::InitState(11);
        for (int i = 0; i < 64; ++i)
            points.push_back(
                {{engine::Random::Range(-28.0f, 28.0f), 0, engine::Random::Range(-18.0f, 18.0f)},
                 {engine::Random::Range(-28.0f, 28.0f), 0, engine::Random::Range(-18.0f, 18.0f)}});
    }
};

size_t EngineQuery(const engine::Vector3& a, const engine::Vector3& b) {
    engine::NavMeshPath path;
    engine::NavMesh::CalculatePath(a, b, path);
    return path.corners.size();
}

// Returns the number of points on the straight path, or 0 when there is no path. The static
// buffers avoid allocation but are shared between calls, so this must not run on several threads
// at once.
size_t RawQuery(const dtNavMeshQuery& q, const dtQueryFilter& filter, const engine::Vector3& a,
                const engine::Vector3& b) {
    float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, na[3], nb[3];
    dtPolyRef ra = 0, rb = 0;
    q.findNearestPoly(pa, kExtents, &filter, &ra, na);
    q.findNearestPoly(pb, kExtents, &filter, &rb, nb);
    // Detour leaves a reference at 0 when no polygon lies within the search box.
    if (!ra || !rb) return 0;
    static dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    q.findPath(ra, rb, na, nb, &filter, polys, &npolys, kMaxPolys);
    if (npolys == 0) return 0;
    float end[3] = {nb[0], nb[1], nb[2]};
    // When the target can't be reached, findPath yields a partial path ending at another polygon.
    // The end point is then moved onto that last polygon, so the straight path doesn't aim outside
    // the corridor.
    if (polys[npolys - 1] != rb) q.closestPointOnPoly(polys[npolys - 1], nb, end, nullptr);
    static float straight[kMaxPolys * 3];
    int nstraight = 0;
    q.findStraightPath(na, end, polys, npolys, straight, nullptr, nullptr, &nstraight, kMaxPolys);
    return static_cast<size_t>(nstraight);
}

void PathQuery(benchmark::State& state) {
    combatbench::Arena arena(0);
    auto& nav = arena.world.Service<engine::NavigationService>();
    const dtNavMeshQuery* q = nav.DetourQuery();
    if (!q) {
        state.SkipWithError("the arena has no navigation mesh");
        return;
    }
    Pairs pairs;
    const bool raw = state.range(0) == 1;
    size_t i = 0, corners = 0;
    for (auto _ : state) {
        // The index wraps, so iteration 64 starts again at pair 0.
        const auto& [a, b] = pairs.points[i++ % pairs.points.size()];
        corners += raw ? RawQuery(*q, *nav.DetourFilter(), a, b) : EngineQuery(a, b);
    }
    // Using the sum keeps the compiler from discarding the queries.
    benchmark::DoNotOptimize(corners);
}

// Both in one loop, alternating, so the ratio does not depend on the machine's mood between two runs.
void PathQueryRatio(benchmark::State& state) {
    combatbench::Arena arena(0);
    auto& nav = arena.world.Service<engine::NavigationService>();
    const dtNavMeshQuery* q = nav.DetourQuery();
    if (!q) {
        state.SkipWithError("the arena has no navigation mesh");
        return;
    }
    Pairs pairs;
    double engineSeconds = 0, rawSeconds = 0;
    size_t corners = 0;
    for (auto _ : state) {
        // One iteration runs all 64 pairs both ways, 128 queries, so its reported time isn't
        // comparable with an iteration of PathQuery.
        for (const auto& [a, b] : pairs.points) {
            auto t0 = std::chrono::steady_clock::now();
            corners += EngineQuery(a, b);
            // This reading ends the engine's interval and starts the raw one, so no work falls
            // between them.
            auto t1 = std::chrono::steady_clock::now();
            corners += RawQuery(*q, *nav.DetourFilter(), a, b);
            auto t2 = std::chrono::steady_clock::now();
            engineSeconds += std::chrono::duration<double>(t1 - t0).count();
            rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    benchmark::DoNotOptimize(corners);
    // For example, 3 ms in the engine against 2 ms in Detour gives 1.5.
    state.counters["engine_over_raw"] = engineSeconds / rawSeconds;
}

}  // namespace

BENCHMARK(PathQuery)->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(PathQueryRatio);
