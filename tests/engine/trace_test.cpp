// Tracing: spans written as Chrome trace events — nested by time on their thread's track, copied and
// type names, other threads on tracks of their own with their names, nothing recorded while off, and
// the frame's phases inside each frame.
#include "engine/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/test_world.h"

namespace {

struct Span {
    std::string name;
    int tid;
    int64_t start, end;  // nanoseconds
};

struct TraceFile {
    std::vector<Span> spans;
    std::map<int, std::string> threads;

    std::vector<const Span*> Named(const std::string& name) const {
        std::vector<const Span*> out;
        for (const Span& s : spans)
            if (s.name == name) out.push_back(&s);
        return out;
    }
    // The span of that name on the same track that holds `inner` in time, or null.
    const Span* Around(const Span& inner, const std::string& name) const {
        for (const Span& s : spans)
            if (s.name == name && s.tid == inner.tid && s.start <= inner.start && inner.end <= s.end)
                return &s;
        return nullptr;
    }
};

TraceFile Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    TraceFile file;
    const nlohmann::json j = nlohmann::json::parse(text.str());  // throws (fails the test) when not JSON
    for (const auto& e : j.at("traceEvents")) {
        if (e.at("ph") == "M") {
            file.threads[e.at("tid").get<int>()] = e.at("args").at("name").get<std::string>();
            continue;
        }
        EXPECT_EQ(e.at("ph"), "X");
        // The file holds whole nanoseconds as microseconds; added as doubles, a span's end could
        // land a rounding step past the next span's start.
        const int64_t ts = std::llround(e.at("ts").get<double>() * 1000),
                      dur = std::llround(e.at("dur").get<double>() * 1000);
        EXPECT_GE(dur, 0);
        file.spans.push_back({e.at("name").get<std::string>(), e.at("tid").get<int>(), ts, ts + dur});
    }
    return file;
}

struct Widget {
    virtual ~Widget() = default;
};
struct Gadget : Widget {};

TEST(Trace, SpansNestOnTheirThreadsTrackWithTheirNames) {
    qbtest::TempDir dir;
    { engine::TraceSpan before("before the trace"); }
    engine::Trace::Start();
    {
        engine::TraceSpan outer("outer");
        std::string path = "Global.GameMgr.OnStartNewGame";
        engine::TraceSpan copied(path, engine::TraceSpan::Copy);
        path = "overwritten";  // the span kept its own copy
        const Gadget gadget;
        const Widget& widget = gadget;
        engine::TraceSpan typed(typeid(widget));
    }
    std::thread worker([] {
        engine::Trace::NameThread("planner worker");
        engine::TraceSpan span("search");
    });
    worker.join();
    ASSERT_TRUE(engine::Trace::Stop(dir / "trace.json"));
    { engine::TraceSpan after("after the trace"); }
    EXPECT_EQ(engine::Trace::eventCount(), 4u);

    TraceFile trace = Read(dir / "trace.json");
    EXPECT_TRUE(trace.Named("before the trace").empty());
    EXPECT_TRUE(trace.Named("after the trace").empty());
    ASSERT_EQ(trace.Named("outer").size(), 1u);
    const Span& outer = *trace.Named("outer")[0];
    ASSERT_EQ(trace.Named("Global.GameMgr.OnStartNewGame").size(), 1u);
    EXPECT_TRUE(trace.Around(*trace.Named("Global.GameMgr.OnStartNewGame")[0], "outer"));
    ASSERT_EQ(trace.Named("Gadget").size() + trace.Named("(anonymous namespace)::Gadget").size(), 1u);
    ASSERT_EQ(trace.Named("search").size(), 1u);
    const Span& search = *trace.Named("search")[0];
    EXPECT_NE(search.tid, outer.tid);
    EXPECT_EQ(trace.threads[search.tid], "planner worker");
    EXPECT_EQ(trace.threads[outer.tid], "main");
}

TEST(Trace, EachFrameHoldsItsPhasesInOrder) {
    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    world.RunFrames(2);
    engine::Trace::Start();
    world.RunFrames(3);
    ASSERT_TRUE(engine::Trace::Stop(dir / "trace.json"));
    TraceFile trace = Read(dir / "trace.json");
    ASSERT_EQ(trace.Named("Frame").size(), 3u);
    const char* order[] = {"Input",     "Start",      "Update", "AsyncPoll", "Routines",   "Tweens",
                           "Animators", "LateUpdate", "OnGUI",  "Draw",      "EndOfFrame", "Destroy"};
    for (const Span* frame : trace.Named("Frame")) {
        int64_t last = frame->start;
        for (const char* phase : order) {
            SCOPED_TRACE(phase);
            const Span* found = nullptr;
            for (const Span* s : trace.Named(phase))
                if (trace.Around(*s, "Frame") == frame) found = s;
            ASSERT_TRUE(found);
            EXPECT_GE(found->start, last);
            last = found->end;
        }
    }
}

}  // namespace
