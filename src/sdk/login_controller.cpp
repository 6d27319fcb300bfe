/*
 * Receives the login result as an engine message, picks the toast text from its code and shows it
 * through SDKAssist.
 */
#include "sdk/login_controller.h"

#include "sdk/sdk_assist.h"

namespace sdk {

std::string LoginToastText(const std::string& msg) {
    // Exactly one ";" is accepted: "-1;no network" shows "no network", while "0;a;b" has two and
    // counts as failed.
    size_t split = msg.find(';');
    if (msg.empty() || split == std::string::npos || msg.find(';', split + 1) != std::string::npos)
        return "微信授权失败";
    std::string code = msg.substr(0, split), text = msg.substr(split + 1);
    if (code == "-1" || code == "-2") return text;
    if (code == "0") return "授权成功";
    return "授权失败";
}

bool LoginController::OnMessage(std::string_view method, const engine::MessageArg& arg) {
    if (method != kCallbackMethod) return false;
    LoginCallBack(arg.text());
    return true;
}

void LoginController::LoginCallBack(const std::string& msg) {
    SDKAssist::ShowAndroidToastMessage(sdk::LoginToastText(msg));
}

}  // namespace sdk
