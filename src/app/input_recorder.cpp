/*
 * Sorts the recorded events by frame, turns each into a script line and writes the text in one go.
 */
#include "app/input_recorder.h"

#include <algorithm>
#include <fstream>

#include "engine/log.h"

namespace app {

bool InputRecorder::Write(long long lastFrame) const {
    if (!active()) return true;
    // Events of one frame apply in the order they were queued: a stable sort keeps it.
    std::vector<std::pair<long long, engine::InputEvent>> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = "# quillabent --record: frame, then the event (see the engine's input.h)\n";
    for (const auto& [frame, event] : sorted) {
        // The list is sorted, so the first event past lastFrame ends the loop.
        if (frame > lastFrame) break;
        const std::string line = engine::InputScriptLine(frame, event);
        if (!line.empty()) text += line + "\n";
    }
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    // The flush brings out a failure of the buffered write here, while it can still be reported.
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
        engine::Log::Error("The recorded input '" + file_ + "' cannot be written");
        return false;
    }
    return true;
}

}  // namespace app
