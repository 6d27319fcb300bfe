// A tap's pick as the overworld's games make it — a ray from the main camera through a screen point
// against the scene's colliders (the four Translate cards and the paper sheet's pieces) — against a raw
// Bullet ray test of the same ray in a collision world holding the same boxes, in the same run.
//   ratio   pick time / raw time (the target is at most 1.3)
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "games/game_paper.h"
#include "games/game_translate.h"
#include "games/screen_pick.h"
#include "overworld_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times batches of picks at one card against Bullet ray tests along the same line, and reports the
// quotient of the summed times. The games are started and stepped first, then the box colliders
// are copied into a separate Bullet world. That copy is a snapshot, so nothing in the scene may
// move between copying and timing. Both halves run in each iteration and share one flag that
// records a wrong or missing hit.
double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Bullet on its own: the same boxes at the same placements.
struct RawWorld {
    // Declared in order of need: the dispatcher takes the configuration's address, and the world
    // takes the addresses of all three members above it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Bullet holds plain pointers to shapes and objects; unique_ptr keeps each address fixed while
    // the vectors grow.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    void Add(const engine::BoxCollider& c) {
        const engine::Transform* t = c.transform();
        // Bullet boxes take half extents: size 2 at scale 3 gives 2 * 0.5 * 3 = 3.
        engine::Vector3 half = engine::Vector3::Scale(c.size() * 0.5f, t->lossyScale());
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        auto o = std::make_unique<btCollisionObject>();
        engine::Quaternion q = t->rotation();
        engine::Vector3 p = t->position();
        o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        o->setCollisionShape(shapes.back().get());
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
};

void BM_CameraRayPick(benchmark::State& state) {
    const int logId = engine::Log::AddListener([](const engine::LogEntry&) {});
    engine::World world;
    bench::OverworldScene scene(world, true);
    Scripts::GameTranslate* translate = scene.mgr->mGameTranslate.get();
    world.Step();
    translate->StartGame(
        R"([{"type":2,"value":1},{"type":3,"value":2},{"type":4,"value":3},{"type":2,"value":4}])");
    auto* paper = scene.entry->AddComponent<Scripts::GamePaper>();
    world.Step();
    paper->StartGame(R"({"1":{"type":1,"name":"Face_left","attach":"4","rotatePoint":"Dot_left"},
        "2":{"type":1,"name":"Face_right","attach":"5","rotatePoint":"Dot_right"},
        "3":{"type":1,"name":"Face_top","attach":"4_5","rotatePoint":"Dot_top"},
        "4":{"type":2,"name":"Corner_left","attach":"1_3"},"5":{"type":2,"name":"Corner_right","attach":"2_3"}})",
                     R"({"winCondition":"3_1_2"})");
    world.Step();

    RawWorld raw;
    int colliders = 0;
    world.ForEachObject([&](engine::GameObject* go) {
        if (auto* box = go->GetComponent<engine::BoxCollider>(); box && box->isActiveAndEnabled()) {
            raw.Add(*box);
            ++colliders;
        }
    });
    raw.world.updateAabbs();

    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* target = translate->mCards[2].get();
    // Projecting the card's own position and casting back through that point aims the ray at the
    // card.
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->transform()->position());
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    // Bullet tests a segment between two points, so the ray is cut off at a far point.
    const engine::Vector3 end = ray.GetPoint(1e5f);
    const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z), to(end.x, end.y, end.z);

    constexpr int kBatch = 256;
    double ours = 0, baseline = 0;
    bool allHit = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The camera lookup is inside the timed loop, as is whatever PickAt does with the screen
        // point; the raw half starts from ready-made end points. The result must be this very
        // card.
        for (int i = 0; i < kBatch; ++i) allHit &= games::PickAt(engine::Camera::main(), screen) == target;
        const double pick = Seconds(t0, Clock::now());
        // Only the pick half counts as the iteration's time; the raw half shows up in the ratio
        // alone.
        state.SetIterationTime(pick);
        ours += pick;

        t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            // A fresh callback for each ray, because it keeps the closest fraction found so far
            // and would carry it into the next test.
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            raw.world.rayTest(from, to, hit);
            allHit &= hit.hasHit();
        }
        baseline += Seconds(t0, Clock::now());
    }
    // This marks the run as failed without leaving the function, so the listener is still removed
    // below.
    if (!allHit) state.SkipWithError("a ray missed the card");
    // Both sums cover the same number of calls: 10 iterations make 2560 each, and 1.2 ms against
    // 1.0 ms gives 1.2.
    state.counters["ratio"] = ours / baseline;
    state.counters["colliders"] = colliders;
    state.SetItemsProcessed(state.iterations() * kBatch);
    engine::Log::RemoveListener(logId);
}

BENCHMARK(BM_CameraRayPick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
