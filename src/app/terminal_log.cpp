/*
 * Installs two callbacks that turn engine log entries and loading progress into lines on stdout.
 * Both put the current world's frame number first, or 0 when there is no world, build the whole
 * line in one string, then write and flush it. The log callback keeps nothing between entries,
 * while the progress one remembers what it last printed.
 */
#include "app/terminal_log.h"

#include <cstdio>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "shell/panels.h"

namespace app {

int StartTerminalLog(int minLevel) {
    return engine::Log::AddListener([minLevel](const engine::LogEntry& e) {
        if (static_cast<int>(e.level) < minLevel) return;
        static const char kLetters[] = "IWEXA";
        engine::World* w = engine::World::Current();
        long long frame = w ? w->clock().frame : 0;
        char head[32];
        snprintf(head, sizeof head, "[%6lld] %c ", frame, kLetters[static_cast<int>(e.level)]);
        std::string line = head + e.message + "\n";
        if (e.level >= engine::LogLevel::Exception && !e.stackTrace.empty()) {
            for (size_t start = 0; start < e.stackTrace.size();) {
                size_t end = e.stackTrace.find('\n', start);
                if (end == std::string::npos) end = e.stackTrace.size();
                line += "         | " + e.stackTrace.substr(start, end - start) + "\n";
                // Stepping past the newline ends the loop when the trace ends in one: "a\nb\n"
                // gives two lines and no empty third.
                start = end + 1;
            }
        }
        // One write per entry, so lines from several threads never interleave.
        fwrite(line.data(), 1, line.size(), stdout);
        fflush(stdout);
    });
}

void StartProgressLine() {
    Scripts::LoadingPanel::ProgressListener = [](double progress, const std::string& title) {
        // The percent is clamped to 0..100 below, so -1 matches nothing and the first report is
        // printed even at 0 with an empty title.
        static int lastPercent = -1;
        static std::string lastTitle;
        // The small addition makes up for rounding: 0.29 * 100 is 28.999999999999996 and would
        // otherwise be cut to 28.
        int percent = static_cast<int>(progress + 1e-9);
        if (percent < 0) percent = 0;
        if (percent > 100) percent = 100;
        if (percent == lastPercent && title == lastTitle) return;
        lastPercent = percent;
        lastTitle = title;
        engine::World* w = engine::World::Current();
        char head[48];
        snprintf(head, sizeof head, "[%6lld] Loading %3d%% ", w ? w->clock().frame : 0LL, percent);
        std::string line = head + title + "\n";
        fwrite(line.data(), 1, line.size(), stdout);
        fflush(stdout);
    };
}

}  // namespace app
