// The sample game in this process, as quillabent runs it headless: the package packed from game/ into a
// scratch folder, installed under a scratch data root with the Android identity, the first scene loaded
// and its frames stepped on the fixed step — the start-up chain, the scripts, the road, all of it. For
// benchmarks that need a real game frame; one per process (the game's managers are process-wide).
//
//   SampleGame::Start(settings)   packs, installs and loads; null with the reason on stderr when it cannot
//   world()                       the game's world, to step, resize and draw
//   RunUntil(text, maxFrames)     steps until a log line holds `text`; false when none did in time
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/world.h"

namespace bench {

class SampleGame {
public:
    // `scriptSettings` as --script-setting gives them (autoplay=0 leaves the road waiting at each pick).
    static SampleGame* Start(std::map<std::string, std::string, std::less<>> scriptSettings, int width,
                             int height);
    engine::World& world() { return *world_; }
    bool RunUntil(std::string_view text, int maxFrames);

private:
    SampleGame() = default;
    std::string root_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace bench
