// What a run of the real executable printed: its terminal log as lines, and how it ended. Shared by the
// integration tests.
#pragma once

#include <string>
#include <vector>

namespace integration {

struct Line {
    long long frame = -1;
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
        line.message = rest.substr(3);
    }
    return line;
}

}  // namespace integration
