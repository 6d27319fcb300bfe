#include "app/runner.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/fatal.h"
#include "app/frame_output.h"
#include "app/input_recorder.h"
#include "app/lua_api_file.h"
#include "app/package_install.h"
#include "app/run_stats.h"
#include "app/script_watch.h"
#include "app/terminal_log.h"
#include "app/type_registration.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/trace.h"
#include "engine/web_service.h"
#include "engine/world.h"
#include "host/desktop_host.h"
#include "host/host_settings.h"
#include "lua/lua_mgr.h"
#include "luabind/watchdog.h"
#include "sdk/sdk_settings.h"
#include "settings/app_const.h"
#include "shell/shell_settings.h"
#include "shell/shutdown.h"

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

// The first termination signal ends the running script (the Lua host raises an error in it) and then
// the run, cleanly, after the frame; a second one, when the clean stop is stuck (in native code, say),
// ends the process at once as the signal would.
void OnStopSignal(int signal) {
    if (gStopSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gStopSignal = signal;
    luabind::InterruptCalls(signal);
}

void HandleStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool HasFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The player's data must be able to land somewhere; without that the game would lose everything it stores.
bool WritableFolder(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0;
}

// The device bridge's settings and the desktop host's, when the package brings them.
void ReadPackageSettings(const std::string& package, host::DesktopHostSettings& hostSettings) {
    const std::string sdkFile = package + "/" + kSdkSettingsFile;
    if (HasFile(sdkFile)) sdk::LoadSdkSettings(sdkFile, Scripts::ShellSettings::sdk);
    const std::string hostFile = package + "/" + kHostSettingsFile;
    if (HasFile(hostFile)) host::LoadDesktopHostSettings(hostFile, hostSettings);
}

// The process's processor time so far (every thread: the software rasteriser's too), in seconds.
double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The closing figures of a run: what its frames cost the machine.
void LogRunCost(long long frames, double cpuSeconds, double wallSeconds) {
    char line[160];
    std::snprintf(line, sizeof line, "Frames: %lld, CPU %.2f ms per frame (%.1f s), wall %.1f s", frames,
                  frames > 0 ? cpuSeconds * 1000.0 / static_cast<double>(frames) : 0.0, cpuSeconds,
                  wallSeconds);
    engine::Log::Info(line);
}

long long RunFrames(engine::World& world, const Options& o, FrameOutput& output, InputRecorder& recorder,
                    ScriptWatch& watch, RunStats& stats) {
    // Frames land on multiples of the step, so the end time allows for the rounding of their sum.
    const bool timed = o.seconds >= 0;
    const double endTime = o.seconds - 1e-9;
    while (!world.quitRequested() && !gStopSignal) {
        if (o.frames >= 0 && world.clock().frame >= o.frames) break;
        if (timed && world.clock().unscaledTime >= endTime) break;
        bool open = true;
        recorder.Around(world.input(), [&] { open = output.BeforeStep(world); });
        if (!open) break;  // the window was closed
        watch.Poll();
        world.Step();
        output.AfterStep(world);
        stats.AfterStep(world);
    }
    output.Finish(world);
    return world.clock().frame;
}

}  // namespace

int WriteScriptApi(const Options& o) {
    RegisterAllTypes();
    RegisterAllBindings();
    std::string error;
    const bool written = WriteLuaApi(lua::LuaMgr::LuaEnv().L(), o.luaApiFile, error);
    if (!written) Fatal(error);
    Scripts::ShutDownShell();
    return written ? 0 : 1;
}

int Run(const Options& o) {
    if (!o.luaApiFile.empty()) return WriteScriptApi(o);
    StartTerminalLog(o.logLevel);
    if (o.logLevel <= static_cast<int>(engine::LogLevel::Assert)) StartProgressLine();
    // The window (or the off-screen context) first: without a display there is nothing to start.
    FrameOutput output;
    std::string outputError;
    if (!output.Open(o, outputError)) {
        Fatal((o.window ? "--window: " : "screenshots: ") + outputError);
        return 1;
    }

    engine::Application::Configure(o.platform, o.dataRoot);
    engine::Application::SetScriptSettings(o.scriptSettings);
    // Before the Lua environment is first made, which reads them.
    if (o.scriptTimeLimitSeconds >= 0) lua::LuaMgr::Settings.callTimeLimitSeconds = o.scriptTimeLimitSeconds;
    if (o.luaMemoryLimitMiB >= 0)
        lua::LuaMgr::Settings.memoryLimitBytes = static_cast<size_t>(o.luaMemoryLimitMiB) << 20;
    if (!WritableFolder(engine::Application::persistentDataPath())) {
        Fatal("the data folder '" + o.dataRoot + "' cannot be written");
        return 1;
    }
    settings::AppConst::ResetForPlatform();
    std::string package = o.package.empty() ? DefaultPackageFolder() : o.package;
    if (!InstallPackage(package, engine::Application::streamingAssetsFolder())) return 1;
    host::DesktopHostSettings hostSettings;
    ReadPackageSettings(engine::Application::streamingAssetsFolder(), hostSettings);

    RegisterAllTypes();
    RegisterAllBindings();
    if (!o.traceFile.empty()) engine::Trace::Start();
    bool loaded = false;
    {
        engine::WorldSettings settings;
        settings.paceToWallClock = o.realtime || o.window;
        settings.screenWidth = o.screenWidth;
        settings.screenHeight = o.screenHeight;
        engine::World world(settings);
        world.targetFrameRate = engine::Application::targetFrameRate();
        world.Service<host::DesktopHost>().Configure(hostSettings);
        // On the fixed step, a run repeats exactly: network answers land in the frame after they were
        // sent, whatever the network took.
        world.Service<engine::WebRequestService>().settings.settleEachFrame = !settings.paceToWallClock;

        HandleStopSignals();
        std::string scene = engine::Application::streamingAssetsFolder() + "/" + kFirstScene;
        loaded = engine::LoadScene(scene);
        if (loaded) {
            InputRecorder recorder(o.recordFile);
            if (!o.inputScript.empty())
                recorder.Around(world.input(), [&] { world.input().LoadScript(o.inputScript); });
            ScriptWatch watch;
            if (o.watch) watch.Start();
            RunStats stats;
            std::string statsError;
            if (!o.statsFile.empty() && !stats.Open(o.statsFile, o.statsEvery, statsError))
                engine::Log::Error("--stats-every: " + statsError + "; the run goes on without statistics");
            const double cpuBefore = CpuSeconds();
            const auto wallBefore = std::chrono::steady_clock::now();
            long long frames = RunFrames(world, o, output, recorder, watch, stats);
            recorder.Write(frames);
            if (gStopSignal)
                engine::Log::Info("Quillabent stopping on signal " + std::to_string(gStopSignal));
            // The script that was running has been ended; what shuts down from here runs its scripts as
            // usual.
            luabind::ClearInterrupt();
            engine::Log::Info("Quillabent stopped after " + std::to_string(frames) + " frames");
            LogRunCost(frames, CpuSeconds() - cpuBefore,
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count());
        } else {
            Fatal("the first scene could not be loaded; nothing to run");
        }
    }
    if (!o.traceFile.empty()) engine::Trace::Stop(o.traceFile);
    // The scene is gone; what still holds script functions lets go before the Lua state closes.
    Scripts::ShutDownShell();
    if (!loaded) return 1;
    return gStopSignal ? 128 + gStopSignal : 0;
}

}  // namespace app
