// The path table: where the package, the sandbox and the Lua folders are on each platform, in release
// and in debug mode. Pure text work on the engine's three folders, so every column can be checked here.
//
//   PathKind       the six path properties of Scripts.Assist
//   PathInputs     the platform, the mode and the engine's folders P (persistent), S (streaming), D (data)
//   TablePath      one property's path, or nothing where the platform's column does not cover it
//
// Linux follows the Windows player column: both are standalone desktop players whose package folder is a
// plain folder next to the program.
#pragma once

#include <optional>
#include <string>

#include "engine/application.h"

namespace Scripts {

enum class PathKind { SandBoxPath, InPkgPath, LuaPath, DataPath, LuaPathOnSandBox, LuaPathOnPkg };

struct PathInputs {
    engine::Platform platform = engine::Platform::Android;
    bool debug = false;      // AppConst.IsDebugMode
    std::string persistent;  // P
    std::string streaming;   // S (on Android a "file://" address)
    std::string data;        // D
    std::string name;        // the application name in lower case
    std::string sdCard;      // SDKListener.GetSDCardSandBoxDirPath()
};

// "+" in the table is plain concatenation: nothing is normalised, so the texts are exactly the table's.
std::optional<std::string> TablePath(PathKind kind, const PathInputs& in);

}  // namespace Scripts
