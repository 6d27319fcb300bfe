/*
 * Turns the stored player JSON into a user-info request, and its answer into the server time and
 * the next loading stage. ZoblLogin stops with a toast when there is no pass; otherwise it gives
 * the client two callbacks, and the success one goes on only if ReadServerTime accepts the answer.
 * AppConst::PlayerInfo must be filled before the call.
 */
#include "sdk/zobl_login.h"

#include <openssl/crypto.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "ecs/module_logs.h"
#include "engine/json_reader.h"
#include "sdk/backend_client.h"
#include "sdk/sdk_assist.h"
#include "settings/app_const.h"

namespace sdk {
namespace {

using Scripts::ScriptLog;

constexpr const char* kLoginFailed = "登陆失败";

// Accepts an integer, or a string that is a decimal number to its last character: "1700" gives
// 1700, while "17x" is refused because parsing stops before the "x". `out` counts only when the
// result is true, since a refused string may already have changed it.
bool ReadServerTime(const nlohmann::json& doc, int64_t& out) {
    if (!doc.is_object()) return false;
    auto result = doc.find("result");
    if (result == doc.end() || !result->is_object()) return false;
    auto time = result->find("time");
    if (time == result->end()) return false;
    if (time->is_number_integer()) {
        out = time->get<int64_t>();
        return true;
    }
    if (time->is_string()) {
        const std::string& s = time->get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size();
    }
    return false;
}

}  // namespace

void ZoblLogin(BackendClient& client, std::function<void()> runLoadingStage) {
    // Declared outside the block so that the parsed player JSON is freed before the request is
    // made.
    std::string accountPass;
    {
        const engine::JsonResult player = engine::ReadJson(settings::AppConst::PlayerInfo);
        const nlohmann::json* result = nullptr;
        if (player.value.is_object()) {
            auto it = player.value.find("result");
            if (it != player.value.end() && it->is_object()) result = &*it;
        }
        // Without a result object this is an empty iterator; the test below checks `result` first
        // and so never compares it.
        auto pass = result ? result->find("accountPass") : nlohmann::json::const_iterator();
        if (!result || pass == result->end() || !pass->is_string()) {
            // Says what is missing or where the text is not JSON, never what the text holds.
            ScriptLog::Inst().Error(
                "{0}",
                {player.ok() ? "Entry OnLoginZOBL: the player information has no result.accountPass"
                             : engine::JsonFault("Entry OnLoginZOBL", "player information", player.error)});
            SDKAssist::ShowAndroidToastMessage(kLoginFailed);
            return;
        }
        accountPass = pass->get<std::string>();
        // The avatar is optional: when it is missing or not a string, the login goes on and
        // AvatarUrl keeps its earlier value.
        auto avatar = result->find("avatarUrl");
        if (avatar != result->end() && avatar->is_string())
            settings::AppConst::AvatarUrl = avatar->get<std::string>();
    }
    ScriptLog::Inst().Log("111111111111Entry avatarUrl:{0}", {settings::AppConst::AvatarUrl});

    // Holds its own copy of runLoadingStage, so it stays valid if it is called after ZoblLogin has
    // returned.
    auto onUserInfo = [runLoadingStage](const std::string& response) {
        ScriptLog::Inst().Log("111111111111Entry GetZOBLUserInfo:{0}", {response});
        int64_t serverTime = 0;
        const engine::JsonResult answer = engine::ReadJson(response);
        if (!ReadServerTime(answer.value, serverTime)) {
            // An answer without the user's data is a refused login, whatever its status said.
            ScriptLog::Inst().Error(
                "{0}",
                {answer.ok() ? "Entry GetZOBLUserInfo: the answer has no result.time"
                             : engine::JsonFault("Entry GetZOBLUserInfo", "user information", answer.error)});
            SDKAssist::ShowAndroidToastMessage(kLoginFailed);
            return;
        }
        // Set before the stage runs, so that the stage can already read it.
        settings::AppConst::ServerTime = serverTime;
        if (runLoadingStage) runLoadingStage();
    };
    auto onFailure = [](const std::string&) { SDKAssist::ShowAndroidToastMessage(kLoginFailed); };
    client.GetZOBLUserInfo(onUserInfo, onFailure, accountPass);
    // Wipes this function's copy once the request call has read it. A plain memset just before the
    // string dies could be optimized away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(accountPass.data(), accountPass.size());
}

}  // namespace sdk
