// The Android host answering calls with an exception (the desktop host's "throws"): every caller gets
// the bridge's error line and an empty result, reports nothing as done that the host did not do, shows
// no credential the exception's text quotes, and the game goes on.
#include "ecs/app_const.h"
#include "sdk/atsdk.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

class HostExceptions : public SdkWorld {
protected:
    HostExceptions() {
        Lua(R"(
            got = {}
            local function record(tag) return function(v) got[#got + 1] = tag .. ":" .. tostring(v) end end
            ATSDK.SetRewardVideoAction(record("suc"), record("fail"))
            ATSDK.setPayHandle(record("pay"))
        )");
    }
    // The host throws for `methods` with `message`; a video it showed would be answered as watched.
    void Throw(const std::vector<std::string>& methods, const std::string& message) {
        host::HostBehaviourSet set;
        set.behaviours.push_back({"showVideo", -1, "", "OnVideoFinish", R"({"code":1})", 0, 0});
        for (const std::string& m : methods) set.throws[m] = message;
        desktop.SetBehaviours(set);
        desktop.ClearCalls();
        log.Clear();
    }
    std::string Got() { return LuaText("table.concat(got, ' ')"); }
    qbtest::LogCapture log;
};

TEST_F(HostExceptions, ACallAnsweredWithAnExceptionReportsNothingAsDone) {
    struct Case {
        const char* label;
        const char* chunk;                 // what the scripts do
        std::vector<const char*> methods;  // the host calls it makes
        const char* got;                   // what the scripts' handlers heard
    };
    const Case cases[] = {
        {"an ad", "ATSDK.ShowBannerAd('b1')", {"showBanner"}, ""},
        {"a rewarded video fails at once, and no start event goes out",
         "ATSDK.ShowRewardVideoAd('v1')",
         {"showVideo"},
         "fail:false"},
        {"a payment is not reported paid", "SDKAssist.wxPay(600, 2)", {"wxPay"}, ""},
        {"an analytics event returns nothing", "r = SDKAssist.umEvent({'level', '3'})", {"umEvent"}, ""},
        {"an object event returns nothing",
         "r = SDKAssist.umEventObject({'shop', '{}'})",
         {"umEventObject"},
         ""},
        {"any host method by name",
         "r = SDKAssist.CallStaticMethod('com.zobl.MyJavaClass', 'initUM', {})",
         {"initUM"},
         ""},
        {"a WeChat login", "SDKAssist.login(true)", {"login"}, ""},
        {"a toast", "SDKAssist.ShowAndroidToastMessage('hello')", {"showToast"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Throw(host::DesktopHost::MethodNames(), "the host broke");
        Lua("got = {}; r = ''");

        Lua(c.chunk);
        EXPECT_EQ(LuaText("r"), "");
        std::vector<host::HostCall> calls = desktop.calls();
        ASSERT_EQ(calls.size(), c.methods.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].method, c.methods[i]);
            EXPECT_TRUE(calls[i].threw);
            EXPECT_TRUE(log.Contains(std::string("[JavaBridge] com.zobl.MyJavaClass.") + c.methods[i] +
                                     " threw: the host broke"));
        }
        RunGameSeconds(world, 0.5);
        EXPECT_EQ(Got(), c.got);
        EXPECT_EQ(desktop.pendingAnswers(), 0u) << "a call that threw is answered by nothing";
    }

    // A host message whose handler calls the host twice goes on past the first exception.
    Throw(host::DesktopHost::MethodNames(), "the host broke");
    EXPECT_TRUE(entry->SendMessage("OnSplashFinish", engine::MessageArg("")));
    EXPECT_EQ(desktop.calls().size(), 2u) << "initVideo, then the interstitial";
}

// The key handling of the store-value command answering with an exception whose text quotes the
// credential it was given: no command goes out, the failure callback comes at once, and the
// credential is in no log line.
TEST_F(HostExceptions, AKeyMethodThatThrowsSendsNoCommandAndShowsNoCredential) {
    const std::string pass = "pass-H8-secret";
    struct Case {
        const char* method;
        std::string quoted;  // the credential the exception's text quotes
        const char* line;
    };
    const Case cases[] = {
        {"Jim", Keys().key1, "[Assist]GetZOBLSpace: no key material yet"},
        {"eg", pass, "[Assist]GetZOBLSpace: the host could not encode and sign the command"},
        {"Si", Keys().key1, "[Assist]GetZOBLSpace: the host could not encode and sign the command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        sdk::BackendClient fresh;
        fresh.Configure(Settings());
        fresh.Attach(assist);
        Throw({c.method}, "cannot use the key '" + c.quoted + "'");
        fresh.setKey(Keys().key1, Keys().key2);

        Outcome o;
        fresh.GetZOBLSpace(o.success(), o.failure(), {"bag", "set", R"({"coins":1})"}, pass, 7);
        EXPECT_EQ(o.failures, std::vector<std::string>{""}) << "failed at once";
        RunGameSeconds(world, 0.2);
        EXPECT_EQ(backend.count(), 0u);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_TRUE(log.Contains(std::string("[JavaBridge] com.zobl.MyJavaClass.") + c.method +
                                 " threw: cannot use the key '<String>'"));
        for (const std::string& line : log.messages()) {
            EXPECT_EQ(line.find(c.quoted), std::string::npos) << line;
            EXPECT_EQ(line.find(Keys().key2), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace sdktest
