// The settings file: what a good one sets, what makes it refused (all or nothing, the ad key never shown),
// and where the values end up.
#include <fstream>

#include "engine/web_service.h"
#include "sdk/atsdk.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

TEST(SdkSettingsFile, AGoodFileSetsEveryKey) {
    const char* text =
        R"({"backendUrl": "https://api.example.com//", "downloadUrl": "https://dl.example.com/",
        "wechatAppId": "wx0123", "redPacketAppId": "app42", "adAppId": "a1",
        "adAppKey": "00112233445566778899aabbccddeeff", "interstitialPlacementId": "b2",
        "connectTimeoutSeconds": 4, "timeoutSeconds": 12.5})";
    sdk::SdkSettings s;
    ASSERT_TRUE(sdk::ParseSdkSettings(text, s));
    EXPECT_EQ(s.backendUrl, "https://api.example.com") << "paths are appended, so no trailing '/'";
    EXPECT_EQ(s.downloadUrl, "https://dl.example.com");
    EXPECT_EQ(s.wechatAppId, "wx0123");
    EXPECT_EQ(s.redPacketAppId, "app42");
    EXPECT_EQ(s.adAppId, "a1");
    EXPECT_EQ(s.adAppKey, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(s.interstitialPlacementId, "b2");
    EXPECT_EQ(s.connectTimeoutSeconds, 4);
    EXPECT_EQ(s.timeoutSeconds, 12.5);
}

TEST(SdkSettingsFile, ABadFileGivesOneErrorLineAndLeavesTheSettingsAsTheyWere) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"", "not valid JSON at line 1, column 1: "},
        {R"(["https://api.example.com"])", "not a JSON object"},
        {R"({"backendUrl": "https://a", "backendURL": "https://b"})", "\"backendURL\" is not a setting"},
        {R"({"wechatAppId": 123})", "\"wechatAppId\" is not a string"},
        {R"({"adAppKey": "00112233445566778899AABBCCDDEEFF"})",
         "\"adAppKey\" is not 32 lower-case hexadecimal digits"},
        {R"({"adAppKey": "0011223344556677"})", "\"adAppKey\" is not 32 lower-case hexadecimal digits"},
        {R"({"timeoutSeconds": -1})", "\"timeoutSeconds\" is not a number of seconds"},
        {R"({"connectTimeoutSeconds": "10"})", "\"connectTimeoutSeconds\" is not a number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        qbtest::LogCapture log;
        sdk::SdkSettings s;
        s.backendUrl = "https://left.over";
        EXPECT_FALSE(sdk::ParseSdkSettings(c.text, s, "package/sdk_settings.json"));
        EXPECT_EQ(s.backendUrl, "https://left.over") << "nothing of the file is taken";
        EXPECT_EQ(s.adAppKey, "");
        std::vector<std::string> errors = log.messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("[SDK] settings 'package/sdk_settings.json': ") + c.line),
                  std::string::npos)
            << errors[0];
        EXPECT_EQ(errors[0].find("AABBCCDDEEFF"), std::string::npos) << "the ad key is not shown";
        EXPECT_EQ(errors[0].find("0011223344556677"), std::string::npos);
    }
}

TEST(SdkSettingsFile, ReadFromDiskOrMissing) {
    qbtest::TempDir dir;
    const std::string path = dir / "sdk_settings.json";
    std::ofstream(path) << R"({"wechatAppId": "wx9"})";
    sdk::SdkSettings s;
    ASSERT_TRUE(sdk::LoadSdkSettings(path, s));
    EXPECT_EQ(s.wechatAppId, "wx9");

    qbtest::LogCapture log;
    EXPECT_FALSE(sdk::LoadSdkSettings(dir / "absent.json", s));
    EXPECT_EQ(s.wechatAppId, "wx9");
    EXPECT_TRUE(log.Contains("absent.json': cannot be read"));
}

class SettingsInUse : public SdkWorld {};

TEST_F(SettingsInUse, TheAdIdsGoToATSDKAndTheTimeOutsToTheOwnersWorld) {
    EXPECT_EQ(sdk::ATSDK::AppID, "ad-app-7");
    EXPECT_EQ(sdk::ATSDK::AppKey(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(sdk::ATSDK::InterstitialPlacementId, "inter-9");

    sdk::SdkSettings s = Settings();
    s.connectTimeoutSeconds = 3;
    s.timeoutSeconds = 9;
    client.Configure(s);
    const auto& web = world.Service<engine::WebRequestService>().settings;
    EXPECT_EQ(web.connectTimeoutSeconds, 3);
    EXPECT_EQ(web.timeoutSeconds, 9);
    EXPECT_EQ(client.UlrHt, backend.base());

    // Without settings nothing is sent anywhere.
    client.Configure(sdk::SdkSettings{});
    Outcome o;
    client.GetZOBLInfo(o.success(), o.failure());
    EXPECT_EQ(o.failures, std::vector<std::string>{""});
    RunGameSeconds(world, 0.2);
    EXPECT_EQ(backend.count(), 0u);
}

}  // namespace
}  // namespace sdktest
