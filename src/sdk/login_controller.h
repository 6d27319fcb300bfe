// LoginController: turns the host's WeChat authorisation result into a toast.
//
// The host sends the result as the message "LoginCallBack" to the object "Login_Panel" (the object and
// method below); the text is "<code>;<text>": "-1"/"-2" show the text, "0" shows "授权成功", any other
// code "授权失败", and anything that is not two parts split at ";" shows "微信授权失败".
#pragma once

#include <string>

#include "engine/component.h"

namespace sdk {

class LoginController : public engine::Component {
    ENGINE_COMPONENT("LoginController")

public:
    // Where the host is to send the authorisation result.
    static constexpr const char* kCallbackObject = "Login_Panel";
    static constexpr const char* kCallbackMethod = "LoginCallBack";

    LoginController() { SetCallbacks(0); }

    bool OnMessage(std::string_view method, const engine::MessageArg& arg) override;

    // The login request itself goes out through SDKAssist.login; the host is configured to answer to
    // kCallbackObject / kCallbackMethod, so nothing is sent from here.
    void SendWxLogin() {}
    void LoginCallBack(const std::string& msg);

    // Token handling belongs to the host layer; these stay for the scripts and do nothing.
    void isAccessTokenIsInvalid(const std::string& openid, const std::string& access_token,
                                const std::string& expires_in, const std::string& refresh_token,
                                const std::string& LIMIT_TIME) {}
    void wxOpenIdLogin(const std::string& OpenId) {}
    void refreshAccessToken(const std::string& openid, const std::string& refresh_token,
                            const std::string& expires_in) {}
};

// The toast LoginCallBack shows for `msg`.
std::string LoginToastText(const std::string& msg);

}  // namespace sdk
