// One frame of the sample game as the software renderer (Mesa, off-screen) draws it, at the phone's two
// usual sizes: the real game in this process (bench/render/sample_game.h), stopped on the overworld road
// with the Translate cards dealt and waiting for a pick — the sky and road cameras, the scenery, the
// role, the chests, the four cards with their labels, the frame-rate label. The baseline is the empty
// frame at the same size (clear, finish), measured in the same run.
//   ms per frame (real time: the rasteriser's threads do the work); drawCalls
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/offscreen_context.h"
#include "render/renderer.h"
#include "sample_game.h"

namespace {

struct Gpu {
    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<render::Renderer> renderer;
    std::string error;
};

Gpu& Shared() {
    static Gpu gpu = [] {
        Gpu g;
        g.context = render::OffscreenContext::Create(g.error);
        if (g.context) g.renderer = render::Renderer::Create({}, g.error);
        return g;
    }();
    return gpu;
}

// The road with the cards on the table; null when the game did not get there.
bench::SampleGame* Road() {
    static bench::SampleGame* game = [] {
        bench::SampleGame* g = bench::SampleGame::Start({{"autoplay", "0"}}, 540, 960);
        return g && g->RunUntil("[Road] initTranslateModule", 3000) ? g : nullptr;
    }();
    return game;
}

// The frame as a window run draws it: every pass, then the wait for the software rasteriser. With a
// picture: the read-back too.
void Frames(benchmark::State& state, bool game, bool picture) {
    Gpu& gpu = Shared();
    if (!gpu.renderer) return state.SkipWithError(("no off-screen context: " + gpu.error).c_str());
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::unique_ptr<engine::World> empty;
    engine::World* world = nullptr;
    if (game) {
        bench::SampleGame* road = Road();
        if (!road) return state.SkipWithError("the sample game did not reach the road's cards");
        world = &road->world();
        world->SetScreenSize(width, height);
        world->Step();  // the UI and the cameras follow the new size
    } else {
        engine::WorldSettings settings;
        settings.screenWidth = width;
        settings.screenHeight = height;
        empty = std::make_unique<engine::World>(settings);
        world = empty.get();
    }
    gpu.renderer->DrawFrame(*world);
    for (auto _ : state) {
        gpu.renderer->DrawFrame(*world);
        if (picture)
            benchmark::DoNotOptimize(gpu.renderer->ReadPixels());
        else
            gpu.renderer->Finish();
    }
    state.counters["drawCalls"] = gpu.renderer->stats().drawCalls;
}

void BM_OverworldFrame(benchmark::State& state) {
    Frames(state, true, false);
}
void BM_OverworldFrameWithPicture(benchmark::State& state) {
    Frames(state, true, true);
}
// Baseline: an empty world's frame at the same size (the clear and the wait).
void BM_EmptyFrame(benchmark::State& state) {
    Frames(state, false, false);
}
BENCHMARK(BM_OverworldFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OverworldFrameWithPicture)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
