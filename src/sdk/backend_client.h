// The game-service backend client behind Scripts.Assist: user information, heartbeat, key material,
// signed key-value commands, the remote custom configuration and the red-packet document.
//
//   TextCallback      a success or failure callback; it receives the response body as text
//   StoreCommand      the scripts' request table of GetZOBLSpace ("name", "cmd", "args")
//   HttpHeader        one request header
//   MessageJson       the store-value body: {"name", "cmd", "args", "sign"} in this order
//   BackendClient     the operations, the account pass and the key material
//
// Requests (paths appended to UlrHt):
//   GetZOBLUserInfo  POST /api/collect/v1/user/my/info            AccountPass: the argument, then stored
//   HeartRequest     POST /api/collect/v1/gamebase/user/ping      AccountPass: the stored pass; none without
//   RsaRequest       POST /api/collect/v1/user/extra/info         AccountPass: the stored pass; none without
//   GetZOBLSpace     POST /api/collect/v1/gamebase/store/value    the signed MessageJson
//   GetZOBLInfo      GET  /api/collect/v1/gamebase/customconfig/final?appid=<WeChat app id>&version=1.0.0
//   GetJsonData      GET  <download host>/<red-packet app id>/realpacket.json
//
// Each request is a routine (RequestHttp) on the owner component, Scripts.Assist: it never blocks a
// frame, several run at once, and each calls exactly one of its callbacks once, in completion order. A
// request that cannot be made (no owner, no address, an address that is not https, no key material)
// is an error line and the failure callback with "" at once. The account pass and the keys are
// credentials: no line shows them, nothing writes them to disk, and they are wiped when replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace sdk {

struct SdkSettings;

using TextCallback = std::function<void(const std::string&)>;

struct StoreCommand {
    std::string name, cmd, args;
};

struct HttpHeader {
    std::string name, value;
};

// The serialised store-value body, members in the order name, cmd, args, sign.
std::string MessageJson(const std::string& name, const std::string& cmd, const std::string& args,
                        const std::string& sign);

class BackendClient {
public:
    // Game seconds between heartbeats; the first comes this long after HeartbeatLoop starts.
    static constexpr double kHeartbeatSeconds = 300.0;

    BackendClient() = default;
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Addresses, ids and time-outs from the settings. The time-outs are the engine's web-request
    // settings of the owner's world, so they apply once an owner is attached.
    void Configure(const SdkSettings& settings);
    // The component whose routines carry the requests (Scripts.Assist).
    void Attach(engine::Component* owner);
    engine::Component* owner() const { return owner_.get(); }
    // Beats every kHeartbeatSeconds of game time for as long as the routine runs; start it on the owner.
    engine::Routine HeartbeatLoop();

    // The backend's base address (scheme and host, no trailing "/"); the scripts read and change it.
    std::string UlrHt;
    // Whether an account pass is stored (the pass itself is not handed out).
    bool HasAccountPass() const { return !acountPass_.empty(); }

    void GetZOBLUserInfo(TextCallback successCall, TextCallback FailCall, const std::string& AccountPass);
    // `AccountPass` is not used: the stored pass is sent.
    void HeartRequest(TextCallback successCall, TextCallback FailCall, const std::string& AccountPass);
    void RsaRequest(TextCallback successCall, TextCallback FailCall, const std::string& AccountPass);
    void GetZOBLSpace(TextCallback successCall, TextCallback FailCall, const StoreCommand& data,
                      const std::string& AccountPass, int32_t accountId);
    void GetZOBLInfo(TextCallback successCall, TextCallback FailCall);
    void GetJsonData(TextCallback successCall, TextCallback FailCall);
    // Stores key1 and key2 and asks the host for key3 ("Jim").
    void setKey(const std::string& ky1, const std::string& ky2);
    // One heartbeat whose answer, good or bad, is only logged.
    void HeartRepet();

    // The one transport: POST when `postdata` or `header` is given, else GET; then `successcall` or
    // `faillCall` with the response text. A routine of its own, so other routines may co_await it. An
    // answer longer than `maxAnswerBytes` (0: the engine's limit only) fails with "".
    static engine::Routine RequestHttp(std::string infoUrl, TextCallback successcall, TextCallback faillCall,
                                       std::string postdata, std::vector<HttpHeader> header,
                                       uint64_t maxAnswerBytes = 0);

private:
    void Start(engine::Routine routine, const TextCallback& fail, const char* what);
    void ApplyTimeouts();

    engine::Ref<engine::Component> owner_;
    std::string downloadUrl_, wechatAppId_, redPacketAppId_;
    double connectTimeout_ = 10, totalTimeout_ = 30;
    uint64_t maxAnswerBytes_ = 1 << 20;
    std::string acountPass_;
    std::string key1_, key2_, key3_;
};

}  // namespace sdk
