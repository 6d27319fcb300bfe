/*
 * Start turns a packed build into a loaded first scene through process-wide engine state: the
 * platform and data root come first, then the installed package, the registered types and
 * bindings, and the world. RunUntil then steps that world and watches the engine's log, so
 * progress is recognised by message text rather than by game state.
 */
#include "sample_game.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/package_install.h"
#include "app/runner.h"
#include "app/type_registration.h"
#include "settings/app_const.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "host/desktop_host.h"

namespace bench {

SampleGame* SampleGame::Start(std::map<std::string, std::string, std::less<>> scriptSettings, int width,
                              int height) {
    auto game = std::unique_ptr<SampleGame>(new SampleGame());
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's folders.
    game->root_ =
        (std::filesystem::temp_directory_path() / ("qb-bench-game-" + std::to_string(getpid()))).string();
    const std::string package = game->root_ + "/package";
    // Single quotes keep paths with spaces whole for the shell. Only standard output is discarded,
    // so the script's errors still show.
    const std::string pack = "QB_PACK_PREBUILT=1 '" + std::string(QB_SOURCE_DIR) +
                             "/scripts/pack-game.sh' '" + QB_BINARY_DIR + "' '" + package + "' > /dev/null";
    if (std::system(pack.c_str()) != 0) {
        std::fprintf(stderr, "the sample game cannot be packed (%s)\n", pack.c_str());
        return nullptr;
    }
    // Comes before the directory creation and the install below, which ask Application for their
    // paths.
    engine::Application::Configure(engine::Platform::Android, game->root_ + "/data");
    std::filesystem::create_directories(engine::Application::persistentDataPath());
    engine::Application::SetScriptSettings(std::move(scriptSettings));
    settings::AppConst::ResetForPlatform();
    if (!app::InstallPackage(package, engine::Application::streamingAssetsFolder())) return nullptr;
    app::RegisterAllTypes();
    app::RegisterAllBindings();
    engine::WorldSettings settings;
    settings.screenWidth = width;
    settings.screenHeight = height;
    game->world_ = std::make_unique<engine::World>(settings);
    game->world_->targetFrameRate = engine::Application::targetFrameRate();
    game->world_->Service<host::DesktopHost>().Configure({});
    if (!engine::LoadScene(engine::Application::streamingAssetsFolder() + "/" + app::kFirstScene)) {
        std::fprintf(stderr, "the sample game's first scene cannot be loaded\n");
        return nullptr;
    }
    // The game lives until the process ends: its managers are process-wide and would outlive it.
    return game.release();
}

// Only lines logged during this call count. The flag is tested between steps, so the frame that
// logs the text still runs to its end.
bool SampleGame::RunUntil(std::string_view text, int maxFrames) {
    std::atomic<bool> seen = false;
    const int listener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.message.find(text) != std::string::npos) seen = true;
    });
    for (int i = 0; i < maxFrames && !seen; ++i) world_->Step();
    // The listener refers to this call's locals, so it must be gone before they are.
    engine::Log::RemoveListener(listener);
    return seen;
}

}  // namespace bench
