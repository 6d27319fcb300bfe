// The real executable on the sample game: a package packed once from game/ and runs of quillabent on it,
// their log lines and exit code.
//
//   qbtest::PackSampleGame(dir)     scripts/pack-game.sh into dir; false when packing failed
//   qbtest::RunQuillabent(args)     runs it (stderr with stdout), waits, and reads the lines
//   GameLog                         the lines as "[frame] L message", parsed; lookups by message
#pragma once

#include <string>
#include <vector>

namespace qbtest {

struct GameLine {
    long long frame = -1;
    std::string message;  // without the frame and the level letter; progress lines keep "Loading"
};

struct GameLog {
    int exitCode = -1;
    std::vector<GameLine> lines;

    // The first line equal to `message` at or after `from`, or -1.
    int Find(const std::string& message, int from = 0) const;
    // The first line that starts with `prefix`, or -1.
    int FindStart(const std::string& prefix) const;
    bool HasPart(const std::string& part) const;
    std::string Text() const;
};

bool PackSampleGame(const std::string& packageFolder);
// `arguments` are appended to the command line as written (quote what needs quoting).
GameLog RunQuillabent(const std::string& executable, const std::string& arguments);

}  // namespace qbtest
