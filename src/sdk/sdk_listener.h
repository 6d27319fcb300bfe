// SDKListener: the component on the start-up object that takes the Android host's result messages.
// Each message carries one string; the names are the contract with the host layer:
//
//   "OnSplashFinish"   ATSDK.OnSplashFinish()
//   "OnVideoFinish"    JSON with "code": 1 -> ATSDK.OnRewardVideoSuc(text), otherwise
//   OnRewardVideoFail(false) "OnWxLogin"        the WeChat login finished: the start-up component's loading
//   stage "OnLogin"          ATSDK.OnLogin(data) "OnPay"            ATSDK.OnPay(data) "OnCallVideoShow"  a
//   video ad is on screen: the login time becomes -1 "OnEventEcpm"      ATSDK.OnEcpm(data)
//
// The host delivers them on the main thread between frames (engine::GameObject::SendMessage).
#pragma once

#include <cstddef>
#include <string>

#include "engine/component.h"

namespace sdk {

class SDKListener : public engine::Component {
    ENGINE_COMPONENT("SDKListener")

public:
    SDKListener() { SetCallbacks(0); }

    bool OnMessage(std::string_view method, const engine::MessageArg& arg) override;

    void OnSplashFinish(const std::string& data);
    void OnVideoFinish(const std::string& info);
    void OnWxLogin(const std::string& data);
    void OnLogin(const std::string& data);
    void OnPay(const std::string& data);
    void OnCallVideoShow(const std::string& data);
    void OnEventEcpm(const std::string& data);

    // The sandbox folder on the SD card: none on this layer (the path table reads it).
    static std::string GetSDCardSandBoxDirPath() { return {}; }
};

// The largest result message read as JSON: the host's answers are a few fields.
inline constexpr size_t kMaxHostMessageBytes = 64 * 1024;
// True when `info` is a JSON object whose "code" converts to the integer 1 (1, 1.0 or "1"); a text that
// is not JSON is a warning line and false.
bool IsVideoSuccess(const std::string& info);

}  // namespace sdk
