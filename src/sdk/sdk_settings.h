// The device bridge's settings: backend and download addresses, application ids, the ad platform's
// credentials and the request time-outs, read from the package's settings file ("sdk_settings.json").
//
//   SdkSettings        the settings themselves; empty strings when the file does not give them
//   ParseSdkSettings   from the file's text; all or nothing
//   LoadSdkSettings    from a file on disk
//
// File format (every key optional; README.md lists them):
//   { "backendUrl": "https://api.example.com", "downloadUrl": "https://dl.example.com",
//     "wechatAppId": "wx0123", "redPacketAppId": "app42", "adAppId": "a1", "adAppKey": "<32 hex digits>",
//     "interstitialPlacementId": "b2", "connectTimeoutSeconds": 10, "timeoutSeconds": 30,
//     "maxAnswerBytes": 1048576 }
//
// A file that cannot be read, is not JSON, has an unknown key or a value of the wrong form gives one
// error line and leaves the settings as they were (at start-up: empty, so the game runs with no backend
// and no ads), never half a configuration. The ad key is a credential: no line ever shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

struct SdkSettings {
    std::string backendUrl;               // scheme and host of the game-service backend, no trailing "/"
    std::string downloadUrl;              // scheme and host of the maker's download host
    std::string wechatAppId;              // the game's WeChat application id ("appid" of the custom config)
    std::string redPacketAppId;           // first path segment of the red-packet document
    std::string adAppId;                  // the ad platform's application id
    std::string adAppKey;                 // the ad platform's key: 32 lower-case hex digits; a credential
    std::string interstitialPlacementId;  // the interstitial preloaded after the splash
    double connectTimeoutSeconds = 10;    // 0: no limit
    double timeoutSeconds = 30;           // whole request; 0: no limit
    uint64_t maxAnswerBytes = 1 << 20;    // the largest backend answer read; 0: the engine's limit only
};

// False with an error line naming `origin` (a path, or any label); `out` is then left as it was.
bool ParseSdkSettings(std::string_view text, SdkSettings& out, std::string_view origin = "sdk settings");
bool LoadSdkSettings(const std::string& path, SdkSettings& out);

}  // namespace sdk
