// A development backend: the game service the game talks to (src/sdk/README.md), answering on this
// machine with data of its own, so a run can log in, fetch its configuration and user keys, and store
// signed values as on the phone. The answers are {"code": 0, "msg": "ok", "result": ...}; a refusal has
// an HTTP error status and {"code": <status>, "msg": <why>}. Nothing here logs a credential.
//
//   DevBackendConfig        the user, the application ids, the remote configuration and red packets
//   ParseDevBackendConfig   the configuration file's text (engine::ReadJson); false with the reason
//   BackendRequest/Answer   one request as the transport saw it, and what goes back
//   DevBackend::Handle      the six requests:
//     POST /api/collect/v1/user/my/info              the user, and the server time ("time", ms)
//     POST /api/collect/v1/gamebase/user/ping        the heartbeat
//     POST /api/collect/v1/user/extra/info           key1 and key2 (key3 wrapped for the host)
//     POST /api/collect/v1/gamebase/store/value      {name, cmd, args, sign}: "set" keeps args' value under
//                                                    name, "get" gives it back; signed with key1,
//                                                    encrypted with key3 for this account pass and id
//     GET  /api/collect/v1/gamebase/customconfig/final?appid=..&version=1.0.0   the remote configuration
//     GET  /<redPacketAppId>/realpacket.json          the red-packet document (the download host)
//   Every POST but the user's own request needs the account pass that this backend issued
//   ("AccountPass" header); the user request needs it too, and says 401 without it.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "dev-backend/backend_keys.h"

namespace devbackend {

struct DevBackendConfig {
    int32_t accountId = 10001;
    std::string nickName = "Quillabent";
    std::string avatarUrl;
    std::string wechatAppId = "wx.quillabent.dev";
    std::string redPacketAppId = "quillabent-dev";
    nlohmann::json customConfig = nlohmann::json::object();
    nlohmann::json redPacket = nlohmann::json::object();
};

bool ParseDevBackendConfig(std::string_view text, DevBackendConfig& out, std::string& error);

struct BackendRequest {
    std::string method;  // "GET", "POST"
    std::string path;
    std::map<std::string, std::string> query;
    std::string accountPass;
    bool hasAccountPass = false;
    std::string body;
};

struct BackendAnswer {
    int status = 200;
    std::string body;
};

class DevBackend {
public:
    // `accountPass` is the one pass this backend accepts (the desktop host hands it out at login).
    DevBackend(DevBackendConfig config, std::unique_ptr<BackendKeys> keys, std::string accountPass);

    BackendAnswer Handle(const BackendRequest& request);
    const DevBackendConfig& config() const { return config_; }
    const BackendKeys& keys() const { return *keys_; }
    // The values stored with "set", by name.
    const std::map<std::string, std::string>& stored() const { return stored_; }

private:
    BackendAnswer UserInfo(const BackendRequest& request) const;
    BackendAnswer KeyMaterial() const;
    BackendAnswer StoreValue(const BackendRequest& request);
    BackendAnswer CustomConfig(const BackendRequest& request) const;
    bool PassHolds(const BackendRequest& request) const;

    DevBackendConfig config_;
    std::unique_ptr<BackendKeys> keys_;
    std::string accountPass_;
    std::map<std::string, std::string> stored_;
};

}  // namespace devbackend
