// The engine's log: one stream of entries at five levels, delivered whole to every listener.
//
//   LogLevel             information, warning, error, exception, assertion
//   LogEntry             one entry: level, message, optional stack-trace text
//   Log::Info/Warning/Error/Exception/Assert   write an entry
//   Log::AddListener / RemoveListener          observe every entry (any thread)
//   Log::CaptureStackTrace                     the calling thread's native stack as text
//   Printable                                  outside text made safe to quote in a line
//
// Safe from any thread: an entry is built by the caller and handed to the listeners under one lock, so
// lines written by several threads at once never interleave. A listener may itself log; the nested
// entry is delivered after the current one instead of recursing. Writing is cheap enough for hot paths:
// a line nobody listens to is not built, and each thread builds its lines in one entry whose texts keep
// their storage.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3, Assert = 4 };

// "Info", "Warning", ... as printed in front of terminal lines.
const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string stackTrace;  // empty when none travels with the entry
};

using LogListener = std::function<void(const LogEntry&)>;

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception entry; the stack text defaults to the caller's native stack.
    static void Exception(std::string_view message, std::string_view stackTrace = {});
    static void Assert(bool condition, std::string_view message);
    static void Write(LogLevel level, std::string_view message, std::string_view stackTrace = {});

    // Returns an id for RemoveListener. Listeners are called in the order they were added.
    static int AddListener(LogListener listener);
    static void RemoveListener(int id);
    // Whether anybody listens: a caller that formats its line can skip the work when nobody does.
    static bool HasListeners();

    // Attach the native stack to error entries too (exceptions and assertions always carry it).
    static void SetStackTraceOnErrors(bool on);

    static std::string CaptureStackTrace(int skipFrames = 1);
};

// Outside text quoted in a log line (a path, a value from a file or the command line): control bytes
// become '?', so a refused input cannot garble or steer the terminal that shows the line.
std::string Printable(std::string_view text);

}  // namespace engine
