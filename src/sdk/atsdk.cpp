/*
 * Passes ad requests down to SDKAssist and carries results back up to whatever was registered for
 * them. The setters fill static slots, and the On... methods read those slots when a result
 * arrives, so the two halves meet in that shared state alone. Configure has to run before
 * OnSplashFinish, which reads the interstitial placement, and ReleaseHandlers has to run while the
 * Lua state behind the slots is still open.
 */
#include "sdk/atsdk.h"

#include <openssl/crypto.h>

#include "ecs/app_const.h"
#include "ecs/module_logs.h"
#include "sdk/sdk_assist.h"
#include "sdk/sdk_settings.h"

using Scripts::ScriptLog;

std::string ATSDK::AppID;
std::string ATSDK::InterstitialPlacementId;
bool ATSDK::isNativeShowing = false;
bool ATSDK::isRewardVideoShowing = false;
bool ATSDK::isInterstitialShowing = false;
bool ATSDK::isBannerShowing = false;
bool ATSDK::isSplashShowing = false;
std::string ATSDK::curLoadVideoAd;
luabind::LuaFunction ATSDK::rewardvideoSucAct, ATSDK::rewardvideoFailAct;
luabind::LuaFunction ATSDK::loginHandle, ATSDK::payHandle, ATSDK::ecpmHandle;
std::function<void(const std::string&)> ATSDK::loginAction;

namespace {

// Sits in the unnamed namespace rather than in the class, so other sources reach the key through
// AppKey() and cannot assign it.
std::string& AdKey() {
    static std::string key;
    return key;
}

}  // namespace

void ATSDK::Configure(const sdk::SdkSettings& settings) {
    AppID = settings.adAppId;
    InterstitialPlacementId = settings.interstitialPlacementId;
    std::string& key = AdKey();
    // Must come before the assignment: a longer key can move the string to a new buffer and free
    // the old one with its bytes still in it.
    OPENSSL_cleanse(key.data(), key.size());  // the old key leaves no copy behind
    key = settings.adAppKey;
}

// Returns a reference to the live string, so a later Configure changes what the caller sees.
const std::string& ATSDK::AppKey() {
    return AdKey();
}

// Afterwards the slots are empty, and a late result finds nothing to call.
void ATSDK::ReleaseHandlers() {
    rewardvideoSucAct.Reset();
    rewardvideoFailAct.Reset();
    loginHandle.Reset();
    payHandle.Reset();
    ecpmHandle.Reset();
    loginAction = nullptr;
}

void ATSDK::LoadBannerAd(const std::string& id) {
    SDKAssist::LoadBanner(id);
}
void ATSDK::ShowBannerAd(const std::string& id) {
    SDKAssist::ShowBanner(id);
}
void ATSDK::HideBannerAd(const std::string& id) {
    SDKAssist::HideBanner(id);
}
void ATSDK::LoadInteractionAd(const std::string& id) {
    SDKAssist::LoadInteractionAd(id);
}

// isAdvertising reads the other way round: true means that ads are skipped. Nothing is reported
// back in that case.
void ATSDK::ShowInteractionAd(const std::string& id) {
    if (!AppConst::isAdvertising) SDKAssist::ShowInteractionAd(id);
}

void ATSDK::LoadNativeAd(const std::string& id) {
    SDKAssist::LoadNative(id);
}
void ATSDK::ShowNativeAd(const std::string& id) {
    SDKAssist::showNative(id);
}
void ATSDK::ShowNative(const std::string& id) {
    SDKAssist::showNative(id);
}
void ATSDK::CleanNativeAd(const std::string& id) {
    SDKAssist::CloseNative(id);
}

void ATSDK::ShowRewardVideoAd(const std::string& id) {
    if (AppConst::isAdvertising) {
        // Grants the reward without a video. The handler runs before this method returns, so it
        // must be registered beforehand; "ad_video_over" is sent on this path too.
        OnRewardVideoSuc("");
        return;
    }
    if (!SDKAssist::showVideo(id)) {
        // No video will finish: the scripts hear of it the way they hear of any failed video.
        ScriptLog::Inst().Warn("ATSDK ShowRewardVideoAd: the host did not show the video");
        OnRewardVideoFail(false);
        return;
    }
    SDKAssist::umEvent({"ad_video_start", "null"});
}

void ATSDK::SetRewardVideoAction(luabind::LuaFunction sucAct, luabind::LuaFunction failAct) {
    rewardvideoSucAct = std::move(sucAct);
    rewardvideoFailAct = std::move(failAct);
}

void ATSDK::setLoginHandle(luabind::LuaFunction handle) {
    loginHandle = std::move(handle);
}
void ATSDK::setPayHandle(luabind::LuaFunction handle) {
    payHandle = std::move(handle);
}
void ATSDK::setEcpmHandle(luabind::LuaFunction handle) {
    ecpmHandle = std::move(handle);
}
void ATSDK::setLoginAction(std::function<void(const std::string&)> call) {
    loginAction = std::move(call);
}

void ATSDK::OnSplashFinish() {
    ScriptLog::Inst().Log("ATSDK OnSplashFinish ================ ");
    SDKAssist::initVideo();
    SDKAssist::LoadInteractionAd(InterstitialPlacementId);
}

void ATSDK::OnRewardVideoSuc(const std::string& data) {
    // Copies: a handler may replace the registration while it runs.
    if (luabind::LuaFunction suc = rewardvideoSucAct) suc.Call(data);
    // Sent even when no handler is registered.
    SDKAssist::umEvent({"ad_video_over"});
}

void ATSDK::OnRewardVideoFail(bool isclose) {
    if (luabind::LuaFunction fail = rewardvideoFailAct) fail.Call(isclose);
}

void ATSDK::OnLogin(const std::string& data) {
    ScriptLog::Inst().Log("OnLogin------");
    if (luabind::LuaFunction handle = loginHandle) handle.Call(data);
    // Read after the Lua handler has run, so an action which that handler sets already receives
    // this login.
    if (auto action = loginAction) action(data);
}

void ATSDK::OnPay(const std::string& data) {
    if (luabind::LuaFunction handle = payHandle) handle.Call(data);
}

void ATSDK::OnEcpm(const std::string& data) {
    if (luabind::LuaFunction handle = ecpmHandle) handle.Call(data);
}
