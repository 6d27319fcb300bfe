// --record FILE: the touches, keys and other events a run is given — by its input script or its
// window — written as an input script that --input plays back to the same run. What the game queues
// itself (an autoplay's taps) is not recorded: played back, the game queues it again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/input.h"

namespace app {

class InputRecorder {
public:
    // An empty file name records nothing.
    explicit InputRecorder(std::string file) : file_(std::move(file)) {}
    bool active() const { return !file_.empty(); }

    // Records whatever is queued on `input` while `feed` runs.
    template <class Feed>
    void Around(engine::InputState& input, Feed&& feed) {
        if (!active()) {
            feed();
            return;
        }
        input.onQueued = [this](long long frame, const engine::InputEvent& e) {
            events_.emplace_back(frame, e);
        };
        feed();
        input.onQueued = nullptr;
    }
    // Writes the events due up to `lastFrame` (later ones never reached the game); false, with an error
    // line, when the file cannot be written.
    bool Write(long long lastFrame) const;

private:
    std::string file_;
    std::vector<std::pair<long long, engine::InputEvent>> events_;
};

}  // namespace app
