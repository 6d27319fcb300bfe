// The calls into the Android host: each operation reaches its host method with the activity first and the
// right arguments; the analytics events and CallStaticMethod by argument count; login and payment.
#include "sdk/sdk_assist.h"

#include "sdk/atsdk.h"
#include "sdk/entry_hooks.h"
#include "sdk_fixture.h"
#include "settings/app_const.h"

namespace sdktest {
namespace {

class BridgeCalls : public SdkWorld {
protected:
    BridgeCalls() {
        host::HostBehaviourSet answers;
        answers.returns = {{"umEvent", "ev-ok"}, {"umEventObject", "obj-ok"}};
        desktop.SetBehaviours(answers);
        desktop.ClearCalls();
    }
    qbtest::LogCapture log;
};

TEST_F(BridgeCalls, EveryOperationReachesItsHostMethodWithTheActivityFirst) {
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* method;
        std::vector<std::string> args;  // after the activity
    };
    const Case cases[] = {
        {"initVideo", [] { sdk::SDKAssist::initVideo(); }, "initVideo", {}},
        {"LoadInteractionAd", [] { sdk::SDKAssist::LoadInteractionAd("i1"); }, "loadInteractionAd", {"i1"}},
        {"ShowInteractionAd", [] { sdk::SDKAssist::ShowInteractionAd("i1"); }, "showInteractionAd", {"i1"}},
        {"LoadBanner", [] { sdk::SDKAssist::LoadBanner("b1"); }, "LoadBanner", {"b1"}},
        {"ShowBanner", [] { sdk::SDKAssist::ShowBanner("b1"); }, "showBanner", {"b1"}},
        {"HideBanner", [] { sdk::SDKAssist::HideBanner("b1"); }, "HideBanner", {"b1"}},
        {"LoadNative", [] { sdk::SDKAssist::LoadNative("n1"); }, "LoadNative", {"n1"}},
        {"showNative", [] { sdk::SDKAssist::showNative("n1"); }, "showNative", {"n1"}},
        {"CloseNative", [] { sdk::SDKAssist::CloseNative("n1"); }, "CloseNative", {"n1"}},
        {"showVideo", [] { sdk::SDKAssist::showVideo("v1"); }, "showVideo", {"v1"}},
        {"initUM", [] { sdk::SDKAssist::initUM(); }, "initUM", {}},
        {"nebulaFirstEvent", [] { sdk::SDKAssist::nebulaFirstEvent(); }, "nebulaFirstEvent", {}},
        {"nebulaActiveEvent", [] { sdk::SDKAssist::nebulaActiveEvent(3); }, "nebulaActiveEvent", {"3"}},
        {"wxZoblPay", [] { sdk::SDKAssist::wxZoblPay(100, 1); }, "wxZoblPay", {"100", "1"}},
        {"setPlayerInfo", [] { sdk::SDKAssist::setPlayerInfo("{}"); }, "setPlayerInfo", {host::kRedacted}},
        {"ShowAndroidToastMessage",
         [] { sdk::SDKAssist::ShowAndroidToastMessage("你好"); },
         "showToast",
         {"你好"}},
        {"SetVibrator", [] { sdk::SDKAssist::SetVibrator(); }, "setVibrator", {}},
        {"ATSDK.LoadBannerAd", [] { sdk::ATSDK::LoadBannerAd("b2"); }, "LoadBanner", {"b2"}},
        {"ATSDK.ShowBannerAd", [] { sdk::ATSDK::ShowBannerAd("b2"); }, "showBanner", {"b2"}},
        {"ATSDK.HideBannerAd", [] { sdk::ATSDK::HideBannerAd("b2"); }, "HideBanner", {"b2"}},
        {"ATSDK.LoadInteractionAd", [] { sdk::ATSDK::LoadInteractionAd("i2"); }, "loadInteractionAd", {"i2"}},
        {"ATSDK.ShowInteractionAd", [] { sdk::ATSDK::ShowInteractionAd("i2"); }, "showInteractionAd", {"i2"}},
        {"ATSDK.LoadNativeAd", [] { sdk::ATSDK::LoadNativeAd("n2"); }, "LoadNative", {"n2"}},
        {"ATSDK.ShowNativeAd", [] { sdk::ATSDK::ShowNativeAd("n2"); }, "showNative", {"n2"}},
        {"ATSDK.ShowNative", [] { sdk::ATSDK::ShowNative("n3"); }, "showNative", {"n3"}},
        {"ATSDK.CleanNativeAd", [] { sdk::ATSDK::CleanNativeAd("n3"); }, "CloseNative", {"n3"}},
    };
    const std::string activity = std::string("<") + host::kActivityClassName + ">";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        desktop.ClearCalls();
        c.call();
        std::vector<host::HostCall> calls = desktop.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        std::vector<std::string> expected = {activity};
        expected.insert(expected.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(calls[0].args, expected);
    }
    EXPECT_TRUE(log.Contains("[Host] toast: 你好"));
    EXPECT_TRUE(log.Contains("[Host] vibrate"));

    desktop.ClearCalls();
    settings::AppConst::isAdvertising = true;
    sdk::ATSDK::ShowInteractionAd("i2");
    EXPECT_TRUE(desktop.calls().empty()) << "ads are off";
}

TEST_F(BridgeCalls, AnalyticsEventsSendAValueOnlyForOneOrTwoArguments) {
    struct Case {
        std::vector<std::string> args;
        Calls umEvent;
        const char* result;
    };
    const Case cases[] = {
        {{}, {}, ""},
        {{"ad_video_over"}, {{"ad_video_over", "1"}}, "ev-ok"},
        {{"login", "null"}, {{"login", "null"}}, "ev-ok"},
        {{"a", "b", "c"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        desktop.ClearCalls();
        log.Clear();
        EXPECT_EQ(sdk::SDKAssist::umEvent(c.args), c.result);
        EXPECT_EQ(HostCalls("umEvent"), c.umEvent);
        EXPECT_EQ(log.Count("[Scripts]dot:" + (c.args.empty() ? std::string() : c.args[0])),
                  c.args.empty() ? 0 : 1);
        EXPECT_EQ(log.Count("[Scripts]SDKAssist umEvent return"), 1);
    }
}

TEST_F(BridgeCalls, ObjectEventsTakeExactlyTwoArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* joined;
        Calls umEventObject;
        const char* result;
    };
    const Case cases[] = {
        {{"shop", R"({"id":3})"}, R"(shop,{"id":3},)", {{"shop", R"({"id":3})"}}, "obj-ok"},
        {{"shop"}, "shop,", {}, ""},
        {{}, "", {}, ""},
        {{"a", "b", "c"}, "a,b,c,", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joined);
        desktop.ClearCalls();
        log.Clear();
        EXPECT_EQ(sdk::SDKAssist::umEventObject(c.args), c.result);
        EXPECT_EQ(HostCalls("umEventObject"), c.umEventObject);
        EXPECT_TRUE(log.Contains("[Scripts]SDKAssist umEventObject args:" + std::string(c.joined)));
        EXPECT_EQ(log.messages(engine::LogLevel::Warning),
                  c.umEventObject.empty() ? std::vector<std::string>{"[Scripts]SDKAssist invalid params "}
                                          : std::vector<std::string>{});
        EXPECT_EQ(log.Count("[Scripts]SDKAssist umEventObject return " + std::string(c.result)), 1);
    }
}

TEST_F(BridgeCalls, CallStaticMethodPassesUpToTwoArgumentsAfterTheActivity) {
    ProbeClass probe;
    struct Case {
        host::JavaArgs args;
        const char* joined;
        const char* result;
    };
    const Case cases[] = {
        {{}, "", "m()"},
        {{"a"}, "a,", "m(a)"},
        {{"a", "b"}, "a,b,", "m(a,b)"},
        {{"a", "b", "c"}, "a,b,c,", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joined);
        probe.calls.clear();
        log.Clear();
        EXPECT_EQ(sdk::SDKAssist::CallStaticMethod("com.test.Probe", "m", c.args), c.result);
        EXPECT_EQ(probe.calls.size(), *c.result ? 1u : 0u);
        EXPECT_TRUE(
            log.Contains("[Scripts]SDKAssist CallStaticMethod className:com.test.Probe methodName:m args:" +
                         std::string(c.joined)));
        EXPECT_EQ(log.Count("[Scripts]SDKAssist CallStaticMethod return " + std::string(c.result)), 1);
    }
}

TEST_F(BridgeCalls, AWeChatLoginSetsTheLoginTimeBeforeTheHostIsCalled) {
    struct Seen {
        int32_t loginTime;
        std::string arg;
    };
    std::vector<Seen> seen;
    host::JavaClassDef login;
    login.name = host::kHostClassName;  // in force over the desktop host's class while the test runs
    login.methods = {
        {"login", {host::JavaKind::Object, host::JavaKind::String}, false, [&](const host::JavaCall& call) {
             seen.push_back({loginTime, std::string(call.args[1].str())});
             return std::string();
         }}};
    int token = host::JavaBridge::DefineClass(std::move(login));

    struct Case {
        bool isWx;
        Seen expected;
    };
    const Case cases[] = {{true, {-2, "wx"}}, {false, {5, ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isWx);
        seen.clear();
        loginTime = 5;
        sdk::SDKAssist::login(c.isWx);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].loginTime, c.expected.loginTime);
        EXPECT_EQ(seen[0].arg, c.expected.arg);
    }
    host::JavaBridge::RemoveClass(host::kHostClassName, token);

    sdk::SetEntryHooks({});
    desktop.ClearCalls();
    sdk::SDKAssist::login(true);
    EXPECT_TRUE(log.Contains("[SDK] SDKAssist login: no login time is connected"));
    EXPECT_EQ(HostCalls("login"), (Calls{{"wx"}})) << "the login still goes out";
}

TEST_F(BridgeCalls, WxPayAnswersThePaymentHandlerAtOnce) {
    Lua(R"(
        paid = {}
        ATSDK.setPayHandle(function(s) paid[#paid + 1] = s end)
        SDKAssist.wxPay(600, 2)
        atOnce = table.concat(paid, ",")
        SDKAssist.wxZoblPay(600, 2)
        afterZobl = table.concat(paid, ",")
        local second = function(s) paid[#paid + 1] = "second:" .. s end
        ATSDK.PayHandle = second
        sameHandle = ATSDK.PayHandle == second
        SDKAssist.wxPay(1, 1)
    )");
    EXPECT_EQ(LuaText("atOnce"), "1") << "before any frame or host answer";
    EXPECT_EQ(LuaText("afterZobl"), "1") << "wxZoblPay waits for the host's OnPay";
    EXPECT_EQ(LuaText("sameHandle"), "true");
    EXPECT_EQ(LuaText("paid[2]"), "second:1");
    EXPECT_EQ(HostCalls("wxPay"), (Calls{{"600", "2"}, {"1", "1"}}));
    EXPECT_EQ(HostCalls("wxZoblPay"), (Calls{{"600", "2"}}));

    sdk::ATSDK::ReleaseHandlers();
    sdk::SDKAssist::wxPay(5, 5);  // no handler: the payment alone
    EXPECT_EQ(HostCalls("wxPay").size(), 3u);
}

}  // namespace
}  // namespace sdktest
