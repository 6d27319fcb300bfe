#include "engine/trace.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

struct Event {
    const char* name;    // a literal, or a name kept by the track
    int64_t start, end;  // clock ticks since the trace began (Ticks)
};

// One per thread that recorded; kept after the thread ends, so its spans are written too.
struct ThreadTrack {
    int id = 0;
    std::string name;
    std::mutex mutex;  // the thread appends, Stop reads
    std::vector<Event> events;
    std::unordered_set<std::string> kept;  // copied names; nodes do not move
};

struct Tracks {
    std::mutex mutex;
    std::vector<std::shared_ptr<ThreadTrack>> all;
    std::atomic<int64_t> origin{0};  // ticks, read by every thread's spans
    int64_t originNanoseconds = 0;   // the steady clock at the same moment
    std::atomic<size_t> count{0};
    std::atomic<bool> full{false};
};

Tracks& Shared() {
    static Tracks tracks;
    return tracks;
}

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The clock the spans read: on x86-64 the processor's time-stamp counter, a third of the cost of the
// steady clock (two readings a span are most of what a span costs while tracing), turned into
// nanoseconds when the trace is written by the rate measured against the steady clock over the trace;
// elsewhere the steady clock itself.
int64_t Ticks() {
#if defined(__x86_64__)
    return static_cast<int64_t>(__builtin_ia32_rdtsc());
#else
    return SteadyNanoseconds();
#endif
}

ThreadTrack& Mine() {
    thread_local std::shared_ptr<ThreadTrack> track;
    if (!track) {
        track = std::make_shared<ThreadTrack>();
        Tracks& t = Shared();
        std::lock_guard lock(t.mutex);
        track->id = static_cast<int>(t.all.size()) + 1;
        track->name = track->id == 1 ? "main" : "thread " + std::to_string(track->id);
        t.all.push_back(track);
    }
    return *track;
}

void WriteString(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Microseconds with three decimals: the form the trace viewers read.
void WriteMicroseconds(std::string& out, int64_t nanoseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(nanoseconds / 1000),
                  static_cast<long long>(nanoseconds % 1000));
    out += text;
}

}  // namespace

std::atomic<bool> Trace::enabled_{false};

void Trace::Start() {
    Tracks& t = Shared();
    {
        std::lock_guard lock(t.mutex);
        for (auto& track : t.all) {
            std::lock_guard trackLock(track->mutex);
            track->events.clear();
        }
        t.originNanoseconds = SteadyNanoseconds();
        t.origin = Ticks();
        t.count = 0;
        t.full = false;
    }
    Mine();  // the starting thread is track 1, "main"
    enabled_.store(true, std::memory_order_relaxed);
}

int64_t Trace::Now() {
    return Ticks() - Shared().origin.load(std::memory_order_relaxed);
}

size_t Trace::eventCount() {
    return Shared().count.load();
}

void Trace::NameThread(std::string_view name) {
    ThreadTrack& track = Mine();
    std::lock_guard lock(track.mutex);
    track.name = name;
}

const char* Trace::Keep(std::string_view name) {
    // A full trace records nothing more, so it keeps no more names either.
    if (Shared().full.load(std::memory_order_relaxed)) return "";
    ThreadTrack& track = Mine();
    std::lock_guard lock(track.mutex);
    return track.kept.emplace(name).first->c_str();
}

const char* Trace::TypeName(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    std::lock_guard lock(mutex);
    auto [it, added] = names.try_emplace(std::type_index(type));
    if (added) {
        int status = 0;
        char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it->second = status == 0 && readable ? readable : type.name();
        std::free(readable);
    }
    return it->second.c_str();
}

void Trace::Record(const char* name, int64_t start, int64_t end) {
    Tracks& t = Shared();
    if (t.count.fetch_add(1, std::memory_order_relaxed) >= kMaxEvents) {
        if (!t.full.exchange(true))
            Log::Warning("Trace: " + std::to_string(kMaxEvents) +
                         " spans recorded; the rest of the run is not traced");
        return;
    }
    ThreadTrack& track = Mine();
    std::lock_guard lock(track.mutex);
    track.events.push_back({name, start, end});
}

bool Trace::Stop(const std::string& file) {
    enabled_.store(false, std::memory_order_relaxed);
    Tracks& t = Shared();
    // Ticks to nanoseconds: the steady clock's time over the counter's over the whole trace.
    const int64_t ticks = Ticks() - t.origin.load(), nanoseconds = SteadyNanoseconds() - t.originNanoseconds;
    const double perTick = ticks > 0 && nanoseconds > 0 ? static_cast<double>(nanoseconds) / ticks : 1.0;
    auto toNanoseconds = [perTick](int64_t tick) { return static_cast<int64_t>(tick * perTick); };
    std::string out = "{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n";
    bool first = true;
    std::lock_guard lock(t.mutex);
    for (auto& track : t.all) {
        std::lock_guard trackLock(track->mutex);
        if (!first) out += ",\n";
        first = false;
        out += "{\"ph\":\"M\",\"pid\":1,\"tid\":" + std::to_string(track->id) +
               ",\"name\":\"thread_name\",\"args\":{\"name\":";
        WriteString(out, track->name);
        out += "}}";
        for (const Event& e : track->events) {
            out += ",\n{\"ph\":\"X\",\"pid\":1,\"tid\":" + std::to_string(track->id) + ",\"name\":";
            WriteString(out, e.name);
            const int64_t start = toNanoseconds(e.start);
            out += ",\"ts\":";
            WriteMicroseconds(out, start);
            out += ",\"dur\":";
            WriteMicroseconds(out, toNanoseconds(e.end) - start);
            out += '}';
        }
        track->events.clear();
        track->events.shrink_to_fit();
    }
    out += "\n]}\n";
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f.write(out.data(), static_cast<std::streamsize>(out.size())) || !f.flush()) {
        Log::Error("Trace '" + file + "' cannot be written");
        return false;
    }
    return true;
}

void TraceSpan::End() {
    // A span begun before Stop and ending after it is dropped: the file is already written.
    if (Trace::enabled()) Trace::Record(name_, start_, Trace::Now());
}

}  // namespace engine
