// The host's result messages: what SDKListener does with each, the rewarded-video sequence through the
// desktop host, handlers that raise, and the WeChat authorisation toasts.
#include "sdk/atsdk.h"
#include "sdk/login_controller.h"
#include "sdk/sdk_assist.h"
#include "sdk_fixture.h"
#include "settings/app_const.h"

namespace sdktest {
namespace {

// Each test sends a host message to the "Entry" object and then looks at three records: the Lua
// table `got`, the native login list and the captured log. The SdkWorld destructor releases the
// handlers and resets the platform constants, so nothing set here reaches the next test.
class HostResults : public SdkWorld {
protected:
    // Each script handler appends "tag:value" to `got`, so order and repeats both show: a failed
    // video gives "fail:false", since tostring turns the boolean into text.
    HostResults() {
        Lua(R"(
            got = {}
            local function record(tag) return function(v) got[#got + 1] = tag .. ":" .. tostring(v) end end
            ATSDK.SetRewardVideoAction(record("suc"), record("fail"))
            ATSDK.setLoginHandle(record("login"))
            ATSDK.setPayHandle(record("pay"))
            ATSDK.setEcpmHandle(record("ecpm"))
        )");
        // A login result goes to this native action as well as to the Lua handle; the OnLogin row
        // below expects "user-1" in both records.
        sdk::ATSDK::setLoginAction([this](const std::string& data) { nativeLogins.push_back(data); });
        desktop.ClearCalls();
    }
    // Takes the JSON text itself, not a path. A parse error fails the test but returns only from
    // this helper, leaving the desktop host's behaviours as they were.
    void Behave(const char* behaviourFile) {
        host::HostBehaviourSet set;
        std::string error;
        ASSERT_TRUE(host::ParseHostBehaviours(behaviourFile, set, error)) << error;
        desktop.SetBehaviours(set);
    }
    std::string Got() { return LuaText("table.concat(got, ' ')"); }

    std::vector<std::string> nativeLogins;
    qbtest::LogCapture log;
};

// A video counts as watched when `code` is 1, be it 1, "1" or 1.0, and the success handler then
// gets the host's text unchanged. Another code, a missing one, an array or text that is not JSON
// gives the failure handler `false` and sends no umEvent.
TEST_F(HostResults, EachListenerMessageReachesItsHandler) {
    struct Case {
        const char* message;
        const char* data;
        const char* got;  // what the scripts' handlers received
        // Method, then its calls, then each call's arguments: `{{}}` is one call without
        // arguments, while an empty list expects no host call at all.
        std::vector<std::pair<const char*, Calls>> hostCalls;
        // 7 is a marker the loop writes before each message; a row that keeps it expects the
        // message to leave the login time alone, and only OnCallVideoShow turns it into -1.
        int32_t loginTime = 7;
        int loadings = 0;
        std::vector<std::string> native = {};
    };
    const std::vector<Case> cases = {
        {"OnSplashFinish", "splash", "", {{"initVideo", {{}}}, {"loadInteractionAd", {{"inter-9"}}}}},
        {"OnVideoFinish",
         R"({"code":1,"ecpm":3})",
         R"(suc:{"code":1,"ecpm":3})",
         {{"umEvent", {{"ad_video_over", "1"}}}}},
        {"OnVideoFinish", R"({"code":"1"})", R"(suc:{"code":"1"})", {{"umEvent", {{"ad_video_over", "1"}}}}},
        {"OnVideoFinish", R"({"code":1.0})", R"(suc:{"code":1.0})", {{"umEvent", {{"ad_video_over", "1"}}}}},
        {"OnVideoFinish", R"({"code":0})", "fail:false", {}},
        {"OnVideoFinish", R"({"code":"closed"})", "fail:false", {}},
        {"OnVideoFinish", R"({"msg":"no code"})", "fail:false", {}},
        {"OnVideoFinish", "[1]", "fail:false", {}},
        {"OnVideoFinish", "not json", "fail:false", {}},
        {"OnWxLogin", "ignored", "", {}, 7, 1},
        {"OnLogin", "user-1", "login:user-1", {}, 7, 0, {"user-1"}},
        {"OnPay", "paid-2", "pay:paid-2", {}},
        {"OnCallVideoShow", "", "", {}, -1},
        {"OnEventEcpm", "12.5", "ecpm:12.5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.data);
        Lua("got = {}");
        desktop.ClearCalls();
        loginTime = 7;
        loadingStages = 0;
        nativeLogins.clear();
        EXPECT_TRUE(entry->SendMessage(c.message, engine::MessageArg(c.data)));
        EXPECT_EQ(Got(), c.got);
        // Adding up the listed calls catches unlisted ones too: the splash row lists initVideo and
        // loadInteractionAd once each, so a third call of whatever method breaks the total of 2.
        size_t expectedCalls = 0;
        for (const auto& [method, calls] : c.hostCalls) {
            EXPECT_EQ(HostCalls(method), calls) << method;
            expectedCalls += calls.size();
        }
        EXPECT_EQ(desktop.calls().size(), expectedCalls) << "no other host call";
        EXPECT_EQ(loginTime, c.loginTime);
        EXPECT_EQ(loadingStages, c.loadings);
        EXPECT_EQ(nativeLogins, c.native);
    }
    EXPECT_TRUE(log.Contains("[Scripts]SDKListener OnSplashFinish ================ splash"));
    EXPECT_TRUE(log.Contains("[Scripts]ATSDK OnSplashFinish ================ "));
    EXPECT_TRUE(log.Contains("[Scripts]SDKListener OnVideoFinish ==============info == not json"));
    EXPECT_TRUE(log.Contains("[Scripts]OnLogin------"));
    // SendMessage reports whether a receiver took the message, so a name the listener lacks
    // returns false.
    EXPECT_FALSE(entry->SendMessage("OnSomethingElse", engine::MessageArg("x")));
}

// `isAdvertising` reads the other way round from its name: true skips the video. The success
// handler then gets an empty text at once, showVideo is never called, and so neither scripted
// answer fires and the login time stays 7.
TEST_F(HostResults, TheRewardedVideoSequenceFollowsTheAdSwitch) {
    struct Case {
        const char* label;
        bool isAdvertising;
        int code;
        const char* got;
        Calls showVideo, umEvent;
        int32_t loginTime;
    };
    const Case cases[] = {
        {"video watched",
         false,
         1,
         R"(suc:{"code":1})",
         {{"v1"}},
         {{"ad_video_start", "null"}, {"ad_video_over", "1"}},
         -1},
        {"video closed early", false, 0, "fail:false", {{"v1"}}, {{"ad_video_start", "null"}}, -1},
        {"ads switched off", true, 1, "suc:", {}, {{"ad_video_over", "1"}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both answers hang on showVideo: the on-screen report has no delay, the result comes 2.0
        // game seconds later with this row's code.
        std::string file = R"({"behaviours": [{"after": "showVideo", "answer": "OnCallVideoShow"},
            {"after": "showVideo", "delay": 2.0, "answer": "OnVideoFinish", "data": {"code": )" +
                           std::to_string(c.code) + "}}]}";
        Behave(file.c_str());
        Lua("got = {}");
        desktop.ClearCalls();
        loginTime = 7;
        settings::AppConst::isAdvertising = c.isAdvertising;
        // `atOnce` is taken inside the same chunk, before a frame can run, which separates a
        // synchronous answer from one the host delivers later.
        Lua(R"(ATSDK.ShowRewardVideoAd("v1"); atOnce = table.concat(got, " "))");
        EXPECT_EQ(LuaText("atOnce"), c.isAdvertising ? c.got : "")
            << "only the switched-off ad answers at once";
        // 1.9 s stops just short of the 2.0 s delay and the next 0.2 s passes it, at 2.1 s. For
        // the switched-off row the same checks show that no second answer follows.
        RunGameSeconds(world, 1.9);
        EXPECT_EQ(Got(), c.isAdvertising ? c.got : "");
        RunGameSeconds(world, 0.2);
        EXPECT_EQ(Got(), c.got);
        EXPECT_EQ(HostCalls("showVideo"), c.showVideo);
        EXPECT_EQ(HostCalls("umEvent"), c.umEvent);
        EXPECT_EQ(loginTime, c.loginTime) << "the host reports the video on screen";
    }
}

TEST_F(HostResults, AHandlerThatRaisesIsLoggedAndTheGameGoesOn) {
    // Replaces both recording handlers, so video results no longer show up in `got`; the nil
    // leaves failures without a handler.
    Lua(R"(ATSDK.SetRewardVideoAction(function(info) error("reward table broke") end, nil))");
    entry->SendMessage("OnVideoFinish", engine::MessageArg(R"({"code":1})"));
    EXPECT_TRUE(log.Contains("reward table broke"));
    bool logged = false;
    // find() == 0 asks for "LuaException" at the very start of an entry logged at Exception level,
    // not just somewhere in the text.
    for (const engine::LogEntry& e : log.entries())
        logged = logged || (e.level == engine::LogLevel::Exception && e.message.find("LuaException") == 0);
    EXPECT_TRUE(logged);
    EXPECT_EQ(HostCalls("umEvent"), (Calls{{"ad_video_over", "1"}})) << "the event still goes out";

    entry->SendMessage("OnVideoFinish", engine::MessageArg(R"({"code":0})"));  // no failure handler: dropped
    world.RunFrames(3);
    entry->SendMessage("OnPay", engine::MessageArg("after"));
    EXPECT_EQ(Got(), "pay:after");

    sdk::ATSDK::ReleaseHandlers();
    // True here only means the listener still has the method; the unchanged `got` below shows that
    // no script handler ran.
    for (const char* message : {"OnLogin", "OnPay", "OnEventEcpm", "OnVideoFinish"})
        EXPECT_TRUE(entry->SendMessage(message, engine::MessageArg(R"({"code":1})")));
    EXPECT_EQ(Got(), "pay:after") << "results without handlers are dropped";
}

// The message is "code;text" and must split into exactly two parts. Codes -2 and -1 show the
// host's text, 0 shows a fixed success toast, and another or empty code a fixed failure toast.
// "0;" still has two parts and succeeds; "ok", an empty message and "0;a;b" do not, and get the
// WeChat failure toast.
TEST_F(HostResults, TheAuthorisationResultBecomesAToast) {
    engine::GameObject* panel = world.CreateGameObject(sdk::LoginController::kCallbackObject);
    ASSERT_NE(panel->AddComponent("LoginController"), nullptr);
    struct Case {
        const char* msg;
        const char* toast;
    };
    const Case cases[] = {
        {"-2;cancelled", "cancelled"}, {"-1;denied", "denied"}, {"0;x", "授权成功"},    {"0;", "授权成功"},
        {"5;x", "授权失败"},           {";x", "授权失败"},      {"ok", "微信授权失败"}, {"", "微信授权失败"},
        {"0;a;b", "微信授权失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        desktop.ClearCalls();
        EXPECT_TRUE(panel->SendMessage(sdk::LoginController::kCallbackMethod, engine::MessageArg(c.msg)));
        EXPECT_EQ(HostCalls("showToast"), (Calls{{c.toast}}));
    }

    // The whole way round: the login request, the host's answer to the panel a frame later.
    Behave(
        R"({"behaviours": [{"after": "login", "object": "Login_Panel", "answer": "LoginCallBack", "data": "-2;用户取消"}]})");
    desktop.ClearCalls();
    sdk::SDKAssist::login(true);
    // Nothing is shown inside the login call itself; the answer needs the next Step to reach the
    // panel.
    EXPECT_TRUE(HostCalls("showToast").empty());
    world.Step();
    EXPECT_EQ(HostCalls("showToast"), (Calls{{"用户取消"}}));
    EXPECT_TRUE(log.Contains("[Host] toast: 用户取消"));
}

}  // namespace
}  // namespace sdktest
