/*
 * Routes the host's result messages by name to handlers that pass them on: ads, login and payment
 * to ATSDK, the finished WeChat login to the loading hook, and a video on screen to the login
 * time. OnMessage is the entry point and looks the name up in a fixed table; IsVideoSuccess
 * decides which of the two video outcomes ATSDK is told.
 */
#include "sdk/sdk_listener.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "ecs/module_logs.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "sdk/atsdk.h"
#include "sdk/entry_hooks.h"

namespace sdk {

using Scripts::ScriptLog;

bool IsVideoSuccess(const std::string& info) {
    engine::JsonResult read = engine::ReadJson(info, {kMaxHostMessageBytes});
    if (!read.ok()) {
        engine::Log::Warning(engine::JsonFault("[SDK] host message", "OnVideoFinish", read.error) +
                             "; counted as a video not finished");
        return false;
    }
    const nlohmann::json& doc = read.value;
    if (!doc.is_object()) return false;
    auto it = doc.find("code");
    if (it == doc.end()) return false;
    if (it->is_number_integer() || it->is_number_unsigned()) return it->get<int64_t>() == 1;
    if (it->is_number_float()) return it->get<double>() == 1.0;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        int64_t v = 0;
        // from_chars skips no blanks and stops at the first character that does not fit, so the
        // end check matters: "1x" reads 1 but stops before the x and is false, as are " 1" and
        // "+1".
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && end == s.data() + s.size() && v == 1;
    }
    // Booleans, null, arrays and objects end here, so {"code": true} is not a success.
    return false;
}

bool SDKListener::OnMessage(std::string_view method, const engine::MessageArg& arg) {
    using Handler = void (SDKListener::*)(const std::string&);
    struct Entry {
        const char* name;
        Handler handler;
    };
    // OnMessage reaches a handler only if it is listed here; names are compared whole and with
    // their case.
    static const Entry entries[] = {
        {"OnSplashFinish", &SDKListener::OnSplashFinish},
        {"OnVideoFinish", &SDKListener::OnVideoFinish},
        {"OnWxLogin", &SDKListener::OnWxLogin},
        {"OnLogin", &SDKListener::OnLogin},
        {"OnPay", &SDKListener::OnPay},
        {"OnCallVideoShow", &SDKListener::OnCallVideoShow},
        {"OnEventEcpm", &SDKListener::OnEventEcpm},
    };
    for (const Entry& e : entries)
        if (method == e.name) {
            (this->*e.handler)(arg.text());
            return true;
        }
    return false;
}

void SDKListener::OnSplashFinish(const std::string& data) {
    ScriptLog::Inst().Log("SDKListener OnSplashFinish ================ {0}", {data});
    ATSDK::OnSplashFinish();
}

void SDKListener::OnVideoFinish(const std::string& info) {
    ScriptLog::Inst().Log("SDKListener OnVideoFinish ==============info == {0}", {info});
    if (sdk::IsVideoSuccess(info))
        ATSDK::OnRewardVideoSuc(info);
    else
        ATSDK::OnRewardVideoFail(false);
}

void SDKListener::OnWxLogin(const std::string&) {
    // `auto` copies the function, so the stage runs on its own copy even if it replaces the entry
    // hooks meanwhile.
    if (auto onLoading = sdk::GetEntryHooks().OnLoading)
        onLoading();
    else
        engine::Log::Warning("[SDK] SDKListener OnWxLogin: no loading stage is connected");
}

void SDKListener::OnLogin(const std::string& data) {
    ATSDK::OnLogin(data);
}
void SDKListener::OnPay(const std::string& data) {
    ATSDK::OnPay(data);
}
void SDKListener::OnCallVideoShow(const std::string&) {
    sdk::SetLoginTime(-1, "SDKListener OnCallVideoShow");
}
void SDKListener::OnEventEcpm(const std::string& data) {
    ATSDK::OnEcpm(data);
}

}  // namespace sdk
