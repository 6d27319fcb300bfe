// ATSDK: the scripts' ad and account facade. It forwards ad requests to SDKAssist, holds the Lua
// functions the scripts register for results (rewarded video, login, payment, eCPM) and calls them when
// SDKListener hands a result over.
//
//   ads            LoadBannerAd ... ShowRewardVideoAd: forwards (AppConst.isAdvertising skips ads)
//   registration   SetRewardVideoAction, setLoginHandle, setPayHandle, setEcpmHandle, setLoginAction
//   results        OnSplashFinish, OnRewardVideoSuc, OnRewardVideoFail, OnLogin, OnPay, OnEcpm
//   settings       Configure: the ad platform's id, key and interstitial placement id
//   no effect      Init, InitSplashAd, LoadSplashAd, ShowSplash, ReShowBanner, LoadRewardVideoAd,
//                  OnRewardVideoLoaded, OnNativeLoaded, OnNativeLoadFail; HasSplashAd answers false
//
// Handlers stay until the scripts replace them; a result with no handler is dropped. A handler that
// raises is logged by the Lua bridge and the game goes on. All static, main thread.
#pragma once

#include <functional>
#include <string>

#include "luabind/ref.h"

namespace sdk {
struct SdkSettings;
}

class ATSDK {
public:
    // The ad platform's application id, a setting; the scripts may read it.
    static std::string AppID;
    // The interstitial placement preloaded after the splash, a setting.
    static std::string InterstitialPlacementId;

    static bool isNativeShowing, isRewardVideoShowing, isInterstitialShowing, isBannerShowing,
        isSplashShowing;
    static std::string curLoadVideoAd;

    // Takes the ad platform's id, key and placement id from the settings.
    static void Configure(const sdk::SdkSettings& settings);
    // The ad platform's key (32 lower-case hex digits, or empty): a credential, never logged and not
    // shown to the scripts.
    static const std::string& AppKey();
    // Drops every registered handler: the shell calls it before it closes the Lua state.
    static void ReleaseHandlers();

    static void LoadBannerAd(const std::string& AdId_Banner);
    static void ShowBannerAd(const std::string& AdId_Banner);
    static void HideBannerAd(const std::string& AdId_Banner);
    static void LoadInteractionAd(const std::string& AdId_Inter);
    // Only when ads are not switched off (AppConst.isAdvertising false).
    static void ShowInteractionAd(const std::string& AdId_Inter);
    static void LoadNativeAd(const std::string& AdId_Native);
    static void ShowNativeAd(const std::string& AdId_Native);
    static void ShowNative(const std::string& id);
    static void CleanNativeAd(const std::string& id);
    // With AppConst.isAdvertising: success with "" at once; otherwise the video, then "ad_video_start";
    // when the host does not take the call (it failed or answered with an exception), the failure
    // handler with false at once, since no video will finish.
    static void ShowRewardVideoAd(const std::string& AdId_RewardVideo);

    static void SetRewardVideoAction(luabind::LuaFunction sucAct, luabind::LuaFunction failAct);
    static void setLoginHandle(luabind::LuaFunction handle);
    static void setPayHandle(luabind::LuaFunction handle);
    static void setEcpmHandle(luabind::LuaFunction handle);
    static void setLoginAction(std::function<void(const std::string&)> call);
    // The property PayHandle.
    static const luabind::LuaFunction& GetPayHandle() { return payHandle; }
    static void SetPayHandle(luabind::LuaFunction handle) { payHandle = std::move(handle); }

    // Preloads the ads: the video, then the interstitial placement.
    static void OnSplashFinish();
    // The success handler with `data`, then the analytics event "ad_video_over".
    static void OnRewardVideoSuc(const std::string& data);
    static void OnRewardVideoFail(bool isclose);
    // The login handler, then the native login action.
    static void OnLogin(const std::string& data);
    static void OnPay(const std::string& data);
    static void OnEcpm(const std::string& data);

    static void Init(bool isSplashAd) {}
    static void InitSplashAd() {}
    static void LoadSplashAd() {}
    static void ShowSplash() {}
    static void ReShowBanner(const std::string& ADId_Banner) {}
    static void LoadRewardVideoAd(const std::string& AdId_RewardVideo) {}
    static void OnRewardVideoLoaded(const std::string& AdId_RewardVideo) {}
    static void OnNativeLoaded(const std::string& AdId_Native) {}
    static void OnNativeLoadFail() {}
    static bool HasSplashAd() { return false; }

private:
    static luabind::LuaFunction rewardvideoSucAct, rewardvideoFailAct;
    static luabind::LuaFunction loginHandle, payHandle, ecpmHandle;
    static std::function<void(const std::string&)> loginAction;
};
