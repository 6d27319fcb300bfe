// SDKAssist: the native side's calls into the Android host layer (ads, analytics, WeChat login and
// payment, toasts, vibration). Every operation makes a fresh instance of the host class
// "com.zobl.MyJavaClass", fetches the engine's current activity and calls one method with the activity
// first. Results that come back later (ad finished, login, payment) arrive as messages to SDKListener.
//
//   ads              initVideo, LoadInteractionAd, ShowInteractionAd, LoadBanner, ShowBanner, HideBanner,
//                    LoadNative, showNative, CloseNative, showVideo
//   analytics        umEvent, umEventObject, initUM, nebulaFirstEvent, nebulaActiveEvent
//   account, money   login, wxPay, wxZoblPay, setPlayerInfo
//   device           ShowAndroidToastMessage, SetVibrator
//   any host class   CallStaticMethod
//
// All static, main thread, callable from the scripts under these names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/java_value.h"

class SDKAssist {
public:
    static void initVideo();
    static void LoadInteractionAd(const std::string& id);
    static void ShowInteractionAd(const std::string& id);
    static void LoadBanner(const std::string& id);
    static void ShowBanner(const std::string& id);
    static void HideBanner(const std::string& id);
    static void LoadNative(const std::string& id);
    static void showNative(const std::string& id);
    static void CloseNative(const std::string& id);
    // Whether the host took the call (false when it failed or answered with an exception).
    static bool showVideo(const std::string& id);

    // Event name and value: two arguments as given, one with the value "1"; any other count sends
    // nothing and returns "". Returns the host's text.
    static std::string umEvent(const std::vector<std::string>& args);
    // Exactly two arguments, else a warning and "".
    static std::string umEventObject(const std::vector<std::string>& args);
    static void initUM();

    // A WeChat login sets the start-up component's login time to -2 before the host is called.
    static void login(bool isWx);
    static void nebulaFirstEvent();
    static void nebulaActiveEvent(int32_t type);
    // Calls the scripts' payment handler with "1" at once, without waiting for the host's result; not
    // when the host call itself failed.
    static void wxPay(int32_t money, int32_t scene);
    // Its result comes back through the "OnPay" message.
    static void wxZoblPay(int32_t money, int32_t scene);
    // The player's JSON: the host keeps it; nothing here logs it.
    static void setPlayerInfo(const std::string& info);
    static void ShowAndroidToastMessage(const std::string& msg);
    static void SetVibrator();

    // `methodName` of a new instance of `className` with the activity, then up to two arguments; three
    // or more call nothing and return "".
    static std::string CallStaticMethod(const std::string& className, const std::string& methodName,
                                        const host::JavaArgs& args);
};
