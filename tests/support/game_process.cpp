#include "support/game_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace qbtest {
namespace {

// "[    12] I message" and "[    12] Loading  42% title".
GameLine ParseLine(const std::string& raw) {
    GameLine line;
    const size_t close = raw.find(']');
    if (raw.empty() || raw[0] != '[' || close == std::string::npos) {
        line.message = raw;
        return line;
    }
    line.frame = std::strtoll(raw.c_str() + 1, nullptr, 10);
    const std::string rest = raw.substr(close + 1);
    if (rest.rfind(" Loading", 0) == 0) {
        line.message = rest.substr(1);
    } else if (rest.size() >= 3) {
        line.message = rest.substr(3);
    }
    return line;
}

}  // namespace

int GameLog::Find(const std::string& message, int from) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].message == message) return i;
    return -1;
}

int GameLog::FindStart(const std::string& prefix) const {
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].message.rfind(prefix, 0) == 0) return i;
    return -1;
}

bool GameLog::HasPart(const std::string& part) const {
    for (const GameLine& l : lines)
        if (l.message.find(part) != std::string::npos) return true;
    return false;
}

std::string GameLog::Text() const {
    std::string all;
    for (const GameLine& l : lines) all += "[" + std::to_string(l.frame) + "] " + l.message + "\n";
    return all;
}

bool PackSampleGame(const std::string& packageFolder) {
    const std::string command = "QB_PACK_PREBUILT=1 '" + std::string(QB_SOURCE_DIR) +
                                "/scripts/pack-game.sh' '" + QB_BINARY_DIR + "' '" + packageFolder +
                                "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

GameLog RunQuillabent(const std::string& executable, const std::string& arguments) {
    GameLog log;
    const std::string command = "'" + executable + "' " + arguments + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return log;
    std::string current;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, out)) {
        current += buffer;
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            log.lines.push_back(ParseLine(current));
            current.clear();
        }
    }
    const int status = pclose(out);
    log.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return log;
}

}  // namespace qbtest
