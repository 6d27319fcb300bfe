// Runs of the real executable as the integration tests read them: the lines it printed (frame, level,
// message) and its exit code.
#pragma once

#include <string>
#include <vector>

namespace qbintegration {

struct Line {
    long long frame = -1;
    char level = 0;       // 'I', 'W', 'E', 'X' ... (0 for progress lines and lines of another form)
    std::string message;  // without the frame and level letter; progress lines keep "Loading"
};

struct GameRun {
    int exitCode = -1;
    std::vector<Line> lines;

    // The index of the first line equal to `message` at or after `from`, or -1.
    int Find(const std::string& message, int from = 0) const;
    bool Has(const std::string& message) const { return Find(message) >= 0; }
    bool HasPart(const std::string& part) const;
    // The first line containing `part`, or nullptr.
    const Line* FindPart(const std::string& part) const;
    std::string Text() const;
};

// "[    12] I message" and "[    12] Loading  42% title".
Line ParseLine(const std::string& raw);

// Runs a shell command (its stderr joined to stdout) and reads every line it prints.
GameRun RunCommand(const std::string& command);

}  // namespace qbintegration
