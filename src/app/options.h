// The executable's command line.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"

namespace app {

struct Options {
    engine::Platform platform = engine::Platform::Android;  // the shipping target
    long long frames = -1;                                  // -1: not given
    double seconds = -1;                                    // -1: not given; never -0 or NaN
    std::string dataRoot = "qb-data";
    std::string package;  // the package folder to install; empty: the one next to the executable
    std::string inputScript;
    std::string screenshot;         // the last frame's picture
    long long screenshotEvery = 0;  // every Nth frame into screenshotEveryFolder
    std::string screenshotEveryFolder;
    std::set<long long> screenshotFrames;  // chosen frames into screenshotFolder
    std::string screenshotFolder;          // empty: "screenshots" under the data root
    std::string traceFile;                 // --trace: a Chrome trace-event file of the run
    long long statsEvery = 0;              // --stats-every N FILE: resource counts every Nth frame
    std::string statsFile;
    std::string recordFile;                // --record: the run's input as an input script
    std::string luaApiFile;                // --lua-api: write the scripts' API annotations and stop
    int logLevel = static_cast<int>(engine::LogLevel::Info);  // lowest level printed; above Assert: none
    bool window = false;
    bool realtime = false;
    bool watch = false;  // --watch: reload changed script files between frames
    int screenWidth = 1080, screenHeight = 1920;
    std::map<std::string, std::string, std::less<>> scriptSettings;  // --script-setting KEY=VALUE
    double scriptTimeLimitSeconds = -1;                              // -1: the Lua host's default
    long long luaMemoryLimitMiB = -1;                                // -1: the Lua host's default
    bool help = false;
    bool version = false;
};

// False with `error` set when the arguments cannot be read. "--x v" and "--x=v" are the same.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string UsageText();
const char* VersionText();

}  // namespace app
