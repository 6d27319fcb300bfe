// Credentials stay out of every log line and every recorded host call through a whole login, key and
// store run, failures included.
#include "sdk/atsdk.h"
#include "sdk/sdk_assist.h"
#include "sdk/zobl_login.h"
#include "sdk_fixture.h"
#include "settings/app_const.h"

namespace sdktest {
namespace {

class Credentials : public SdkWorld {};

TEST_F(Credentials, ALoginAndStoreRunShowsNoneOfThem) {
    qbtest::LogCapture log;
    const std::string pass = "pass-H8-3f9d1c";
    const std::string adKey = "fedcba9876543210fedcba9876543210";
    const std::string player =
        R"({"result":{"accountPass":")" + pass + R"(","avatarUrl":"https://cdn.example/h.png"}})";
    const std::string storePath = "/api/collect/v1/gamebase/store/value";

    sdk::SdkSettings settings;
    std::string text = R"({"backendUrl": ")" + backend.base() + R"(", "adAppKey": ")" + adKey + R"("})";
    ASSERT_TRUE(sdk::ParseSdkSettings(text, settings));
    sdk::ATSDK::Configure(settings);
    client.Configure(settings);
    std::string upper = adKey;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
    sdk::SdkSettings refused;
    EXPECT_FALSE(sdk::ParseSdkSettings(R"({"adAppKey": ")" + upper + R"("})", refused));

    backend.Answer("/api/collect/v1/user/my/info", 200, R"({"result":{"time":1700000000000}})");
    backend.Answer("/api/collect/v1/user/extra/info", 200,
                   R"({"result":{"key1":")" + Keys().key1 + R"(","key2":")" + Keys().key2 + R"("}})");
    assist->StartCoroutine(client.HeartbeatLoop());

    settings::AppConst::PlayerInfo = player;
    sdk::SDKAssist::setPlayerInfo(player);
    sdk::ZoblLogin(client, [this] { ++loadingStages; });
    ASSERT_TRUE(RunUntil(world, [&] { return loadingStages == 1; }));

    Outcome keys;
    client.RsaRequest(keys.success(), keys.failure(), "");
    ASSERT_TRUE(RunUntil(world, [&] { return keys.answered(); }));
    client.setKey(Keys().key1, Keys().key2);

    Outcome stored, refusedStore;
    client.GetZOBLSpace(stored.success(), stored.failure(), {"bag", "set", R"({"coins":5})"}, pass, 1001);
    ASSERT_TRUE(RunUntil(world, [&] { return stored.answered(); }));
    nlohmann::json body = nlohmann::json::parse(backend.arrivals().back().body);
    EXPECT_TRUE(Keys().SignatureHolds(body["args"], body["sign"]));
    backend.Answer(storePath, 500, R"({"error":"later"})");
    client.GetZOBLSpace(refusedStore.success(), refusedStore.failure(), {"bag", "set", "{}"}, pass, 1001);
    ASSERT_TRUE(RunUntil(world, [&] { return refusedStore.answered(); }));
    RunGameSeconds(world, sdk::BackendClient::kHeartbeatSeconds);
    ASSERT_TRUE(RunUntil(world, [&] { return backend.count("/api/collect/v1/gamebase/user/ping") == 1; }));
    EXPECT_EQ(refusedStore.failures, std::vector<std::string>{R"({"error":"later"})"});

    std::vector<std::string> shown;
    for (const engine::LogEntry& e : log.entries()) {
        shown.push_back(e.message);
        shown.push_back(e.stackTrace);
    }
    for (const host::HostCall& c : desktop.calls()) {
        shown.insert(shown.end(), c.args.begin(), c.args.end());
        shown.push_back(c.result);
    }
    ASSERT_GT(shown.size(), 20u);
    const std::pair<const char*, std::string> secrets[] = {
        {"account pass", pass}, {"key1", Keys().key1},        {"key2", Keys().key2},   {"key3", Keys().key3},
        {"ad key", adKey},      {"ad key as refused", upper}, {"player JSON", player},
    };
    for (const auto& [what, secret] : secrets)
        for (const std::string& line : shown)
            EXPECT_EQ(line.find(secret), std::string::npos) << what << " in: " << line;
}

}  // namespace
}  // namespace sdktest
