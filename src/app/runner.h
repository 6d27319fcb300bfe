// One run of the game: set up the platform, install the package, load the first scene, run frames.
#pragma once

#include "app/options.h"

namespace app {

// The first scene's file inside the package.
inline constexpr const char* kFirstScene = "first_scene.json";

// Returns the process exit code.
int Run(const Options& options);

}  // namespace app
