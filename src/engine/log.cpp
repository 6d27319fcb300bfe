#include "engine/log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct ListenerSlot {
    int id;
    LogListener fn;
};

using ListenerList = std::vector<ListenerSlot>;

struct LogState {
    std::recursive_mutex mutex;  // a listener may add or remove listeners
    // Replaced whole when a listener comes or goes, so a delivery walks the list it started with
    // without copying it for every line.
    std::shared_ptr<const ListenerList> listeners = std::make_shared<const ListenerList>();
    std::atomic<size_t> count{0};  // listeners->size(), for a look without the lock
    int nextId = 1;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

std::atomic<bool> gStackOnErrors{false};

// Entries a listener writes while it is being called on this thread wait here.
thread_local bool tDelivering = false;
thread_local std::deque<LogEntry> tNested;
// The entry each line is built in: its texts keep their storage from line to line.
thread_local LogEntry tEntry;
constexpr size_t kKeptCapacity = 4096;  // a longer line's storage is let go after it

void Deliver(const LogEntry& first) {
    LogState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    tDelivering = true;
    const LogEntry* entry = &first;
    LogEntry nested;
    for (;;) {
        const std::shared_ptr<const ListenerList> listeners = state.listeners;
        for (const ListenerSlot& slot : *listeners) {
            try {
                slot.fn(*entry);
            } catch (...) {
                // A failing listener must not take the log, or the caller, down with it.
            }
        }
        if (tNested.empty()) break;
        nested = std::move(tNested.front());
        tNested.pop_front();
        entry = &nested;
    }
    tDelivering = false;
}

bool TakesStack(LogLevel level) {
    return level == LogLevel::Exception || level == LogLevel::Assert ||
           (level == LogLevel::Error && gStackOnErrors.load(std::memory_order_relaxed));
}

std::string Demangle(const char* symbol) {
    // backtrace_symbols gives "binary(mangled+0x12) [0xaddr]".
    std::string text(symbol);
    auto open = text.find('(');
    auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled) return text;
    return std::string(demangled.get()) + text.substr(plus);
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Exception:
            return "Exception";
        case LogLevel::Assert:
            return "Assert";
    }
    return "Info";
}

bool Log::HasListeners() {
    return State().count.load(std::memory_order_acquire) != 0;
}

void Log::Write(LogLevel level, std::string_view message, std::string_view stackTrace) {
    // A line nobody listens to goes nowhere: it is not even built.
    if (!HasListeners()) return;
    // Written by a listener, the line waits in a fresh entry: the thread's own is being delivered.
    LogEntry fresh;
    LogEntry& entry = tDelivering ? fresh : tEntry;
    entry.level = level;
    entry.message.assign(message);
    if (!stackTrace.empty())
        entry.stackTrace.assign(stackTrace);
    else if (TakesStack(level))
        entry.stackTrace = CaptureStackTrace(3);
    else
        entry.stackTrace.clear();
    if (&entry == &fresh) {
        tNested.push_back(std::move(fresh));
        return;
    }
    Deliver(entry);
    if (entry.message.capacity() > kKeptCapacity) std::string().swap(entry.message);
    if (entry.stackTrace.capacity() > kKeptCapacity) std::string().swap(entry.stackTrace);
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::Exception(std::string_view message, std::string_view stackTrace) {
    Write(LogLevel::Exception, message, stackTrace);
}
void Log::Assert(bool condition, std::string_view message) {
    if (!condition) Write(LogLevel::Assert, message);
}

int Log::AddListener(LogListener listener) {
    LogState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    int id = state.nextId++;
    auto list = std::make_shared<ListenerList>(*state.listeners);
    list->push_back({id, std::move(listener)});
    state.count.store(list->size(), std::memory_order_release);
    state.listeners = std::move(list);
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    auto list = std::make_shared<ListenerList>(*state.listeners);
    std::erase_if(*list, [id](const ListenerSlot& s) { return s.id == id; });
    state.count.store(list->size(), std::memory_order_release);
    state.listeners = std::move(list);
}

void Log::SetStackTraceOnErrors(bool on) {
    gStackOnErrors.store(on, std::memory_order_relaxed);
}

std::string Log::CaptureStackTrace(int skipFrames) {
    void* frames[48];
    int count = backtrace(frames, 48);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string text;
    for (int i = skipFrames; i < count; ++i) {
        text += symbols ? Demangle(symbols.get()[i]) : std::string("?");
        text += '\n';
    }
    return text;
}

}  // namespace engine
