// The start-up chain's backend login: the pass from the player information, the user-info request, the
// server time, the loading stage, and the toast when any of it fails.
#include "sdk/zobl_login.h"

#include "ecs/app_const.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

class ZoblLoginStep : public SdkWorld {
protected:
    qbtest::LogCapture log;
};

TEST_F(ZoblLoginStep, LogsInWithThePlayersPassOrShowsTheFailureToast) {
    const std::string info = "/api/collect/v1/user/my/info";
    struct Case {
        const char* label;
        const char* playerInfo;
        int status;
        const char* answer;
        bool sent;
        int64_t serverTime;  // 0: unchanged, and the toast instead of the loading stage
        const char* avatar;
    };
    const Case cases[] = {
        {"logged in", R"({"result":{"accountPass":"pass-G7","avatarUrl":"https://cdn.example/a.png"}})", 200,
         R"({"result":{"time":1700000000123,"nick":"x"}})", true, 1700000000123, "https://cdn.example/a.png"},
        {"time as text, no avatar", R"({"result":{"accountPass":"pass-G7"}})", 200,
         R"({"result":{"time":"1700000000456"}})", true, 1700000000456, ""},
        {"refused by status", R"({"result":{"accountPass":"pass-G7"}})", 401, R"({"msg":"expired"})", true, 0,
         ""},
        {"answer without the user", R"({"result":{"accountPass":"pass-G7"}})", 200, R"({"code":401})", true,
         0, ""},
        {"server error", R"({"result":{"accountPass":"pass-G7"}})", 500, R"({"code":500})", true, 0, ""},
        {"empty answer", R"({"result":{"accountPass":"pass-G7"}})", 200, "", true, 0, ""},
        {"answer not JSON", R"({"result":{"accountPass":"pass-G7"}})", 200, "<html>busy</html>", true, 0, ""},
        {"result not an object", R"({"result":{"accountPass":"pass-G7"}})", 200, R"({"result":[1700000000]})",
         true, 0, ""},
        {"time a fraction", R"({"result":{"accountPass":"pass-G7"}})", 200, R"({"result":{"time":1.5}})",
         true, 0, ""},
        {"time text not a number", R"({"result":{"accountPass":"pass-G7"}})", 200,
         R"({"result":{"time":"soon"}})", true, 0, ""},
        {"player information not JSON", "pass-G7", 200, "", false, 0, ""},
        {"player information without a pass", R"({"result":{"avatarUrl":"https://cdn.example/b.png"}})", 200,
         "", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppConst::ResetForPlatform();
        AppConst::PlayerInfo = c.playerInfo;
        backend.Answer(info, c.status, c.answer);
        size_t before = backend.count();
        loadingStages = 0;
        desktop.ClearCalls();
        log.Clear();

        sdk::ZoblLogin(client, [this] { ++loadingStages; });
        EXPECT_TRUE(
            RunUntil(world, [&] { return loadingStages > 0 || !desktop.callsOf("showToast").empty(); }));

        ASSERT_EQ(backend.count(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(backend.arrivals().back().headers["AccountPass"], "pass-G7");
        }
        EXPECT_EQ(AppConst::ServerTime, c.serverTime);
        EXPECT_EQ(AppConst::AvatarUrl, c.avatar);
        EXPECT_EQ(loadingStages, c.serverTime ? 1 : 0);
        EXPECT_EQ(HostCalls("showToast"), c.serverTime ? Calls{} : Calls{{"登陆失败"}});
        if (c.sent) {
            EXPECT_TRUE(log.Contains("[Scripts]111111111111Entry avatarUrl:" + std::string(c.avatar)));
        }
        if (c.status == 200 && c.sent) {
            EXPECT_TRUE(log.Contains("[Scripts]111111111111Entry GetZOBLUserInfo:" + std::string(c.answer)));
        }
    }
}

}  // namespace
}  // namespace sdktest
