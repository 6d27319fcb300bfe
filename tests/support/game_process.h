// The real executable on the sample game: a package packed from game/ and runs of quillabent on it,
// their log lines and exit code — what the integration, app and picture tests share.
//
//   qbtest::PackSampleGame(dir)        scripts/pack-game.sh into dir; false when packing failed
//   qbtest::PackSampleGameToScratch()  the same into a fresh folder under the temporary folder (the
//                                      caller removes it); empty when packing failed
//   qbtest::RunCommand(command)        runs a shell command (stderr joined to stdout) and reads its lines,
//                                      showing each to a callback as it arrives when one is given
//   qbtest::RunQuillabent(exe, args)   runs the executable with these arguments, the same way
//   qbtest::RunAndroid(exe, pkg, data, extra)   with the Android identity on a package and a data folder
//                                      (`prefix` goes before the executable: another user, say)
//   GameLog, GameLine                  the lines as "[frame] L message", parsed; lookups by message
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qbtest {

struct GameLine {
    long long frame = -1;
    char level = 0;       // 'I', 'W', 'E', 'X', 'A' (0 for progress lines and lines of another form)
    std::string message;  // without the frame and the level letter; progress lines keep "Loading"
};

// "[    12] I message" and "[    12] Loading  42% title".
GameLine ParseGameLine(const std::string& raw);

struct GameLog {
    int exitCode = -1;
    std::vector<GameLine> lines;

    // The first line equal to `message` at or after `from`, or -1.
    int Find(const std::string& message, int from = 0) const;
    // The first line that starts with `prefix` at or after `from`, or -1.
    int FindStart(const std::string& prefix, int from = 0) const;
    // The first line containing `part`, or nullptr.
    const GameLine* FindPart(const std::string& part) const;
    bool Has(const std::string& message) const { return Find(message) >= 0; }
    bool HasPart(const std::string& part) const { return FindPart(part) != nullptr; }
    // The lines of the given level.
    std::vector<GameLine> AtLevel(char level) const;
    // Every line as "[frame] message"; `withCost` false leaves out the closing line of the run's
    // machine time ("Frames: ..."), the one line that differs between two runs of the same game.
    std::string Text(bool withCost = true) const;
};

bool PackSampleGame(const std::string& packageFolder);
std::string PackSampleGameToScratch();

using LineWatch = std::function<void(const GameLine&)>;

GameLog RunCommand(const std::string& command, const LineWatch& onLine = {});
// `arguments` are appended to the command line as written (quote what needs quoting).
GameLog RunQuillabent(const std::string& executable, const std::string& arguments, const LineWatch& onLine = {});
GameLog RunAndroid(const std::string& executable, const std::string& package, const std::string& data,
                   const std::string& extra, const LineWatch& onLine = {}, const std::string& prefix = {});

}  // namespace qbtest
