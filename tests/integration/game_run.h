// Running the real quillabent on a packed sample game and reading its log back: what the integration
// tests share.
//
//   Line, GameRun   the log lines of one run (frame, level letter, message) and its exit code
//   PackSample      packs the sample game once into a scratch folder (scripts/pack-game.sh)
//   RunQuillabent   runs the executable with the Android identity on a package and a data folder
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace integration {

struct Line {
    long long frame = -1;
    char level = ' ';     // 'I', 'W', 'E', 'X' ...; ' ' for a progress line or an unframed one
    std::string message;  // without the frame and level letter; progress lines keep "Loading"
};

struct GameRun {
    int exitCode = -1;
    std::vector<Line> lines;

    // The index of the first line equal to `message` at or after `from`, or -1.
    int Find(const std::string& message, int from = 0) const {
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[i].message == message) return i;
        return -1;
    }
    // The index of the first line that begins with `prefix` at or after `from`, or -1.
    int FindPrefix(const std::string& prefix, int from = 0) const {
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[i].message.rfind(prefix, 0) == 0) return i;
        return -1;
    }
    bool Has(const std::string& message) const { return Find(message) >= 0; }
    bool HasPart(const std::string& part) const {
        for (const Line& l : lines)
            if (l.message.find(part) != std::string::npos) return true;
        return false;
    }
    std::string Text() const {
        std::string all;
        for (const Line& l : lines) all += "[" + std::to_string(l.frame) + "] " + l.message + "\n";
        return all;
    }
};

// "[    12] I message" and "[    12] Loading  42% title".
inline Line ParseLine(const std::string& raw) {
    Line line;
    size_t close = raw.find(']');
    if (raw.empty() || raw[0] != '[' || close == std::string::npos) {
        line.message = raw;
        return line;
    }
    line.frame = std::stoll(raw.substr(1, close - 1));
    std::string rest = raw.substr(close + 1);
    if (rest.rfind(" Loading", 0) == 0) {
        line.message = rest.substr(1);
    } else if (rest.size() >= 3) {
        line.level = rest[1];
        line.message = rest.substr(3);
    }
    return line;
}

// The sample game's package in a fresh scratch folder, packed by the build's packer.
inline std::string PackSample() {
    std::string package =
        std::filesystem::temp_directory_path() / ("qb-integration-package-" + std::to_string(getpid()));
    std::string command = "QB_PACK_PREBUILT=1 '" + std::string(QB_SOURCE_DIR) + "/scripts/pack-game.sh' '" +
                          QB_BINARY_DIR + "' '" + package + "' > /dev/null";
    return std::system(command.c_str()) == 0 ? package : std::string();
}

inline GameRun RunQuillabent(const std::string& package, const std::string& data, const std::string& extra) {
    std::string command = std::string("'") + QB_QUILLABENT + "' --platform android --data '" + data +
                          "' --package '" + package + "' " + extra + " 2>&1";
    GameRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string current;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, out)) {
        current += buffer;
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            run.lines.push_back(ParseLine(current));
            current.clear();
        }
    }
    int status = pclose(out);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace integration
