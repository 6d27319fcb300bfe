// What tracing costs a full game frame: the sample game in this process (bench/render/sample_game.h)
// playing its road by itself — stations, Translate picks, the paper sheet, the museum's visitors, the
// combat match, the scripts' calls — stepped headless for the same stretch of frames from the same state,
// in child processes forked at its start: untraced and traced, five of each taking turns, the fastest of
// each kind counted (the machine's other work only ever adds). The baseline is the untraced stretch.
//   on_cost       (traced frame − untraced frame) / untraced frame, in percent (target under 10)
//   span_on_cost  spans a frame × the cost of one span while on / untraced frame, in percent: the same
//                 cost from the spans alone, steadier than the difference of two stretches on a busy
//                 machine (a span while on is timed apart in the same run, on a fresh trace)
//   off_cost      spans a frame × the cost of one span while off / untraced frame, in percent (under 1);
//                 a span while off is one flag test, too small to see against a frame, so it is timed
//                 apart in the same run (against the same loop without it)
//   frame_ms, traced_frame_ms, spans_per_frame, span_on_ns, span_off_ns
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "engine/trace.h"
#include "engine/world.h"
#include "sample_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 4800;  // 80 s of the game: the road's stations, the museum, the match's start

double Nanoseconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

struct Stretch {
    double nanoseconds = -1;
    double spans = 0;
};

// The stretch in a copy of this process from this moment, traced or not; nanoseconds -1 when the copy
// did not report.
Stretch InACopy(engine::World& world, bool traced) {
    Stretch result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        close(pipeFds[0]);
        if (traced) engine::Trace::Start();
        Stretch mine;
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) world.Step();
        mine.nanoseconds = Nanoseconds(t0, Clock::now());
        mine.spans = static_cast<double>(engine::Trace::eventCount());
        const bool sent = write(pipeFds[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
        _exit(sent ? 0 : 1);  // the copy leaves without running the process's exit handlers
    }
    close(pipeFds[1]);
    if (read(pipeFds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = {};
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result = {};
    return result;
}

// What one span costs, in nanoseconds: a loop with a span against the same loop, with tracing on (a
// fresh trace, as a run's) or off.
double SpanCost(bool tracing) {
    // While on, within the trace's own limit of spans.
    const int kSpans = tracing ? 2'000'000 : 20'000'000;
    if (tracing) engine::Trace::Start();
    int n = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kSpans; ++i) {
        engine::TraceSpan span("Update");
        benchmark::DoNotOptimize(++n);
    }
    auto t1 = Clock::now();
    for (int i = 0; i < kSpans; ++i) benchmark::DoNotOptimize(++n);
    auto t2 = Clock::now();
    if (tracing) engine::Trace::Stop("/dev/null");
    return std::max(0.0, (Nanoseconds(t0, t1) - Nanoseconds(t1, t2)) / kSpans);
}

void BM_GameFrameTracing(benchmark::State& state) {
    bench::SampleGame* game = bench::SampleGame::Start({}, 1080, 1920);
    if (!game || !game->RunUntil("[Road] initTranslateModule", 3000))
        return state.SkipWithError("the sample game did not reach the road");
    engine::World& world = game->world();
    constexpr int kRepeats = 5;
    double off = 0, on = 0, spans = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRepeats; ++r)
            for (bool traced : {r % 2 == 0, r % 2 != 0}) {
                const Stretch s = InACopy(world, traced);
                if (s.nanoseconds <= 0) return state.SkipWithError("a copy of the game did not report");
                double& best = traced ? on : off;
                if (best == 0 || s.nanoseconds < best) best = s.nanoseconds;
                if (traced) spans = s.spans;
            }
        state.SetIterationTime(off / 1e9);
    }
    const double offFrame = off / kFrames, onFrame = on / kFrames, spansPerFrame = spans / kFrames;
    const double spanOff = SpanCost(false), spanOn = SpanCost(true);
    state.counters["frame_ms"] = offFrame / 1e6;
    state.counters["traced_frame_ms"] = onFrame / 1e6;
    state.counters["spans_per_frame"] = spansPerFrame;
    state.counters["span_on_ns"] = spanOn;
    state.counters["span_off_ns"] = spanOff;
    state.counters["on_cost"] = (onFrame - offFrame) / offFrame * 100;
    state.counters["span_on_cost"] = spansPerFrame * spanOn / offFrame * 100;
    state.counters["off_cost"] = spansPerFrame * spanOff / offFrame * 100;
}
BENCHMARK(BM_GameFrameTracing)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
