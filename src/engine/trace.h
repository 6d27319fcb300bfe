// Tracing: timed spans written as a Chrome trace-event file (opens in Perfetto and chrome://tracing).
//
//   Trace::Start()               begins recording (every thread)
//   Trace::Stop(file)            ends it and writes the file; false, with an error line, when it cannot
//   TraceSpan span("Update")     a span from here to the end of the scope, on the calling thread's track
//   TraceSpan span(name, Copy)   the same for a name that does not outlive the call (a Lua path)
//   TraceSpan span(typeid(x))    named by x's dynamic type ("GameMain::ECS::Feature")
//   Trace::NameThread("planner") the calling thread's track name
//
// Spans nest by time on their thread. While tracing is off a span costs one test of a flag; names are
// copied (once per distinct name and thread) only while it is on. Recording stops by itself (with a warning)
// past kMaxEvents spans, so a long run cannot take the machine's memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Trace {
public:
    static constexpr size_t kMaxEvents = 4'000'000;

    static void Start();
    static bool Stop(const std::string& file);
    static bool enabled() { return enabled_.load(std::memory_order_relaxed); }
    static void NameThread(std::string_view name);
    // Spans recorded since Start (all threads).
    static size_t eventCount();

    // Used by TraceSpan: clock ticks since Start (nanoseconds only once the file is written).
    static int64_t Now();
    static void Record(const char* name, int64_t start, int64_t end);
    // A copy of the name that lives until the trace is written.
    static const char* Keep(std::string_view name);
    // The readable name of a type, made once.
    static const char* TypeName(const std::type_info& type);

private:
    static std::atomic<bool> enabled_;
};

class TraceSpan {
public:
    enum CopyName { Copy };

    explicit TraceSpan(const char* name) {
        if (Trace::enabled()) Begin(name);
    }
    TraceSpan(std::string_view name, CopyName) {
        if (Trace::enabled()) Begin(Trace::Keep(name));
    }
    explicit TraceSpan(const std::type_info& type) {
        if (Trace::enabled()) Begin(Trace::TypeName(type));
    }
    ~TraceSpan() {
        if (name_) End();
    }
    TraceSpan(const TraceSpan&) = delete;
    TraceSpan& operator=(const TraceSpan&) = delete;

private:
    void Begin(const char* name) {
        name_ = name;
        start_ = Trace::Now();
    }
    void End();

    const char* name_ = nullptr;
    int64_t start_ = 0;
};

}  // namespace engine
