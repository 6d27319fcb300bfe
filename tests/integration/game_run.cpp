/*
 * Runs a shell command, turns what it prints into parsed log lines and offers searches over them.
 * RunCommand does the reading: it joins the pieces it gets into whole lines, has ParseLine split
 * each one, stores it and then shows it to the callback. RunQuillabent only builds a command line
 * for it, while PackSample makes the package folder such a run needs.
 */
#include "game_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qbintegration {

int GameRun::Find(const std::string& message, int from) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].message == message) return i;
    return -1;
}

int GameRun::FindPrefix(const std::string& prefix, int from) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].message.rfind(prefix, 0) == 0) return i;
    return -1;
}

bool GameRun::HasPart(const std::string& part) const {
    return FindPart(part) != nullptr;
}

const Line* GameRun::FindPart(const std::string& part) const {
    for (const Line& l : lines)
        if (l.message.find(part) != std::string::npos) return &l;
    return nullptr;
}

std::string GameRun::Text() const {
    std::string all;
    for (const Line& l : lines) all += "[" + std::to_string(l.frame) + "] " + l.message + "\n";
    return all;
}

Line ParseLine(const std::string& raw) {
    Line line;
    size_t close = raw.find(']');
    if (raw.empty() || raw[0] != '[' || close == std::string::npos) {
        line.message = raw;
        return line;
    }
    // std::stoll skips the blanks that pad the number, so "[    12]" gives 12.
    line.frame = std::stoll(raw.substr(1, close - 1));
    std::string rest = raw.substr(close + 1);
    // A progress line has no level letter, so level stays 0 and just the blank before "Loading" is
    // dropped.
    if (rest.rfind(" Loading", 0) == 0) {
        line.message = rest.substr(1);
    } else if (rest.size() >= 3) {
        line.level = rest[1];
        line.message = rest.substr(3);
    }
    return line;
}

GameRun RunCommand(const std::string& command, const std::function<void(const Line&)>& onLine) {
    GameRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string current;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, out)) {
        // fgets hands over at most 4095 characters, so a longer line arrives in pieces and is
        // parsed once its newline is in.
        current += buffer;
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            run.lines.push_back(ParseLine(current));
            if (onLine) onLine(run.lines.back());
            current.clear();
        }
    }
    int status = pclose(out);
    // -1 stands for a shell that did not exit normally, the same value a run has when popen fails.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string PackSample() {
    std::string package =
        std::filesystem::temp_directory_path() / ("qb-integration-package-" + std::to_string(getpid()));
    std::string command = "QB_PACK_PREBUILT=1 '" + std::string(QB_SOURCE_DIR) + "/scripts/pack-game.sh' '" +
                          QB_BINARY_DIR + "' '" + package + "' > /dev/null";
    return std::system(command.c_str()) == 0 ? package : std::string();
}

GameRun RunQuillabent(const std::string& package, const std::string& data, const std::string& extra,
                      const std::function<void(const Line&)>& onLine, const std::string& prefix) {
    // The prefix is joined straight to the quoted executable, so it must bring its own trailing
    // blank; extra is unquoted and the shell splits it into arguments.
    return RunCommand(prefix + "'" + QB_QUILLABENT + "' --platform android --data '" + data +
                          "' --package '" + package + "' " + extra + " 2>&1",
                      onLine);
}

}  // namespace qbintegration
