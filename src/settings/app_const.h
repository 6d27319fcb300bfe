// AppConst: the application's settings record (process-wide, no instances; the scripts name it "AppConst",
// C++ settings::AppConst). It has a folder of its own, just above the engine, because the shell, the Lua
// host, the device bridge and the games all read it; the scripts read and write its fields.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

struct AppConst {
    static bool IsResourceEditorMode;
    static bool IsStandaloneMode;
    // True on every platform except Android; set by ResetForPlatform() at start.
    static bool IsDebugMode;
    static constexpr const char* AppName = "Quillabent";
    static constexpr bool LuaByteMode = false;
    static constexpr bool IsUpdateMode = false;
    static constexpr const char* ResDir = "Res/";
    static constexpr const char* LuaTempDir = "lua/";
    static constexpr const char* ExtName = ".abpack";
    static constexpr const char* AssetDir = "StreamingAssets";
    static std::string AppVersion;
    static float ScreenWidth;
    static float ScreenHeight;
    static bool isAdvertising;
    static std::string PlayerInfo;  // holds the account pass: never logged
    static std::string AvatarUrl;
    static int64_t ServerTime;
    static bool isWhite;

    // Back to the initial values, with IsDebugMode as the engine's current platform implies.
    static void ResetForPlatform();
};

}  // namespace settings
