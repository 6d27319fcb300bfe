// The backend client against a fake backend on 127.0.0.1: what each request carries, how failures come
// back, the heartbeat's schedule, the signed store-value command, and which addresses it will talk to.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "sdk/backend_url.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

class BackendRequests : public SdkWorld {
protected:
    // Sends one request and runs the world until its callback came.
    Outcome Send(const std::function<void(Outcome&)>& send) {
        Outcome o;
        send(o);
        EXPECT_TRUE(RunUntil(world, [&] { return o.answered(); }));
        return o;
    }
    qbtest::LogCapture log;
};

TEST_F(BackendRequests, EachRequestArrivesAsTheBackendReadsIt) {
    client.setKey(Keys().key1, Keys().key2);
    const std::string pass = "pass-A1", storePass = "pass-B2";
    using Headers = std::map<std::string, std::string>;
    struct Case {
        const char* label;
        std::function<void(Outcome&)> send;
        const char* method;
        const char* path;
        const char* query;
        Headers headers;
        const char* body;  // null: the signed store-value body, opened below as the backend opens it
    };
    const Headers json = {{"AccountPass", pass}, {"Content-Type", "application/json"}};
    const Case cases[] = {
        {"user info, whose pass is then kept",
         [&](Outcome& o) { client.GetZOBLUserInfo(o.success(), o.failure(), pass); }, "POST",
         "/api/collect/v1/user/my/info", "", json, "{}"},
        {"heartbeat with the kept pass, not its argument",
         [&](Outcome& o) { client.HeartRequest(o.success(), o.failure(), "other-pass"); }, "POST",
         "/api/collect/v1/gamebase/user/ping", "", json, "{}"},
        {"key material with the kept pass",
         [&](Outcome& o) { client.RsaRequest(o.success(), o.failure(), "other-pass"); }, "POST",
         "/api/collect/v1/user/extra/info", "", json, "{}"},
        {"store value with its own pass",
         [&](Outcome& o) {
             client.GetZOBLSpace(o.success(), o.failure(), {"bag", "set", R"({"coins":120})"}, storePass,
                                 1001);
         },
         "POST",
         "/api/collect/v1/gamebase/store/value",
         "",
         {{"AccountPass", storePass}, {"Content-Type", "application/json; charset=UTF-8"}},
         nullptr},
        {"custom configuration with the escaped WeChat id",
         [&](Outcome& o) { client.GetZOBLInfo(o.success(), o.failure()); },
         "GET",
         "/api/collect/v1/gamebase/customconfig/final",
         "appid=wx5f%263&version=1.0.0",
         {},
         ""},
        {"red-packet document on the download host",
         [&](Outcome& o) { client.GetJsonData(o.success(), o.failure()); },
         "GET",
         "/dl/app%2042/realpacket.json",
         "",
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        size_t before = backend.count();
        Outcome o = Send(c.send);
        ASSERT_EQ(backend.count(), before + 1);
        Arrival a = backend.arrivals().back();
        EXPECT_EQ(a.method, c.method);
        EXPECT_EQ(a.path, c.path);
        EXPECT_EQ(a.query, c.query);
        EXPECT_EQ(a.headers, c.headers);
        EXPECT_EQ(o.successes, std::vector<std::string>{"{\"path\":\"" + std::string(c.path) + "\"}"});
        EXPECT_TRUE(o.failures.empty());
        if (c.body) {
            EXPECT_EQ(a.body, c.body);
            continue;
        }
        nlohmann::ordered_json body = nlohmann::ordered_json::parse(a.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << a.body;
        std::vector<std::string> order;
        for (const auto& item : body.items()) order.push_back(item.key());
        EXPECT_EQ(order, (std::vector<std::string>{"name", "cmd", "args", "sign"}));
        EXPECT_EQ(body["name"], "bag");
        EXPECT_EQ(body["cmd"], "set");
        const std::string encoded = body["args"], sign = body["sign"];
        EXPECT_TRUE(Keys().SignatureHolds(encoded, sign));
        nlohmann::json opened;
        ASSERT_TRUE(Keys().Decode(encoded, a.headers["AccountPass"], opened));
        EXPECT_EQ(opened, (nlohmann::json{{"args", R"({"coins":120})"}, {"accountId", 1001}}));
        EXPECT_FALSE(Keys().Decode(encoded, pass, opened)) << "the arguments are bound to their account";
    }
}

TEST_F(BackendRequests, AFailedRequestCallsTheFailureCallbackOnceWithTheBody) {
    const std::string path = "/api/collect/v1/gamebase/customconfig/final";
    struct Case {
        const char* label;
        int status;  // 0: nobody listens
        const char* body;
    };
    const Case cases[] = {
        {"server error with a body", 500, R"({"error":"db down"})"},
        {"not found, empty", 404, ""},
        {"refused connection", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        client.UlrHt = c.status ? backend.base() : "http://127.0.0.1:" + std::to_string(ClosedPort());
        if (c.status) backend.Answer(path, c.status, c.body);
        Outcome o = Send([&](Outcome& o) { client.GetZOBLInfo(o.success(), o.failure()); });
        EXPECT_TRUE(o.successes.empty());
        EXPECT_EQ(o.failures, std::vector<std::string>{c.body});
        EXPECT_TRUE(log.Contains("[Assist]request " + client.UlrHt + path));
    }
}

TEST_F(BackendRequests, AnAnswerLongerThanTheSettingFailsWithoutItsBody) {
    const std::string path = "/api/collect/v1/gamebase/customconfig/final";
    sdk::SdkSettings settings;
    settings.backendUrl = backend.base();
    settings.maxAnswerBytes = 1000;
    client.Configure(settings);
    backend.Answer(path, 200, std::string(5000, 'x'));
    Outcome o = Send([&](Outcome& o) { client.GetZOBLInfo(o.success(), o.failure()); });
    EXPECT_TRUE(o.successes.empty());
    EXPECT_EQ(o.failures, std::vector<std::string>{""});
    EXPECT_TRUE(log.Contains("The response is larger than 1000 bytes"));

    backend.Answer(path, 200, std::string(1000, 'x'));
    o = Send([&](Outcome& o) { client.GetZOBLInfo(o.success(), o.failure()); });
    EXPECT_EQ(o.successes, std::vector<std::string>{std::string(1000, 'x')});
}

TEST_F(BackendRequests, AnEmptyAccountPassGoesAsAnEmptyHeaderAndIsNotKept) {
    // A parsing server drops an empty header, so this one reads the bytes as sent.
    RawRecorder raw;
    client.UlrHt = raw.base();
    Send([&](Outcome& o) { client.GetZOBLUserInfo(o.success(), o.failure(), ""); });
    EXPECT_FALSE(client.HasAccountPass());
    Outcome silent;
    client.HeartRequest(silent.success(), silent.failure(), "");
    client.RsaRequest(silent.success(), silent.failure(), "");

    Send([&](Outcome& o) { client.GetZOBLUserInfo(o.success(), o.failure(), "pass-C3"); });
    Send([&](Outcome& o) { client.GetZOBLUserInfo(o.success(), o.failure(), ""); });
    Send([&](Outcome& o) { client.HeartRequest(o.success(), o.failure(), ""); });

    std::vector<std::string> requests = raw.requests();
    ASSERT_EQ(requests.size(), 4u) << "nothing is sent without a kept pass";
    EXPECT_EQ(RawHeader(requests[0], "AccountPass"), "");
    EXPECT_EQ(RawHeader(requests[1], "AccountPass"), "pass-C3");
    EXPECT_EQ(RawHeader(requests[2], "AccountPass"), "");
    EXPECT_EQ(RawHeader(requests[3], "AccountPass"), "pass-C3") << "the empty pass left the kept one";
    EXPECT_NE(requests[3].find("POST /api/collect/v1/gamebase/user/ping "), std::string::npos);
    EXPECT_FALSE(silent.answered());
}

TEST_F(BackendRequests, TheHeartbeatIsSilentUntilAPassIsKeptThenBeatsEvery300GameSeconds) {
    const std::string ping = "/api/collect/v1/gamebase/user/ping";
    const double start = world.clock().time;
    assist->StartCoroutine(client.HeartbeatLoop());
    auto runTo = [&](double t) { RunGameSeconds(world, start + t - world.clock().time); };

    runTo(301);
    EXPECT_EQ(backend.count(), 0u) << "the beat at 300 s had no pass to send";
    Send([&](Outcome& o) { client.GetZOBLUserInfo(o.success(), o.failure(), "pass-D4"); });

    runTo(599.9);
    EXPECT_EQ(backend.count(ping), 0u);
    runTo(600.1);
    ASSERT_TRUE(RunUntil(world, [&] { return backend.count(ping) == 1; }));
    EXPECT_EQ(backend.arrivals().back().headers["AccountPass"], "pass-D4");
    runTo(899.9);
    EXPECT_EQ(backend.count(ping), 1u);
    runTo(900.1);
    ASSERT_TRUE(RunUntil(
        world, [&] { return log.Count("[Scripts][Assist]心跳返回{\"path\":\"" + ping + "\"}") == 2; }));

    // A failed beat is only logged, and the next one still comes.
    backend.Answer(ping, 503, "busy");
    runTo(1200.1);
    ASSERT_TRUE(RunUntil(world, [&] { return log.Contains("[Scripts][Assist]心跳返回busy"); }));
    runTo(1500.1);
    ASSERT_TRUE(RunUntil(world, [&] { return backend.count(ping) == 4; }));
}

TEST_F(BackendRequests, AStoreValueCommandWithoutUsableKeyMaterialIsNotSent) {
    struct Case {
        const char* label;
        std::string key1, key2;  // empty key1: setKey is not called
        const char* line;
    };
    const Case cases[] = {
        {"setKey never called", "", "", "[Assist]GetZOBLSpace: no key material yet"},
        {"key2 not wrapped for this host", Keys().key1, "bm90IGEga2V5",
         "[Host] Jim: the key material cannot be decrypted"},
        {"key2 wrapped under another key1", "k1-other", Keys().key2,
         "[Host] Jim: the key material cannot be decrypted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sdk::BackendClient fresh;
        fresh.Configure(Settings());
        fresh.Attach(assist);
        if (!c.key1.empty()) fresh.setKey(c.key1, c.key2);
        Outcome o;
        fresh.GetZOBLSpace(o.success(), o.failure(), {"bag", "set", "{}"}, "pass-E5", 7);
        EXPECT_EQ(o.failures, std::vector<std::string>{""}) << "failed at once";
        RunGameSeconds(world, 0.2);
        EXPECT_EQ(backend.count(), 0u);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(BackendRequests, OnlyHttpsOrThisMachineGetsARequest) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.example.com", true},
        {"HTTPS://api.example.com/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:81", true},
        {"http://api.example.com", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://localhost.evil.example/", false},
        {"ftp://127.0.0.1/", false},
        {"/api/collect/v1/user/my/info", false},
        {"https://", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sdk::IsSecureAddress(c.url), c.allowed) << c.url;

    client.UlrHt = "http://api.example.com";
    Outcome o;
    client.GetZOBLInfo(o.success(), o.failure());
    EXPECT_EQ(o.failures, std::vector<std::string>{""});
    EXPECT_TRUE(log.Contains(
        "refused to send to 'http://api.example.com/api/collect/v1/gamebase/customconfig/final"));

    sdk::BackendClient unattached;
    unattached.Configure(Settings());
    Outcome none;
    unattached.GetJsonData(none.success(), none.failure());
    EXPECT_EQ(none.failures, std::vector<std::string>{""});
    EXPECT_TRUE(log.Contains("GetJsonData: no active component"));
}

// ---- TLS ----------------------------------------------------------------------------------------------

TEST_F(BackendRequests, AnHttpsBackendWithAnUntrustedCertificateFails) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("fake backend"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* alt = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, alt, -1);
    X509_EXTENSION_free(alt);
    X509_sign(cert, key, EVP_sha256());

    bool served = false;
    Outcome o;
    {
        httplib::SSLServer tls(cert, key);
        tls.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
            served = true;
            res.set_content("{}", "application/json");
        });
        int port = tls.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { tls.listen_after_bind(); });
        while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        client.UlrHt = "https://127.0.0.1:" + std::to_string(port);
        client.GetZOBLUserInfo(o.success(), o.failure(), "pass-F6");
        EXPECT_TRUE(RunUntil(world, [&] { return o.answered(); }));
        tls.stop();
        thread.join();
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    EXPECT_FALSE(served);
    EXPECT_TRUE(o.successes.empty());
    EXPECT_EQ(o.failures, std::vector<std::string>{""});
    EXPECT_TRUE(log.Contains("certificate"));
}

}  // namespace
}  // namespace sdktest
