/*
 * Sends named calls to the Android host and returns or discards its text. The operations go
 * through Host, which supplies the host class name; CallStaticMethod uses sdk::CallWithActivity
 * directly, since its class comes from the caller. Only showVideo and wxPay ask whether the call
 * succeeded. login also writes the login time through the entry hooks, and wxPay runs the payment
 * handler held by ATSDK.
 */
#include "sdk/sdk_assist.h"

#include "ecs/module_logs.h"
#include "host/desktop_host.h"
#include "sdk/atsdk.h"
#include "sdk/host_calls.h"
#include "sdk/shell_hooks.h"

namespace {

using GameMain::ECS::ValueList;
using Scripts::ScriptLog;

std::string Host(const char* method, const host::JavaArgs& args = {}, bool* ok = nullptr) {
    return sdk::CallWithActivity(host::kHostClassName, method, args, ok);
}

// "a,b," — every argument followed by a comma.
template <class Args, class TextOf>
std::string Joined(const Args& args, TextOf text) {
    std::string out;
    for (const auto& a : args) out.append(text(a)).push_back(',');
    return out;
}

}  // namespace

void SDKAssist::initVideo() {
    Host("initVideo");
}
void SDKAssist::LoadInteractionAd(const std::string& id) {
    // The strings are the host's own spelling, and Java method names are case-sensitive: this
    // sends "loadInteractionAd" with a small l, while LoadBanner sends "LoadBanner". Matching them
    // to the C++ names would ask for a different method.
    Host("loadInteractionAd", {id});
}
void SDKAssist::ShowInteractionAd(const std::string& id) {
    Host("showInteractionAd", {id});
}
void SDKAssist::LoadBanner(const std::string& id) {
    Host("LoadBanner", {id});
}
void SDKAssist::ShowBanner(const std::string& id) {
    Host("showBanner", {id});
}
void SDKAssist::HideBanner(const std::string& id) {
    Host("HideBanner", {id});
}
void SDKAssist::LoadNative(const std::string& id) {
    Host("LoadNative", {id});
}
void SDKAssist::showNative(const std::string& id) {
    Host("showNative", {id});
}
void SDKAssist::CloseNative(const std::string& id) {
    Host("CloseNative", {id});
}
bool SDKAssist::showVideo(const std::string& id) {
    bool ok = false;
    Host("showVideo", {id}, &ok);
    return ok;
}

std::string SDKAssist::umEvent(const std::vector<std::string>& args) {
    // The name is logged for a list of any length but zero, even one that sends nothing: three
    // arguments write this line and return "".
    if (!args.empty()) ScriptLog::Inst().Log("dot:{0}", {args[0]});
    std::string result;
    if (args.size() == 2)
        result = Host("umEvent", {args[0], args[1]});
    else if (args.size() == 1)
        result = Host("umEvent", {args[0], "1"});
    ScriptLog::Inst().Log("SDKAssist umEvent return");
    return result;
}

std::string SDKAssist::umEventObject(const std::vector<std::string>& args) {
    ScriptLog::Inst().Log("SDKAssist umEventObject args:{0}",
                          {Joined(args, [](const std::string& s) { return s; })});
    std::string result;
    if (args.size() == 2)
        result = Host("umEventObject", {args[0], args[1]});
    else
        ScriptLog::Inst().Warn("SDKAssist invalid params ");
    ScriptLog::Inst().Log("SDKAssist umEventObject return {0}", {result});
    return result;
}

void SDKAssist::initUM() {
    Host("initUM");
}

void SDKAssist::login(bool isWx) {
    // Goes first so that the login time is already -2 while the host call runs; another kind of
    // login leaves it untouched.
    if (isWx) sdk::SetLoginTime(-2, "SDKAssist login");
    Host("login", {isWx ? "wx" : ""});
}

void SDKAssist::nebulaFirstEvent() {
    Host("nebulaFirstEvent");
}
void SDKAssist::nebulaActiveEvent(int32_t type) {
    Host("nebulaActiveEvent", {type});
}

void SDKAssist::wxPay(int32_t money, int32_t scene) {
    bool ok = false;
    Host("wxPay", {money, scene}, &ok);
    // A payment the host refused (an exception, no host) is not reported as paid.
    if (!ok) return;
    // With no handler set the function object tests false and the payment ends quietly.
    if (luabind::LuaFunction handle = ATSDK::GetPayHandle()) handle.Call(std::string("1"));
}

void SDKAssist::wxZoblPay(int32_t money, int32_t scene) {
    Host("wxZoblPay", {money, scene});
}
void SDKAssist::setPlayerInfo(const std::string& info) {
    Host("setPlayerInfo", {info});
}
void SDKAssist::ShowAndroidToastMessage(const std::string& msg) {
    Host("showToast", {msg});
}
void SDKAssist::SetVibrator() {
    Host("setVibrator");
}

std::string SDKAssist::CallStaticMethod(const std::string& className, const std::string& methodName,
                                        const host::JavaArgs& args) {
    ScriptLog::Inst().Log(
        "SDKAssist CallStaticMethod className:{0} methodName:{1} args:{2}",
        {className, methodName, Joined(args, [](const host::JavaArg& a) { return a.Text(); })});
    std::string result;
    // The limit counts the caller's arguments, not the activity: two here become three in the Java
    // call. A longer list still writes both log lines but reaches no host method.
    if (args.size() <= 2) result = sdk::CallWithActivity(className, methodName, args);
    ScriptLog::Inst().Log("SDKAssist CallStaticMethod return {0}", {result});
    return result;
}
