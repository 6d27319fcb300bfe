// Running the real quillabent on a packed sample game and reading its log back: what the integration
// tests share.
//
//   Line, GameRun   the log lines of one run (frame, level letter, message) and its exit code
//   ParseLine       one terminal line into its parts
//   RunCommand      runs a shell command (stderr joined to stdout) and reads every line it prints, showing
//                   each to a callback as it arrives
//   PackSample      packs the sample game once into a scratch folder (scripts/pack-game.sh)
//   RunQuillabent   runs the executable with the Android identity on a package and a data folder
#pragma once

#include <functional>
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
    // The index of the first line that begins with `prefix` at or after `from`, or -1.
    int FindPrefix(const std::string& prefix, int from = 0) const;
    bool Has(const std::string& message) const { return Find(message) >= 0; }
    bool HasPart(const std::string& part) const;
    // The first line containing `part`, or nullptr.
    const Line* FindPart(const std::string& part) const;
    std::string Text() const;
};

// "[    12] I message" and "[    12] Loading  42% title".
Line ParseLine(const std::string& raw);

// `onLine` (when given) sees each line as it arrives, while the program still runs.
GameRun RunCommand(const std::string& command, const std::function<void(const Line&)>& onLine = {});

// The sample game's package in a fresh scratch folder, packed by the build's packer; empty on failure.
std::string PackSample();

// `prefix` goes before the executable (another user, say).
GameRun RunQuillabent(const std::string& package, const std::string& data, const std::string& extra,
                      const std::function<void(const Line&)>& onLine = {}, const std::string& prefix = {});

}  // namespace qbintegration
