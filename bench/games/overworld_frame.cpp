// One overworld frame with the stage at work — a station rolling along the road and a museum visitor
// group walking its room — against the same scene's frame without the stage, measured in the same run.
//   stage_us      what the stage adds to a frame, in microseconds
//   frame_share   that as a share of a 16.7 ms frame, in percent (the target is under 2)
//   visitors      visitors walking while it was measured
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/log.h"
#include "engine/transform.h"
#include "games/game_museum.h"
#include "games/visitor_com.h"
#include "overworld_scene.h"
#include "tween/tween_shortcuts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaselineFrames = 3000;
constexpr double kFrameBudgetUs = 1e6 / 60.0;

const char* const kGroup = R"([{"type":1,"vipValue":40,"redValue":40},{"type":2,"vipValue":40,"redValue":40},
    {"type":3,"vipValue":40,"redValue":40},{"type":4,"vipValue":40,"redValue":40},{"type":1,"vipValue":40,"redValue":40},
    {"type":2,"vipValue":40,"redValue":40},{"type":3,"vipValue":40,"redValue":40},{"type":4,"vipValue":40,"redValue":40}])";

double FrameMicroseconds(engine::World& world, int frames) {
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) world.Step();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
}

void BM_OverworldFrame(benchmark::State& state) {
    const int logId = engine::Log::AddListener([](const engine::LogEntry&) {});
    double baseline = 0;
    {
        engine::World world;
        bench::OverworldScene scene(world, false);
        FrameMicroseconds(world, 200);
        baseline = FrameMicroseconds(world, kBaselineFrames);
    }
    engine::World world;
    bench::OverworldScene scene(world, true);
    Scripts::GameMgr* mgr = scene.mgr;
    mgr->mMuseum->StartGame(R"([[{"id":1,"type":1},{"id":2,"type":1},{"id":3,"type":1},{"id":4,"type":1},
                                 {"id":5,"type":1},{"id":6,"type":1},{"id":7,"type":1},{"id":8,"type":1}]])");
    mgr->OnAddVisitors(kGroup, 3600);
    // The car drives in and the group gets off; then every visitor strolls.
    for (int i = 0; i < 60 * 12; ++i) world.Step();
    int walking = 0;
    for (const auto& v : mgr->mMuseum->mVisitorList)
        walking += v && v->mCurState == Scripts::EM_STATE::RandWalk;
    int station = 2;
    // A station always on its way: the next one is asked for as soon as the last has come to rest.
    auto keepMoving = [&] {
        if (tween::IsTweening(mgr->mTurnTrans.get()) || tween::IsTweening(mgr->mDigTrans.get())) return;
        mgr->NextGamePrepare(station, 5 - station);
        station = 5 - station;
    };
    constexpr int kFramesPerIteration = 60;
    double stage = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kFramesPerIteration; ++i) {
            keepMoving();
            world.Step();
        }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        state.SetIterationTime(us / 1e6 / kFramesPerIteration);
        stage += us / kFramesPerIteration;
    }
    stage /= static_cast<double>(state.iterations());
    state.counters["baseline_us"] = baseline;
    state.counters["stage_us"] = stage - baseline;
    state.counters["frame_share"] = (stage - baseline) / kFrameBudgetUs * 100.0;
    state.counters["visitors"] = walking;
    if (walking != 8) state.SkipWithError("the visitors are not walking");
    engine::Log::RemoveListener(logId);
}

BENCHMARK(BM_OverworldFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
