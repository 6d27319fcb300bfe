// Application: platform identity, folders, run settings, and device information.
//
// The platform is a setting, not a fact about this machine, so every platform's behaviour can run here.
// Folders come from one data root (the executable's --data): with root R,
//   persistent data  R/persistent
//   streaming        R/package          (on Android: "file://R/package" — the package is not a plain
//                                        folder there and is read through web-style requests)
//   data             R/app/Data
//   temporary cache  R/cache
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Platform { Linux, Android, IPhone, WindowsEditor, WindowsPlayer, MacOS };

// "linux", "android", "iphone", "windows-editor", "windows-player", "macos".
const char* PlatformName(Platform p);
bool ParsePlatform(std::string_view name, Platform& out);

struct Application {
    static Platform platform();
    static bool isMobilePlatform();
    static bool isEditor();
    // Sets the platform and derives every folder from the data root (created when missing).
    static void Configure(Platform platform, const std::string& dataRoot);
    static const std::string& dataRoot();

    static const std::string& persistentDataPath();
    static const std::string& streamingAssetsPath();
    static const std::string& dataPath();
    static const std::string& temporaryCachePath();
    // The streaming folder as a plain file-system path, whatever the platform reports.
    static const std::string& streamingAssetsFolder();

    static int targetFrameRate();
    static void set_targetFrameRate(int fps);  // also the current world's pacing
    static bool runInBackground;
    static int sleepTimeout;  // seconds; -1: the screen never sleeps
    static std::string version;
    static std::string productName;
    static std::string identifier;

    // Ends the run at the end of the current frame.
    static void Quit();

    // Settings the launcher hands to the scripts (the command line's --script-setting KEY=VALUE), so a
    // tester switches the game's own options (autoplay, a start mode) without another package.
    static void SetScriptSettings(std::map<std::string, std::string, std::less<>> settings);
    // The value given for `key`; empty when the launcher gave none.
    static std::optional<std::string> GetScriptSetting(std::string_view key);
};

struct SystemInfo {
    static std::string deviceModel();
    static std::string deviceName();
    // Stable for this data root: made once and kept in the persistent folder.
    static std::string deviceUniqueIdentifier();
    static std::string operatingSystem();
    static int processorCount();
    static int systemMemorySize();  // MB
    static std::string graphicsDeviceName();
    static std::string processorType();
    // What a phone's report would name about its graphics; headless there is no device to ask.
    static int graphicsMemorySize();  // MB
    static std::string graphicsDeviceVendor();
    static int graphicsDeviceID();
    static std::string graphicsDeviceVersion();
    static int graphicsShaderLevel();
    static bool supportsShadows();
    static bool supportsImageEffects();
};

}  // namespace engine
