// What the device-bridge tests share: a fake game-service backend on 127.0.0.1 that records every request
// and checks store-value signatures as the real one would, a raw recorder for what a parsing server
// hides, and a world with the desktop host, the start-up object and a backend client.
//
//   BackendKeys    the backend's key material: the host's RSA key, key1, key3 and key3 wrapped as key2
//   Arrival        one request as it arrived: method, path, query, headers, body
//   FakeBackend    httplib server; answers each path with a chosen status and body
//   RawRecorder    a socket that keeps the request bytes as sent (an empty header included)
//   SdkWorld       fixture: headless world, desktop host, "Entry" with SDKListener, client attached
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "host/desktop_host.h"
#include "luabind/state.h"
#include "sdk/backend_client.h"
#include "sdk/sdk_settings.h"
#include "support/test_world.h"

namespace sdktest {

struct BackendKeys {
    BackendKeys();
    ~BackendKeys();
    // Whether `sign` is the HMAC-SHA256 of `encoded` with key1.
    bool SignatureHolds(const std::string& encoded, const std::string& sign) const;
    // The host's encoded arguments opened with key3 and the account pass; false when they do not open.
    bool Decode(const std::string& encoded, const std::string& accountPass, nlohmann::json& out) const;

    std::string hostKeyPem;
    std::string key1 = "k1-signing-9b2e77";
    std::string key2, key3;

private:
    void* key_;
};

struct Arrival {
    std::string method, path, query, body;
    std::map<std::string, std::string> headers;  // without the transport's own (Host, Accept ...)
};

class FakeBackend {
public:
    FakeBackend();
    ~FakeBackend();
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Every later request to `path` gets this status and body (default 200 and {"path":"<path>"}).
    void Answer(const std::string& path, int status, std::string body);
    std::vector<Arrival> arrivals() const;
    size_t count() const;
    size_t count(const std::string& path) const;

private:
    void Handle(const httplib::Request& req, httplib::Response& res);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Arrival> arrivals_;
    std::map<std::string, std::pair<int, std::string>> answers_;
};

class RawRecorder {
public:
    RawRecorder();
    ~RawRecorder();
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> requests() const;

private:
    void Serve();
    int fd_ = -1, port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// The value of a header line of a raw request, or "<absent>".
std::string RawHeader(const std::string& raw, const std::string& name);

// A port nobody listens on.
int ClosedPort();

// Steps frames until `done` holds (sleeping a little while requests are on the wire); false after a cap.
bool RunUntil(engine::World& world, const std::function<bool()>& done);
// Runs `seconds` of game time; frames wait for the sockets only while a request is under way.
void RunGameSeconds(engine::World& world, double seconds);

// What a pair of callbacks received.
struct Outcome {
    std::vector<std::string> successes, failures;
    sdk::TextCallback success() {
        return [this](const std::string& s) { successes.push_back(s); };
    }
    sdk::TextCallback failure() {
        return [this](const std::string& s) { failures.push_back(s); };
    }
    bool answered() const { return !successes.empty() || !failures.empty(); }
};

using Calls = std::vector<std::vector<std::string>>;

// A host class of the test's own, "com.test.Probe", defined while it lives: "m" with no argument, one
// or two strings, "n" with an int or a boolean; each answers with what it received.
class ProbeClass {
public:
    ProbeClass();
    ~ProbeClass();
    std::vector<std::string> calls;  // "m()", "m(a)", "m(a,b)", "n(7)", "n(true)"

private:
    int token_;
};

// A stand-in for Scripts.Assist: the component the client's routines run on.
class AssistStub : public engine::Component {
    ENGINE_COMPONENT("Test.AssistStub")
};

class SdkWorld : public ::testing::Test {
protected:
    SdkWorld();
    ~SdkWorld() override;

    sdk::SdkSettings Settings() const;
    // The host's recorded calls of one method, each its arguments after the activity.
    Calls HostCalls(const std::string& method) const;
    // Runs a Lua chunk on the test's state; fails the test when it raises.
    void Lua(const char* chunk);
    // The value of a Lua expression as text ("nil" when it is nil).
    std::string LuaText(const char* expression);

    static BackendKeys& Keys();

    FakeBackend backend;  // outlives the world, so no kept-alive connection holds its stop up
    qbtest::HeadlessWorld world;
    host::DesktopHost& desktop;
    engine::GameObject* entry;
    AssistStub* assist;
    sdk::BackendClient client;
    luabind::State lua;
    int32_t loginTime = 0;
    int loadingStages = 0;
};

}  // namespace sdktest
