// The development backend's requests, as any client on this machine may send them: a request to one of
// its paths (or another) with a method, an account pass that is right, wrong or missing, a query and a
// body from the input; or, for the store request, a body the host signed and sealed around arguments
// from the input; or the input read as the backend's configuration file.
//
// Promises checked: every answer is a JSON object whose "code" is 0 with status 200 and the status
// otherwise (the red-packet document aside); no answer holds the account pass; a store request changes
// the stored values only when it was signed, sealed for this pass and names this user; a refused
// configuration leaves the settings as they were and says why.
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "dev-backend/dev_backend.h"
#include "engine/json_reader.h"
#include "fuzz_support.h"
#include "host/host_crypto.h"

namespace {

using qbfuzz::Check;

constexpr const char* kPass = "5d1c0e9a7b3f42e6a8c1d0b2e4f6a8c0";
const char* kPaths[] = {"/api/collect/v1/user/my/info",
                        "/api/collect/v1/gamebase/user/ping",
                        "/api/collect/v1/user/extra/info",
                        "/api/collect/v1/gamebase/store/value",
                        "/api/collect/v1/gamebase/customconfig/final",
                        "/quillabent-dev/realpacket.json"};

devbackend::DevBackend& Backend() {
    // Keys take a while to make: one backend for the process; its stored values carry over, as on a server.
    static devbackend::DevBackend* backend =
        new devbackend::DevBackend({}, devbackend::BackendKeys::Generate(), kPass);
    return *backend;
}

// What the host layer sends for a store command, sealed for `pass` and `accountId`.
std::string SignedBody(const devbackend::BackendKeys& keys, const std::string& cmd, const std::string& args,
                       const std::string& pass, int32_t accountId) {
    host::HostKey hostKey;
    std::string key3, sealed;
    if (!hostKey.Load(keys.hostKeyPem()) || !host::UnwrapKeyMaterial(hostKey, keys.key2(), keys.key1(), key3))
        return {};
    try {
        // The host's sealing writes the arguments into JSON and throws on text that is not UTF-8 (the
        // Java bridge turns that into an error line); such arguments never reach a backend.
        if (!host::EncodeStoreArgs(args, pass, accountId, key3, sealed)) return {};
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    const std::vector<uint8_t> bytes(sealed.begin(), sealed.end());
    return nlohmann::json{
        {"name", "n"}, {"cmd", cmd}, {"args", sealed}, {"sign", host::SignStoreArgs(bytes, keys.key1())}}
        .dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    const uint8_t mode = in.Byte();
    if (mode % 4 == 3) {
        devbackend::DevBackendConfig config;
        config.nickName = "kept";
        std::string error;
        if (!devbackend::ParseDevBackendConfig(in.Rest(), config, error))
            Check(!error.empty() && config.nickName == "kept");
        return 0;
    }
    devbackend::DevBackend& backend = Backend();
    devbackend::BackendRequest r;
    const uint8_t path = in.Byte();
    r.method = (in.Byte() & 1) ? "POST" : "GET";
    const uint8_t pass = in.Byte() % 3;
    r.hasAccountPass = pass != 2;
    r.accountPass = pass == 0 ? kPass : "not-the-pass";
    r.path = path % 8 < 6 ? kPaths[path % 8] : std::string(in.Line());
    r.query["appid"] = std::string(in.Line());
    r.query["version"] = std::string(in.Line());

    const bool store = r.path == kPaths[3];
    const bool sealed = store && mode % 4 == 1;
    bool shouldHold = false;
    if (sealed) {
        // A sealed body: the command and the account id from the input, the arguments its rest.
        const uint8_t cmd = in.Byte();
        const int32_t accountId = (in.Byte() & 1) ? backend.config().accountId : 42;
        const std::string args(in.Rest());
        r.body = SignedBody(backend.keys(), cmd & 1 ? "set" : "get", args, kPass, accountId);
        shouldHold =
            !r.body.empty() && pass == 0 && r.method == "POST" && accountId == backend.config().accountId;
    } else {
        r.body = std::string(in.Rest());
    }

    const std::map<std::string, std::string> before = backend.stored();
    const devbackend::BackendAnswer a = backend.Handle(r);
    static const std::set<int> statuses = {200, 400, 401, 403, 404, 405, 413, 507};
    Check(statuses.count(a.status) == 1);
    Check(a.body.find(kPass) == std::string::npos);
    const engine::JsonResult body = engine::ReadJson(a.body);
    Check(body.ok() && body.value.is_object());
    if (r.path != kPaths[5] || a.status != 200) {
        auto code = body.value.find("code");
        Check(code != body.value.end() && code->is_number_integer());
        Check(a.status == 200 ? *code == 0 : *code == a.status);
    }
    if (store && !shouldHold) {
        // An unsigned, foreign or unsealed body never stores; a sealed one may be refused for its size.
        Check(backend.stored() == before);
    }
    if (shouldHold) Check(a.status == 200 || a.status == 400 || a.status == 413 || a.status == 507);
    return 0;
}
