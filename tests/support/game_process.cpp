/*
 * Runs shell commands through popen and turns each line they print into a frame, a level and a
 * message that tests can search. The two run helpers only build a command line and hand it to
 * RunCommand, which parses a line, stores it, shows it to the watcher and, once the pipe has
 * ended, records the exit code. Packing goes through std::system instead and reports only success
 * or failure.
 */
#include "support/game_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qbtest {

GameLine ParseGameLine(const std::string& raw) {
    GameLine line;
    const size_t close = raw.find(']');
    if (raw.empty() || raw[0] != '[' || close == std::string::npos) {
        line.message = raw;
        return line;
    }
    line.frame = std::strtoll(raw.c_str() + 1, nullptr, 10);
    const std::string rest = raw.substr(close + 1);
    // Tested before the level form, which would otherwise take the L of "Loading" for a level
    // letter.
    if (rest.rfind(" Loading", 0) == 0) {
        line.message = rest.substr(1);
    } else if (rest.size() >= 3) {
        line.level = rest[1];
        line.message = rest.substr(3);
    }
    return line;
}

// A start past the end gives -1; a negative start is not allowed, as it would index before the
// first line.
int GameLog::Find(const std::string& message, int from) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].message == message) return i;
    return -1;
}

int GameLog::FindStart(const std::string& prefix, int from) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].message.rfind(prefix, 0) == 0) return i;
    return -1;
}

// The pointer leads into lines, so it holds only while the log lives and its lines are not
// changed.
const GameLine* GameLog::FindPart(const std::string& part) const {
    for (const GameLine& l : lines)
        if (l.message.find(part) != std::string::npos) return &l;
    return nullptr;
}

std::vector<GameLine> GameLog::AtLevel(char level) const {
    std::vector<GameLine> found;
    for (const GameLine& l : lines)
        if (l.level == level) found.push_back(l);
    return found;
}

std::string GameLog::Text(bool withCost) const {
    std::string all;
    for (const GameLine& l : lines) {
        if (!withCost && l.message.rfind("Frames: ", 0) == 0) continue;
        all += "[" + std::to_string(l.frame) + "] " + l.message + "\n";
    }
    return all;
}

bool PackSampleGame(const std::string& packageFolder) {
    // The single quotes keep a path with spaces in one argument; the paths must hold no single
    // quote of their own.
    const std::string command = "QB_PACK_PREBUILT=1 '" + std::string(QB_SOURCE_DIR) +
                                "/scripts/pack-game.sh' '" + QB_BINARY_DIR + "' '" + packageFolder +
                                "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

std::string PackSampleGameToScratch() {
    static int made = 0;
    // The process id keeps parallel test processes apart, the counter keeps calls within one
    // process apart.
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("qb-package-" + std::to_string(getpid()) + "-" + std::to_string(++made)))
                                   .string();
    return PackSampleGame(folder) ? folder : std::string();
}

GameLog RunCommand(const std::string& command, const LineWatch& onLine) {
    GameLog log;
    // The redirection binds to the last command only when a list of commands is passed.
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out) return log;
    std::string current;
    char buffer[4096];
    // fgets returns at most 4095 characters, so a longer line comes in pieces and is parsed only
    // once its newline has arrived.
    while (fgets(buffer, sizeof buffer, out)) {
        current += buffer;
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            log.lines.push_back(ParseGameLine(current));
            current.clear();
            // The reference is good only during the call: the next push_back may move the lines.
            if (onLine) onLine(log.lines.back());
        }
    }
    const int status = pclose(out);
    // An end by signal gives -1, the same value as a popen that failed.
    log.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return log;
}

GameLog RunQuillabent(const std::string& executable, const std::string& arguments, const LineWatch& onLine) {
    return RunCommand("'" + executable + "' " + arguments, onLine);
}

GameLog RunAndroid(const std::string& executable, const std::string& package, const std::string& data,
                   const std::string& extra, const LineWatch& onLine, const std::string& prefix) {
    // The prefix is joined on as it stands, so it has to end with a space.
    return RunCommand(prefix + "'" + executable + "' --platform android --data '" + data + "' --package '" +
                          package + "' " + extra,
                      onLine);
}

}  // namespace qbtest
