// The development backend: each request answered as the game expects, the store-value request checked
// with what the desktop host's own signing produces, the settings it writes read back by the readers
// the game uses, and the server process started, asked and stopped.
#include "dev-backend/dev_backend.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dev-backend/deployment.h"
#include "engine/text_codecs.h"
#include "host/host_behaviours.h"
#include "host/host_crypto.h"
#include "host/host_settings.h"
#include "sdk/sdk_settings.h"
#include "support/test_world.h"

namespace {

using devbackend::BackendAnswer;
using devbackend::BackendRequest;
using nlohmann::json;

// One fixed pass, so that tests can look for it in answers and files.
constexpr const char* kPass = "0f3a9c2e7b1d4e6a8c0b2d4f6a8c0e1f";

// Binary mode keeps the bytes as they are on disk. A missing file reads as an empty text, which
// the parser or comparison after it has to catch.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the tests a backend with fresh keys and builds the requests sent to it. Requests go
// straight to Handle, without a socket.
class DevBackendTest : public ::testing::Test {
protected:
    // The backend takes a copy of config, so a test must change config before this call; later
    // changes do not reach it.
    devbackend::DevBackend MakeBackend() {
        auto keys = devbackend::BackendKeys::Generate();
        EXPECT_NE(keys, nullptr);
        return devbackend::DevBackend(config, std::move(keys), kPass);
    }

    // A null pass means no AccountPass header at all, while "" means a header with nothing in it.
    // The two take different ways through PassHolds.
    static BackendRequest Post(std::string path, std::string body = "{}", const char* pass = kPass) {
        BackendRequest r{"POST", std::move(path), {}, pass ? pass : "", pass != nullptr, std::move(body)};
        return r;
    }

    // What the host layer sends for a store command: args encrypted with key3 for this pass and id,
    // signed with key1 — through the host's own functions.
    std::string StoreBody(const devbackend::BackendKeys& keys, const std::string& cmd,
                          const std::string& args, int32_t accountId = 10001,
                          const std::string& pass = kPass) {
        // The way a host gets key3: load the private key, then unwrap key2 with key1 as the label.
        // This step fails if the padding, digest or label used on the two sides ever drift apart.
        host::HostKey hostKey;
        EXPECT_TRUE(hostKey.Load(keys.hostKeyPem()));
        std::string key3, encoded;
        EXPECT_TRUE(host::UnwrapKeyMaterial(hostKey, keys.key2(), keys.key1(), key3));
        EXPECT_TRUE(host::EncodeStoreArgs(args, pass, accountId, key3, encoded));
        // The signature covers the encoded text as sent, not the bytes it decodes to, as
        // SignatureHolds expects.
        const std::vector<uint8_t> bytes(encoded.begin(), encoded.end());
        // The name is fixed, so the store tests all read and write the one entry "wallet".
        return json{{"name", "wallet"},
                    {"cmd", cmd},
                    {"args", encoded},
                    {"sign", host::SignStoreArgs(bytes, keys.key1())}}
            .dump();
    }

    static json Body(const BackendAnswer& a) { return json::parse(a.body); }

    // GoogleTest makes a new fixture for each test, so changes to this do not leak into the next
    // one.
    devbackend::DevBackendConfig config;
};

// Covers a partial configuration, then one refusal for each kind of check in the parser.
TEST(DevBackendConfig, ReadsItsKeysAndRefusesWhatItDoesNotKnow) {
    devbackend::DevBackendConfig c;
    std::string error;
    ASSERT_TRUE(devbackend::ParseDevBackendConfig(
        R"({"accountId": 7, "nickName": "测试", "customConfig": {"combatSeconds": 30}, "redPacket": {"packets": []}})",
        c, error))
        << error;
    EXPECT_EQ(c.accountId, 7);
    EXPECT_EQ(c.nickName, "测试");
    EXPECT_EQ(c.customConfig["combatSeconds"], 30);

    // The rows cover the outer form, an unknown key (names are case-sensitive: "accountID" is not
    // "accountId"), the lower bound of the id, a slash in the path segment, and an array where an
    // object is needed.
    const struct {
        const char* text;
        const char* why;
    } refused[] = {
        {"[1]", "not a JSON object"},
        {R"({"accountID": 7})", "unknown key 'accountID'"},
        {R"({"accountId": 0})", "'accountId' has a value of the wrong form"},
        {R"({"redPacketAppId": "a/b"})", "'redPacketAppId' has a value of the wrong form"},
        {R"({"customConfig": []})", "'customConfig' has a value of the wrong form"},
    };
    for (const auto& r : refused) {
        // Starts from a value that is not the default, so an overwrite by a failed parse would
        // show.
        devbackend::DevBackendConfig kept;
        kept.nickName = "kept";
        EXPECT_FALSE(devbackend::ParseDevBackendConfig(r.text, kept, error)) << r.text;
        EXPECT_NE(error.find(r.why), std::string::npos) << error;
        EXPECT_EQ(kept.nickName, "kept") << "a refused file leaves the settings alone";
    }
}

// Sends the accepted requests first, then a table of refusals with the status each must get.
TEST_F(DevBackendTest, AnswersEachRequestAndRefusesWhatIsNotTheUsers) {
    config.customConfig = {{"combatSeconds", 30}};
    config.redPacket = {{"packets", json::array({{{"id", 1}}})}};
    devbackend::DevBackend backend = MakeBackend();

    BackendAnswer user = backend.Handle(Post("/api/collect/v1/user/my/info"));
    ASSERT_EQ(user.status, 200) << user.body;
    EXPECT_EQ(Body(user)["code"], 0);
    EXPECT_EQ(Body(user)["result"]["accountId"], 10001);
    // 1600000000000 ms lies in September 2020; a time given in seconds would be about a thousand
    // times smaller and fail.
    EXPECT_GT(Body(user)["result"]["time"].get<int64_t>(), 1600000000000) << "milliseconds since 1970";

    // This local request hides the fixture's config from here on. The backend already has its own
    // copy of that.
    BackendRequest config = {"GET",
                             "/api/collect/v1/gamebase/customconfig/final",
                             {{"appid", "wx.quillabent.dev"}, {"version", "1.0.0"}},
                             "",
                             false,
                             ""};
    EXPECT_EQ(Body(backend.Handle(config))["result"]["combatSeconds"], 30);
    BackendAnswer packets = backend.Handle({"GET", "/quillabent-dev/realpacket.json", {}, "", false, ""});
    EXPECT_EQ(packets.status, 200);
    // "packets" is looked up at the top level, since this document comes without a "result" around
    // it.
    EXPECT_EQ(Body(packets)["packets"].size(), 1u);
    EXPECT_EQ(backend.Handle(Post("/api/collect/v1/gamebase/user/ping")).status, 200);

    // The statuses also fix the order of the checks: a GET on a user path gives 405 although its
    // pass is right, and a foreign appid gives 404 although its version is good.
    const struct {
        BackendRequest request;
        int status;
    } refused[] = {
        {Post("/api/collect/v1/user/my/info", "{}", "not-the-pass"), 401},
        {Post("/api/collect/v1/user/my/info", "{}", ""), 401},
        {Post("/api/collect/v1/user/extra/info", "{}", nullptr), 401},
        {{"GET", "/api/collect/v1/user/my/info", {}, kPass, true, ""}, 405},
        {{"GET",
          "/api/collect/v1/gamebase/customconfig/final",
          {{"appid", "other"}, {"version", "1.0.0"}},
          "",
          false,
          ""},
         404},
        {Post("/api/collect/v1/gamebase/customconfig/final"), 405},
        {Post("/elsewhere"), 404},
    };
    for (const auto& r : refused) {
        BackendAnswer a = backend.Handle(r.request);
        EXPECT_EQ(a.status, r.status) << r.request.method << " " << r.request.path;
        // The status must stand in the body as well as in the HTTP answer.
        EXPECT_EQ(Body(a)["code"], r.status);
        EXPECT_EQ(a.body.find(kPass), std::string::npos) << "no answer repeats the pass";
    }
}

// Runs the store request with bodies made by the host's own code, so both sides of the encryption
// and signing are tested against each other.
TEST_F(DevBackendTest, StoresWhatTheHostSignedAndRefusesWhatDoesNotHold) {
    devbackend::DevBackend backend = MakeBackend();
    BackendAnswer material = backend.Handle(Post("/api/collect/v1/user/extra/info"));
    ASSERT_EQ(material.status, 200);
    EXPECT_EQ(Body(material)["result"]["key1"], backend.keys().key1());
    EXPECT_EQ(Body(material)["result"]["key2"], backend.keys().key2());

    const std::string store = "/api/collect/v1/gamebase/store/value";
    BackendAnswer set = backend.Handle(Post(store, StoreBody(backend.keys(), "set", R"({"Stone":14})")));
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(backend.stored().at("wallet"), R"({"Stone":14})");
    // The "get" carries an empty text as its args, so the value in the answer can have come just
    // from the earlier "set".
    BackendAnswer get = backend.Handle(Post(store, StoreBody(backend.keys(), "get", "")));
    EXPECT_EQ(Body(get)["result"]["value"], R"({"Stone":14})");

    // Everything but the signature stays valid. The replacement is proper base64, but 17 bytes
    // encode to 24 characters where a real signature has 44, so SameSecret refuses it by length.
    json tampered = json::parse(StoreBody(backend.keys(), "set", "{}"));
    tampered["sign"] = engine::Base64Encode("not the signature");
    // Each row passes the checks before the one it aims at. Arguments sealed for "another" are
    // signed correctly, but the pass is part of what the GCM tag covers, so decryption fails with
    // 401. With id 42 they decrypt and fail at the id with 403, and "drop" gets as far as the
    // command check.
    const struct {
        const char* what;
        std::string body;
        std::string pass;
        int status;
    } refused[] = {
        {"a signature that does not hold", tampered.dump(), kPass, 401},
        {"arguments sealed for another account pass",
         StoreBody(backend.keys(), "set", "{}", 10001, "another"), kPass, 401},
        {"another user's id", StoreBody(backend.keys(), "set", "{}", 42), kPass, 403},
        {"an unknown command", StoreBody(backend.keys(), "drop", "{}"), kPass, 400},
        {"a body without the four texts", R"({"name": "wallet", "cmd": "set"})", kPass, 400},
        {"a body that is not JSON", "name=wallet", kPass, 400},
    };
    for (const auto& r : refused) {
        // The request carries the right pass in every row, so Handle lets it through and the
        // refusal comes from StoreValue.
        BackendAnswer a = backend.Handle(Post(store, r.body, r.pass.c_str()));
        EXPECT_EQ(a.status, r.status) << r.what << ": " << a.body;
    }
    EXPECT_EQ(backend.stored().at("wallet"), R"({"Stone":14})") << "no refused request changed the value";
}

// Reads the files back through the settings readers instead of comparing their text, so a renamed
// key or changed layout fails here.
TEST_F(DevBackendTest, TheDeploymentIsReadByTheGamesOwnSettingsReaders) {
    devbackend::DevBackend backend = MakeBackend();
    qbtest::TempDir dir;
    std::string error;
    // Nothing listens on this port; WriteDeployment just writes the number into the addresses.
    ASSERT_TRUE(
        devbackend::WriteDeployment(dir.path(), 40123, backend.config(), backend.keys(), kPass, error))
        << error;

    sdk::SdkSettings sdk;
    ASSERT_TRUE(sdk::LoadSdkSettings(dir / "sdk_settings.json", sdk));
    EXPECT_EQ(sdk.backendUrl, "http://127.0.0.1:40123");
    EXPECT_EQ(sdk.wechatAppId, "wx.quillabent.dev");

    host::DesktopHostSettings hostSettings;
    ASSERT_TRUE(host::LoadDesktopHostSettings(dir / "host_settings.json", hostSettings));
    // host_settings.json holds the name of the key file, not the key, so equal texts show that the
    // reader followed that name to dev_host_key.pem.
    EXPECT_EQ(hostSettings.hostKeyPem, backend.keys().hostKeyPem());
    host::HostBehaviourSet answers;
    ASSERT_TRUE(host::ParseHostBehaviours(Read(dir / "dev_host_answers.json"), answers, error)) << error;
    ASSERT_EQ(answers.behaviours.size(), 1u);
    EXPECT_EQ(answers.behaviours[0].after, "login");
    EXPECT_EQ(answers.behaviours[0].answer, "OnLogin");
    // The reader keeps the behaviour's data as JSON text, so it is parsed once more to reach the
    // pass.
    EXPECT_EQ(json::parse(answers.behaviours[0].data)["result"]["accountPass"], kPass);

    for (const char* secret : {"dev_host_answers.json", "dev_host_key.pem"}) {
        struct stat st {};
        ASSERT_EQ(stat((dir / secret).c_str(), &st), 0);
        // The mask drops the file-type bits of st_mode and leaves the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << secret << " is its owner's only";
    }
    // A missing folder is refused, not created.
    EXPECT_FALSE(
        devbackend::WriteDeployment(dir / "missing", 1, backend.config(), backend.keys(), kPass, error));
}

// Starts the real program, so argument parsing, the ready file, the HTTP layer and the signal
// handling are covered as well.
TEST(DevBackendProcess, ListensOnLoopbackUntilItIsAskedToStop) {
    qbtest::TempDir dir;
    const std::string ready = dir / "ready";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without --port the program takes any free port, so parallel runs do not collide. execl
        // needs its list ended by a null of pointer type, hence the cast.
        execl(QB_DEV_BACKEND, QB_DEV_BACKEND, "--ready-file", ready.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails. _exit leaves at once, without running the exit handlers the
        // child copied from the test process.
        _exit(127);
    }
    int port = 0;
    // Waits up to 300 * 20 ms = 6 seconds. A file that is not there yet leaves port at 0, and
    // because it appears by a rename, a number that can be read is complete.
    for (int i = 0; i < 300 && port == 0; ++i) {
        std::ifstream in(ready);
        if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(port, 0) << "the backend never said it was ready";
    httplib::Client client("127.0.0.1", port);
    auto answer =
        client.Get("/api/collect/v1/gamebase/customconfig/final?appid=wx.quillabent.dev&version=1.0.0");
    // The result is false when no HTTP answer came back, so it is tested before being
    // dereferenced.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(json::parse(answer->body)["code"], 0);
    auto refused = client.Post("/api/collect/v1/user/my/info", "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401) << "a request without the pass it issued";

    // WIFEXITED is false for a process killed by the signal, so the last check passes just when
    // main handled SIGTERM and returned 0. waitpid also reaps the child.
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a clean stop on SIGTERM";
}

}  // namespace
