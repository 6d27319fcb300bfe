/*
 * Builds the backend's HTTP requests and runs each as a coroutine on the attached component. The
 * operations assemble address, headers and body, RequestHttp does the sending, and Start hands the
 * routine to the owner or reports failure at once. Configure and Attach may come in either order,
 * but both are needed before a request can go out. GetZOBLUserInfo stores the pass that
 * HeartRequest and RsaRequest later send, and setKey must precede GetZOBLSpace.
 */
#include "sdk/backend_client.h"

#include <openssl/crypto.h>

#include <nlohmann/json.hpp>

#include "ecs/module_logs.h"
#include "engine/game_object.h"
#include "engine/web_request.h"
#include "engine/web_service.h"
#include "engine/world.h"
#include "sdk/backend_url.h"
#include "sdk/host_calls.h"
#include "sdk/sdk_settings.h"

namespace sdk {
namespace {

using Scripts::ScriptLog;

constexpr const char* kUserInfoPath = "/api/collect/v1/user/my/info";
constexpr const char* kPingPath = "/api/collect/v1/gamebase/user/ping";
constexpr const char* kExtraInfoPath = "/api/collect/v1/user/extra/info";
constexpr const char* kStoreValuePath = "/api/collect/v1/gamebase/store/value";
constexpr const char* kCustomConfigPath = "/api/collect/v1/gamebase/customconfig/final";
constexpr const char* kJsonType = "application/json";
constexpr const char* kJsonUtf8Type = "application/json; charset=UTF-8";

void Wipe(std::string& secret) {
    // clear() alone would just set the length to zero and leave the characters in memory.
    // OPENSSL_cleanse is used because a plain memset before a clear may be optimised away.
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

// `value` must not refer to `secret` itself: it would be wiped before it is copied.
void Replace(std::string& secret, const std::string& value) {
    Wipe(secret);
    secret = value;
}

void Fail(const TextCallback& fail) {
    if (fail) fail(std::string());
}

}  // namespace

std::string MessageJson(const std::string& name, const std::string& cmd, const std::string& args,
                        const std::string& sign) {
    // ordered_json keeps insertion order, where the plain json type would sort the members by
    // name. Arguments a, b, c, d give {"name":"a","cmd":"b","args":"c","sign":"d"}, with no
    // spaces.
    nlohmann::ordered_json body;
    body["name"] = name;
    body["cmd"] = cmd;
    body["args"] = args;
    body["sign"] = sign;
    // Bytes that are not UTF-8 become U+FFFD instead of ending the request with an exception.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

BackendClient::~BackendClient() {
    Wipe(acountPass_);
    Wipe(key1_);
    Wipe(key2_);
    Wipe(key3_);
}

void BackendClient::Configure(const SdkSettings& settings) {
    UlrHt = settings.backendUrl;
    downloadUrl_ = settings.downloadUrl;
    wechatAppId_ = settings.wechatAppId;
    redPacketAppId_ = settings.redPacketAppId;
    connectTimeout_ = settings.connectTimeoutSeconds;
    totalTimeout_ = settings.timeoutSeconds;
    maxAnswerBytes_ = settings.maxAnswerBytes;
    ApplyTimeouts();
}

void BackendClient::Attach(engine::Component* owner) {
    owner_ = owner;
    ApplyTimeouts();
}

// Called from both Configure and Attach, so whichever comes second takes effect. Without an owner
// in a world it does nothing, and the values wait in the members.
void BackendClient::ApplyTimeouts() {
    engine::Component* owner = owner_.get();
    if (!owner || !owner->world()) return;
    auto& web = owner->world()->Service<engine::WebRequestService>();
    web.settings.connectTimeoutSeconds = connectTimeout_;
    web.settings.timeoutSeconds = totalTimeout_;
}

engine::Routine BackendClient::HeartbeatLoop() {
    const engine::World::Clock& clock = engine::World::Require().clock();
    // Deadlines count from the start, so frame rounding never adds up over a long session.
    double next = clock.time;
    for (;;) {
        next += kHeartbeatSeconds;
        // Waits for what is left until the deadline, not for a full period. Started at 100, the
        // deadlines are 400 and 700; if the first beat comes at 400.02, the next wait is 299.98.
        co_await engine::WaitSeconds{static_cast<float>(next - clock.time)};
        HeartRepet();
    }
}

void BackendClient::HeartRepet() {
    // Captures nothing, so the copies held by the request stay valid after this method has
    // returned.
    auto logAnswer = [](const std::string& text) { ScriptLog::Inst().AssistLog("心跳返回{0}", {text}); };
    HeartRequest(logAnswer, logAnswer, std::string());
}

void BackendClient::Start(engine::Routine routine, const TextCallback& fail, const char* what) {
    engine::Component* owner = owner_.get();
    // A routine that is not accepted never reaches its own callbacks, which is why the caller
    // passes a separate copy of the failure callback.
    if (owner && owner->StartCoroutine(std::move(routine))) return;
    ScriptLog::Inst().Error("[Assist]{0}: no active component to run the request on", {what});
    Fail(fail);
}

void BackendClient::GetZOBLUserInfo(TextCallback successCall, TextCallback FailCall,
                                    const std::string& AccountPass) {
    // Copied first because FailCall is moved into the routine below and would be empty by the time
    // Start needs it. The other operations do the same.
    TextCallback fail = FailCall;
    Start(RequestHttp(UlrHt + kUserInfoPath, std::move(successCall), std::move(FailCall), "{}",
                      {{"AccountPass", AccountPass}, {"Content-Type", kJsonType}}, maxAnswerBytes_),
          fail, "GetZOBLUserInfo");
    // The request above already holds its own copy of the pass.
    if (!AccountPass.empty()) Replace(acountPass_, AccountPass);
}

void BackendClient::HeartRequest(TextCallback successCall, TextCallback FailCall, const std::string&) {
    // Before the first pass is stored, a heartbeat sends nothing and calls neither callback.
    if (acountPass_.empty()) return;
    TextCallback fail = FailCall;
    Start(RequestHttp(UlrHt + kPingPath, std::move(successCall), std::move(FailCall), "{}",
                      {{"AccountPass", acountPass_}, {"Content-Type", kJsonType}}, maxAnswerBytes_),
          fail, "HeartRequest");
}

void BackendClient::RsaRequest(TextCallback successCall, TextCallback FailCall, const std::string&) {
    if (acountPass_.empty()) return;
    TextCallback fail = FailCall;
    Start(RequestHttp(UlrHt + kExtraInfoPath, std::move(successCall), std::move(FailCall), "{}",
                      {{"AccountPass", acountPass_}, {"Content-Type", kJsonType}}, maxAnswerBytes_),
          fail, "RsaRequest");
}

void BackendClient::setKey(const std::string& ky1, const std::string& ky2) {
    Replace(key1_, ky1);
    Replace(key2_, ky2);
    // testRsac: the host derives key3 from the wrapped key material.
    std::string key3 = CallHostKeyMethod("Jim", {key2_, key1_});
    Replace(key3_, key3);
    Wipe(key3);
}

void BackendClient::GetZOBLSpace(TextCallback successCall, TextCallback FailCall, const StoreCommand& data,
                                 const std::string& AccountPass, int32_t accountId) {
    // key2 is not checked because it serves just to obtain key3.
    if (key1_.empty() || key3_.empty()) {
        ScriptLog::Inst().Error("[Assist]GetZOBLSpace: no key material yet (setKey first); nothing sent");
        Fail(FailCall);
        return;
    }
    // Two host calls in a fixed order: the arguments are encoded with key3, then the encoded bytes
    // are signed with key1. The signature therefore covers the encoded text that is sent, not the
    // original arguments.
    std::string encoded = CallHostKeyMethod("eg", {data.args, AccountPass, accountId, key3_});
    std::string signature;
    if (!encoded.empty())
        signature = CallHostKeyMethod("Si", {host::JavaBytes(encoded.begin(), encoded.end()), key1_});
    if (encoded.empty() || signature.empty()) {
        // An unsigned command would only be refused by the backend; the host's line says why.
        ScriptLog::Inst().Error(
            "[Assist]GetZOBLSpace: the host could not encode and sign the command; nothing sent");
        Fail(FailCall);
        return;
    }
    TextCallback fail = FailCall;
    Start(RequestHttp(UlrHt + kStoreValuePath, std::move(successCall), std::move(FailCall),
                      MessageJson(data.name, data.cmd, encoded, signature),
                      {{"AccountPass", AccountPass}, {"Content-Type", kJsonUtf8Type}}, maxAnswerBytes_),
          fail, "GetZOBLSpace");
}

void BackendClient::GetZOBLInfo(TextCallback successCall, TextCallback FailCall) {
    std::string url = UlrHt + kCustomConfigPath + "?appid=" + EscapeUrlPart(wechatAppId_) + "&version=1.0.0";
    TextCallback fail = FailCall;
    Start(RequestHttp(std::move(url), std::move(successCall), std::move(FailCall), {}, {}, maxAnswerBytes_),
          fail, "GetZOBLInfo");
}

void BackendClient::GetJsonData(TextCallback successCall, TextCallback FailCall) {
    // Escaping keeps the id within one path segment: "a/b" becomes "a%2Fb".
    std::string url = downloadUrl_ + "/" + EscapeUrlPart(redPacketAppId_) + "/realpacket.json";
    TextCallback fail = FailCall;
    Start(RequestHttp(std::move(url), std::move(successCall), std::move(FailCall), {}, {}, maxAnswerBytes_),
          fail, "GetJsonData");
}

// Takes its arguments by value because they must live in the coroutine across the wait; references
// could dangle by then. Being static, it does not depend on the client object either.
engine::Routine BackendClient::RequestHttp(std::string infoUrl, TextCallback successcall,
                                           TextCallback faillCall, std::string postdata,
                                           std::vector<HttpHeader> header, uint64_t maxAnswerBytes) {
    // Checked here so that it covers addresses changed by the scripts too. With UlrHt empty, the
    // address would start with "/api/", which has no scheme and is refused.
    if (!IsSecureAddress(infoUrl)) {
        ScriptLog::Inst().Error(
            "[Assist]refused to send to '{0}': not an https address (are the addresses set?)", {infoUrl});
        Fail(faillCall);
        co_return;
    }
    std::shared_ptr<engine::WebRequest> request;
    // The body "{}" is two characters long, not empty, so operations passing it use POST; those
    // passing neither body nor headers use GET.
    if (!postdata.empty() || !header.empty())
        request = engine::WebRequest::Post(infoUrl, std::move(postdata));
    else
        request = engine::WebRequest::Get(infoUrl);
    request->SetMaxResponseBytes(maxAnswerBytes);
    for (const HttpHeader& h : header) request->SetRequestHeader(h.name, h.value);
    // The request has been given the values by now, so the routine's own copies, the account pass
    // among them, need not stay in memory during the wait.
    for (HttpHeader& h : header) Wipe(h.value);
    request->Send();
    co_await request;
    if (request->result() == engine::WebRequestResult::Success) {
        if (successcall) successcall(request->text());
        co_return;
    }
    ScriptLog::Inst().Warn("[Assist]request {0} failed: {1}", {infoUrl, request->error()});
    // An error status comes with the backend's whole answer; a transport failure (the connection
    // dropped, a time-out) leaves whatever part of a body had arrived, which no script should parse.
    const bool whole = request->result() == engine::WebRequestResult::ProtocolError;
    if (faillCall) faillCall(whole ? request->text() : std::string());
}

}  // namespace sdk
