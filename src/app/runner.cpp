#include "app/runner.h"

#include <csignal>
#include <filesystem>

#include "app/package_install.h"
#include "app/terminal_log.h"
#include "app/type_registration.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/world.h"

namespace app {
namespace {

volatile std::sig_atomic_t gStopRequested = 0;

void OnStopSignal(int) { gStopRequested = 1; }

}  // namespace

int Run(const Options& o) {
    StartTerminalLog(o.logLevel);
    if (o.window) engine::Log::Warning("This build has no window; running headless");
    if (!o.screenshot.empty()) engine::Log::Warning("Screenshots need a window; --screenshot is ignored headless");

    engine::Application::Configure(o.platform, o.dataRoot);
    std::string package = o.package.empty() ? DefaultPackageFolder() : o.package;
    if (!InstallPackage(package, engine::Application::streamingAssetsFolder())) return 1;

    RegisterAllTypes();
    engine::WorldSettings settings;
    settings.paceToWallClock = o.realtime;
    settings.screenWidth = o.screenWidth;
    settings.screenHeight = o.screenHeight;
    engine::World world(settings);
    world.targetFrameRate = engine::Application::targetFrameRate();

    std::string scene = engine::Application::streamingAssetsFolder() + "/" + kFirstScene;
    if (!engine::LoadScene(scene)) {
        engine::Log::Error("The first scene could not be loaded; nothing to run");
        return 1;
    }
    if (!o.inputScript.empty()) world.input().LoadScript(o.inputScript);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const double endTime = o.seconds >= 0 ? o.seconds - 1e-9 : -1;
    while (!world.quitRequested() && !gStopRequested) {
        if (o.frames >= 0 && world.clock().frame >= o.frames) break;
        if (endTime >= 0 && world.clock().unscaledTime >= endTime) break;
        world.Step();
    }
    engine::Log::Info("Quillabent stopped after " + std::to_string(world.clock().frame) + " frames");
    return 0;
}

}  // namespace app
