/*
 * Answers the game's requests from a configuration, one set of keys and one account pass, and
 * keeps stored values in memory. Handle picks the answer by path and checks the method and, for
 * the POST requests, the pass before a handler runs, so the handlers don't repeat those checks. A
 * store request passes through further steps in order: body form, signature, decryption, user id,
 * command and limits. Both outcomes are built by two small helpers, so the JSON envelope stays the
 * same across handlers. The class does no locking; its caller must let one request in at a time.
 */
#include "dev-backend/dev_backend.h"

#include <chrono>

#include "engine/json_reader.h"

namespace devbackend {
namespace {

constexpr std::string_view kUserInfo = "/api/collect/v1/user/my/info";
constexpr std::string_view kPing = "/api/collect/v1/gamebase/user/ping";
constexpr std::string_view kExtraInfo = "/api/collect/v1/user/extra/info";
constexpr std::string_view kStoreValue = "/api/collect/v1/gamebase/store/value";
constexpr std::string_view kCustomConfig = "/api/collect/v1/gamebase/customconfig/final";
constexpr size_t kMaxStoredValues = 64;
// With 64 names of at most 64 KiB each, the stored values stay within 4 MiB.
constexpr size_t kMaxValueBytes = 64 * 1024;

BackendAnswer Ok(nlohmann::json result) {
    return {200, nlohmann::json{{"code", 0}, {"msg", "ok"}, {"result", std::move(result)}}.dump()};
}

// The HTTP status is repeated as "code" in the body, so a refusal never carries the 0 that marks
// success.
BackendAnswer Refuse(int status, std::string_view why) {
    return {status, nlohmann::json{{"code", status}, {"msg", why}}.dump()};
}

int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Gives null both for a missing key and for a value that is not a string. The pointer leads into
// object and is good just as long as object lives unchanged.
const std::string* StringAt(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

// The settings are gathered in c, which starts from the defaults, and moved to out at the end.
// Keys left out keep their defaults, and any refusal leaves out untouched.
bool ParseDevBackendConfig(std::string_view text, DevBackendConfig& out, std::string& error) {
    engine::JsonResult read = engine::ReadJson(text);
    if (!read.ok()) {
        error = read.error;
        return false;
    }
    if (!read.value.is_object()) {
        error = "the configuration is not a JSON object";
        return false;
    }
    DevBackendConfig c;
    for (auto item : read.value.items()) {
        // Named, not bound: clang 14 cannot capture a structured binding in the lambda below.
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        auto text = [&](std::string& field) {
            if (!value.is_string()) return false;
            field = value.get<std::string>();
            return true;
        };
        bool fits = true;
        if (key == "accountId") {
            // The type is checked before get, which throws on a value that is not a number. The
            // range is checked in 64 bits before narrowing: 2147483647 is accepted, 2147483648 is
            // refused instead of wrapping to a negative id.
            fits = value.is_number_integer() && value.get<int64_t>() > 0 && value.get<int64_t>() <= INT32_MAX;
            if (fits) c.accountId = value.get<int32_t>();
        } else if (key == "nickName") {
            fits = text(c.nickName);
        } else if (key == "avatarUrl") {
            fits = text(c.avatarUrl);
        } else if (key == "wechatAppId") {
            fits = text(c.wechatAppId) && !c.wechatAppId.empty();
        } else if (key == "redPacketAppId") {
            // This id becomes one segment of a request path in Handle, as in
            // "/quillabent-dev/realpacket.json". A slash, question mark or hash would change how
            // that path is split.
            fits = text(c.redPacketAppId) && !c.redPacketAppId.empty() &&
                   c.redPacketAppId.find_first_of("/?#") == std::string::npos;
        } else if (key == "customConfig" || key == "redPacket") {
            fits = value.is_object();
            if (fits) (key == "customConfig" ? c.customConfig : c.redPacket) = value;
        } else {
            error = "unknown key '" + key + "'";
            return false;
        }
        if (!fits) {
            error = "'" + key + "' has a value of the wrong form";
            return false;
        }
    }
    out = std::move(c);
    return true;
}

DevBackend::DevBackend(DevBackendConfig config, std::unique_ptr<BackendKeys> keys, std::string accountPass)
    : config_(std::move(config)), keys_(std::move(keys)), accountPass_(std::move(accountPass)) {}

bool DevBackend::PassHolds(const BackendRequest& r) const {
    // An empty issued pass matches nothing, not even a request whose header is present but empty.
    return r.hasAccountPass && !accountPass_.empty() && SameSecret(r.accountPass, accountPass_);
}

BackendAnswer DevBackend::Handle(const BackendRequest& r) {
    const bool post = r.method == "POST", get = r.method == "GET";
    // These paths are gathered first so that a wrong method gives 405 and an unknown path 404. A
    // new POST path needs both an entry here and its own line below, or it would fall through to
    // StoreValue.
    const bool known =
        r.path == kUserInfo || r.path == kPing || r.path == kExtraInfo || r.path == kStoreValue;
    if (known) {
        if (!post) return Refuse(405, "this request is a POST");
        // The method was checked first, so a GET on one of these paths gets 405 even when its pass
        // is right.
        if (!PassHolds(r)) return Refuse(401, "the account pass is not one this backend issued");
        if (r.path == kUserInfo) return UserInfo(r);
        if (r.path == kPing) return Ok({{"time", NowMilliseconds()}});
        if (r.path == kExtraInfo) return KeyMaterial();
        return StoreValue(r);
    }
    if (r.path == kCustomConfig) return get ? CustomConfig(r) : Refuse(405, "this request is a GET");
    // The red-packet document goes out bare, without the code and msg envelope of the other
    // answers.
    if (r.path == "/" + config_.redPacketAppId + "/realpacket.json")
        return get ? BackendAnswer{200, config_.redPacket.dump()} : Refuse(405, "this request is a GET");
    return Refuse(404, "no such request");
}

BackendAnswer DevBackend::UserInfo(const BackendRequest&) const {
    return Ok({{"accountId", config_.accountId},
               {"nickName", config_.nickName},
               {"avatarUrl", config_.avatarUrl},
               {"time", NowMilliseconds()}});
}

BackendAnswer DevBackend::KeyMaterial() const {
    return Ok({{"key1", keys_->key1()}, {"key2", keys_->key2()}});
}

BackendAnswer DevBackend::StoreValue(const BackendRequest& r) {
    engine::JsonResult read = engine::ReadJson(r.body);
    if (!read.ok() || !read.value.is_object()) return Refuse(400, "the body is not a JSON object");
    // These four point into read.value, so read has to outlive their use.
    const std::string* name = StringAt(read.value, "name");
    const std::string* cmd = StringAt(read.value, "cmd");
    const std::string* args = StringAt(read.value, "args");
    const std::string* sign = StringAt(read.value, "sign");
    if (!name || !cmd || !args || !sign || name->empty())
        return Refuse(400, "the body needs the texts name, cmd, args and sign");
    // The signature first: nothing of an unsigned body is opened.
    if (!keys_->SignatureHolds(*args, *sign)) return Refuse(401, "the signature does not hold");
    nlohmann::json opened;
    // Handle has already matched r.accountPass with the issued pass, so a failure here means the
    // text was encrypted for another pass or key, or does not hold a JSON object.
    if (!keys_->OpenStoreArgs(*args, r.accountPass, opened))
        return Refuse(401, "the arguments do not open with this user's key and account pass");
    // The id is compared in 64 bits: 4294977297, which would narrow to 10001, does not pass for
    // it. "args" must be a text even for "get", where its content goes unused.
    auto id = opened.find("accountId");
    const std::string* value = StringAt(opened, "args");
    if (id == opened.end() || !id->is_number_integer() || id->get<int64_t>() != config_.accountId || !value)
        return Refuse(403, "the arguments are not this user's");
    if (*cmd == "get") {
        auto it = stored_.find(*name);
        // A name that was never stored is no error: the answer is 200 with a null value.
        return Ok({{"name", *name},
                   {"value", it == stored_.end() ? nlohmann::json() : nlohmann::json(it->second)}});
    }
    if (*cmd != "set") return Refuse(400, "cmd is \"set\" or \"get\"");
    if (value->size() > kMaxValueBytes) return Refuse(413, "the value is too large");
    // The limit applies to new names. With 64 stored, a 65th gets 507, while a name already
    // present can still be overwritten.
    if (!stored_.count(*name) && stored_.size() >= kMaxStoredValues) return Refuse(507, "too many values");
    // The value is kept as the text it came as; it is not parsed, so "get" returns it character
    // for character.
    stored_[*name] = *value;
    return Ok({{"name", *name}, {"stored", true}});
}

BackendAnswer DevBackend::CustomConfig(const BackendRequest& r) const {
    auto appid = r.query.find("appid");
    auto version = r.query.find("version");
    // The application is checked before the version, so a wrong appid gives 404 even when the
    // version is missing too. The version must be present and not empty, but its value plays no
    // part in the answer.
    if (appid == r.query.end() || appid->second != config_.wechatAppId)
        return Refuse(404, "no configuration for this application");
    if (version == r.query.end() || version->second.empty()) return Refuse(400, "the version is missing");
    return Ok(config_.customConfig);
}

}  // namespace devbackend
