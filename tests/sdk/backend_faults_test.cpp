// The backend answering each of its six requests badly: an error status with and without a body, an
// empty body, JSON of the wrong shape, text that is not JSON, a connection that drops after the headers
// or in the middle of the body. Each request calls exactly one callback once, with the whole body of an
// answer or "" (never a cut-off body), and the game goes on; a script callback that chokes on a body is
// logged and changes nothing else.
#include "sdk_fixture.h"
#include "support/scripted_server.h"

namespace sdktest {
namespace {

class BackendFaults : public SdkWorld {
protected:
    BackendFaults() {
        client.setKey(Keys().key1, Keys().key2);
        Outcome login;
        client.GetZOBLUserInfo(login.success(), login.failure(), "pass-J9");  // the pass the others send
        EXPECT_TRUE(RunUntil(world, [&] { return login.answered(); }));
    }

    struct Request {
        const char* name;
        const char* path;  // below the backend's (or the download host's) address
        std::function<void(sdk::BackendClient&, Outcome&)> send;
    };
    static std::vector<Request> Requests() {
        return {
            {"GetZOBLUserInfo", "/api/collect/v1/user/my/info",
             [](sdk::BackendClient& c, Outcome& o) {
                 c.GetZOBLUserInfo(o.success(), o.failure(), "pass-J9");
             }},
            {"HeartRequest", "/api/collect/v1/gamebase/user/ping",
             [](sdk::BackendClient& c, Outcome& o) { c.HeartRequest(o.success(), o.failure(), ""); }},
            {"RsaRequest", "/api/collect/v1/user/extra/info",
             [](sdk::BackendClient& c, Outcome& o) { c.RsaRequest(o.success(), o.failure(), ""); }},
            {"GetZOBLSpace", "/api/collect/v1/gamebase/store/value",
             [](sdk::BackendClient& c, Outcome& o) {
                 c.GetZOBLSpace(o.success(), o.failure(), {"bag", "set", "{}"}, "pass-J9", 7);
             }},
            {"GetZOBLInfo", "/api/collect/v1/gamebase/customconfig/final",
             [](sdk::BackendClient& c, Outcome& o) { c.GetZOBLInfo(o.success(), o.failure()); }},
            {"GetJsonData", "/dl/app%2042/realpacket.json",
             [](sdk::BackendClient& c, Outcome& o) { c.GetJsonData(o.success(), o.failure()); }},
        };
    }
    // Points the client at `base` for every request, the download host included.
    void UseBase(const std::string& base) {
        sdk::SdkSettings s = Settings();
        s.backendUrl = base;
        s.downloadUrl = base + "/dl";
        client.Configure(s);
    }
    qbtest::LogCapture log;
};

TEST_F(BackendFaults, EachRequestCallsOneCallbackOnceWithAWholeBodyOrNothing) {
    struct Answer {
        const char* label;
        int status;        // for the fake backend; 0: the scripted server below
        std::string body;  // what the backend sends
        std::function<void(int)> script;
        bool success;
        std::string received;  // what the callback gets
    };
    const std::string wrongShape = R"([{"result": "not the object the scripts read"}, 7])";
    const Answer answers[] = {
        {"server error with a body",
         500,
         R"({"code":500,"msg":"db down"})",
         {},
         false,
         R"({"code":500,"msg":"db down"})"},
        {"server error, empty", 500, "", {}, false, ""},
        {"an empty body", 200, "", {}, true, ""},
        {"JSON of the wrong shape", 200, wrongShape, {}, true, wrongShape},
        {"not JSON at all", 200, "<html>gateway</html>", {}, true, "<html>gateway</html>"},
        {"the connection drops after the headers", 0, "",
         [](int client) {
             qbtest::ScriptedServer::SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n");
         },
         false, ""},
        {"the connection drops in the middle of the body", 0, "",
         [](int client) {
             qbtest::ScriptedServer::SendAll(
                 client, "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"result\":{\"ti");
         },
         false, ""},
        {"an error status cut off", 0, "",
         [](int client) {
             qbtest::ScriptedServer::SendAll(
                 client, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 40\r\n\r\n{\"co");
         },
         false, ""},
    };
    for (const Answer& a : answers) {
        std::unique_ptr<qbtest::ScriptedServer> scripted;
        if (a.script) {
            scripted = std::make_unique<qbtest::ScriptedServer>(a.script);
            UseBase(scripted->Base());
        } else {
            UseBase(backend.base());
        }
        for (const Request& r : Requests()) {
            SCOPED_TRACE(std::string(a.label) + ": " + r.name);
            if (!a.script) backend.Answer(r.path, a.status, a.body);
            log.Clear();
            Outcome o;
            r.send(client, o);
            ASSERT_TRUE(RunUntil(world, [&] { return o.answered(); }));
            RunGameSeconds(world, 0.1);  // no second call comes later
            EXPECT_EQ(o.successes,
                      a.success ? std::vector<std::string>{a.received} : std::vector<std::string>{});
            EXPECT_EQ(o.failures,
                      a.success ? std::vector<std::string>{} : std::vector<std::string>{a.received});
            if (!a.success) EXPECT_TRUE(log.Contains(std::string("[Assist]request ")));
        }
    }
}

// A script's callback that raises on a body it cannot use is one logged error; the next request and
// the heartbeat go on.
TEST_F(BackendFaults, AScriptCallbackThatChokesOnABodyIsLoggedAndTheGameGoesOn) {
    const std::string path = "/api/collect/v1/gamebase/customconfig/final";
    backend.Answer(path, 200, "[]");
    Lua(R"(
        configs = 0
        onConfig = function(body)
            if body == "[]" then error("config is not an object") end
            configs = configs + 1
        end
    )");
    lua_State* L = lua.L();
    lua_getglobal(L, "onConfig");
    luabind::LuaFunction onConfig(L, -1);
    lua_pop(L, 1);
    auto call = [onConfig](const std::string& body) { onConfig.Call(body); };
    Outcome failed;
    client.GetZOBLInfo(call, failed.failure());
    ASSERT_TRUE(RunUntil(world, [&] { return log.Contains("config is not an object"); }));

    backend.Answer(path, 200, R"({"switch":1})");
    client.GetZOBLInfo(call, failed.failure());
    ASSERT_TRUE(RunUntil(world, [&] { return LuaText("configs") == "1"; }));
    EXPECT_TRUE(failed.failures.empty());
}

}  // namespace
}  // namespace sdktest
