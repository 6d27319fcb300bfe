// One run of the game: set up the platform, install the package, load the first scene, run frames.
#pragma once

#include "app/options.h"

namespace app {

// The first scene's file inside the package.
inline constexpr const char* kFirstScene = "first_scene.json";
// Settings files the package may bring: the device bridge's (backend, ads) and the desktop host's.
inline constexpr const char* kSdkSettingsFile = "sdk_settings.json";
inline constexpr const char* kHostSettingsFile = "host_settings.json";

// Returns the process exit code: 0, 1 when the package or the first scene is missing, 128 + the signal
// when SIGINT or SIGTERM ended the run (the running script first, then the run after its frame).
int Run(const Options& options);

}  // namespace app
