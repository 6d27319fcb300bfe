// A frame of the combat match: 8 v 8 and 32 v 32 robots in the sample arena (bots thinking at 2 Hz,
// sensing, firing, walking on the navigation mesh, ragdolls, animators, physics), against the arena
// alone as the baseline measured in the same run. Counters: microseconds per frame and the share of a
// 60 Hz frame (16.7 ms) it takes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "combat/combat_vocab.h"
#include "combat_arena.h"
#include "engine/world.h"

namespace {

void Frame(benchmark::State& state) {
    combatbench::Arena arena(static_cast<int>(state.range(0)));
    // Into the fight: the camps meet in the middle within a few seconds.
    arena.world.RunSeconds(8.0);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        arena.world.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double perFrameUs = seconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["us_per_frame"] = perFrameUs;
    state.counters["share_of_16.7ms_%"] = perFrameUs / 16667.0 * 100.0;
    state.counters["bots"] = static_cast<double>(arena.bots.size());
    // The fight is real: deaths of both camps over the warm-up and the measured frames.
    auto deaths = [&](const char* camp) {
        const auto& v = arena.context->GP(camp);
        return v ? static_cast<double>(v->Int()) : 0.0;
    };
    state.counters["deaths"] = deaths(Scripts::GCP::BlueDeadCounter) + deaths(Scripts::GCP::RedDeadCounter);
}

}  // namespace

// range(0): robots per camp; 0 is the baseline (the arena alone).
BENCHMARK(Frame)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->Iterations(1800);
