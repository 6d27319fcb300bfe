// The bridge's classes as the scripts see them: names, argument forms, what stays hidden.
#include "sdk/lua_bindings.h"

#include "sdk/atsdk.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

class ScriptView : public SdkWorld {
protected:
    qbtest::LogCapture log;
};

TEST_F(ScriptView, ScriptsReachTheBridgeByItsNames) {
    ProbeClass probe;
    Lua(R"(
        SDKAssist.umEvent("lvl", 3)
        SDKAssist.umEvent({"a", "b"})
        object = SDKAssist.umEventObject("k", "v")
        probeResults = table.concat({
            SDKAssist.CallStaticMethod("com.test.Probe", "m"),
            SDKAssist.CallStaticMethod("com.test.Probe", "m", {"a", "b"}),
            SDKAssist.CallStaticMethod("com.test.Probe", "n", 7),
            SDKAssist.CallStaticMethod("com.test.Probe", "n", true),
            SDKAssist.CallStaticMethod("com.test.Probe", "m", "a", "b", "c") }, " ")
        badText = select(2, pcall(SDKAssist.umEvent, "x", {}))
        badInt = select(2, pcall(SDKAssist.CallStaticMethod, "com.test.Probe", "n", 1 << 40))
        ATSDK.isBannerShowing = true
        ATSDK.setLoginAction(function(d) nativeLogin = d end)
        GameObject.Find("Entry"):GetComponent("SDKListener"):OnLogin("from-lua")
        local lc = GameObject("Login_Panel"):AddComponent("LoginController")
        lc:LoginCallBack("0;x")
    )");
    EXPECT_EQ(HostCalls("umEvent"), (Calls{{"lvl", "3"}, {"a", "b"}}));
    EXPECT_EQ(HostCalls("umEventObject"), (Calls{{"k", "v"}}));
    EXPECT_EQ(LuaText("probeResults"), "m() m(a,b) n(7) n(true) ");
    EXPECT_NE(LuaText("badText").find("strings expected"), std::string::npos);
    EXPECT_NE(LuaText("badInt").find("out of the int range"), std::string::npos);
    EXPECT_TRUE(sdk::ATSDK::isBannerShowing);
    EXPECT_EQ(LuaText("nativeLogin"), "from-lua");
    EXPECT_EQ(HostCalls("showToast"), (Calls{{"授权成功"}}));
    EXPECT_EQ(LuaText("ATSDK.AppID"), "ad-app-7");
    EXPECT_EQ(LuaText("ATSDK.AppKey"), "nil") << "the ad key stays native";
    EXPECT_EQ(LuaText("ATSDK.HasSplashAd()"), "false");
    EXPECT_EQ(LuaText("SDKListener.GetSDCardSandBoxDirPath()"), "");
    sdk::ATSDK::isBannerShowing = false;
}

TEST_F(ScriptView, AStoreRequestTableReadsAsItsThreeTexts) {
    struct Case {
        const char* table;
        bool ok;
        sdk::StoreCommand command;
    };
    const Case cases[] = {
        {R"({name = "bag", cmd = "set", args = '{"coins":1}'})", true, {"bag", "set", R"({"coins":1})"}},
        {R"({name = "bag", cmd = 3})", true, {"bag", "3", ""}},
        {R"({name = {}})", false, {}},
        {R"("bag")", false, {}},
    };
    lua_State* L = lua.L();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Lua((std::string("request = ") + c.table).c_str());
        lua_getglobal(L, "request");
        sdk::StoreCommand got;
        EXPECT_EQ(luabind::Converter<sdk::StoreCommand>::To(L, -1, got), c.ok);
        lua_pop(L, 1);
        EXPECT_EQ(got.name, c.command.name);
        EXPECT_EQ(got.cmd, c.command.cmd);
        EXPECT_EQ(got.args, c.command.args);
    }
}

}  // namespace
}  // namespace sdktest
