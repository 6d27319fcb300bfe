/*
 * Reads the SDK settings from a JSON file and checks them key by key. LoadSdkSettings reads the
 * file and hands its text to ParseSdkSettings, which lets Apply place each entry in a fresh
 * SdkSettings and moves that to the caller only when all entries fit. The first fault writes one
 * error line and leaves the caller's settings unchanged.
 */
#include "sdk/sdk_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json_reader.h"
#include "engine/log.h"

namespace sdk {
namespace {

bool IsAdKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Why `value` does not fit `key`; empty when it does.
std::string Apply(SdkSettings& s, const std::string& key, const nlohmann::json& value) {
    struct Text {
        const char* key;
        std::string SdkSettings::*field;
    };
    static const Text texts[] = {
        {"backendUrl", &SdkSettings::backendUrl},
        {"downloadUrl", &SdkSettings::downloadUrl},
        {"wechatAppId", &SdkSettings::wechatAppId},
        {"redPacketAppId", &SdkSettings::redPacketAppId},
        {"adAppId", &SdkSettings::adAppId},
        {"adAppKey", &SdkSettings::adAppKey},
        {"interstitialPlacementId", &SdkSettings::interstitialPlacementId},
    };
    for (const Text& t : texts) {
        if (key != t.key) continue;
        if (!value.is_string()) return "is not a string";
        std::string v = value.get<std::string>();
        // An empty key passes, so the format is checked only when one is given. The message states
        // the rule and leaves the value out of the log.
        if (t.field == &SdkSettings::adAppKey && !v.empty() && !IsAdKey(v))
            return "is not 32 lower-case hexadecimal digits";
        // Paths are appended to the addresses, so a trailing "/" would double.
        if (t.field == &SdkSettings::backendUrl || t.field == &SdkSettings::downloadUrl)
            while (!v.empty() && v.back() == '/') v.pop_back();
        // A backendUrl ending in "/api//" is stored ending in "/api"; a text of slashes alone
        // becomes empty.
        s.*t.field = std::move(v);
        return {};
    }
    if (key == "maxAnswerBytes") {
        // Zero passes; -1, 1.5 and "100" do not. The sign is checked before the unsigned read
        // below, which would turn -1 into a huge number.
        if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
            return "is not a whole number of bytes";
        s.maxAnswerBytes = value.get<uint64_t>();
        return {};
    }
    // Stays null for a key that matches nothing so far, which the next check turns into an error,
    // so a misspelt key fails the whole document.
    double SdkSettings::*seconds = key == "connectTimeoutSeconds" ? &SdkSettings::connectTimeoutSeconds
                                   : key == "timeoutSeconds"      ? &SdkSettings::timeoutSeconds
                                                                  : nullptr;
    if (!seconds) return "is not a setting";
    if (!value.is_number() || value.get<double>() < 0) return "is not a number of seconds";
    s.*seconds = value.get<double>();
    return {};
}

}  // namespace

bool ParseSdkSettings(std::string_view text, SdkSettings& out, std::string_view origin) {
    auto fail = [&](const std::string& why) {
        engine::Log::Error(engine::JsonFault("[SDK] settings", origin, why) +
                           "; the settings stay as they were");
        return false;
    };
    engine::JsonResult read = engine::ReadJson(text);
    if (!read.ok()) return fail(read.error);
    const nlohmann::json& doc = read.value;
    if (!doc.is_object()) return fail("not a JSON object");
    // Starts from a new SdkSettings, not from `out`, so a key missing from the text does not keep
    // its earlier value.
    SdkSettings s;
    for (const auto& [key, value] : doc.items()) {
        std::string why = Apply(s, key, value);
        if (!why.empty()) return fail("\"" + key + "\" " + why);
    }
    out = std::move(s);
    return true;
}

bool LoadSdkSettings(const std::string& path, SdkSettings& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(engine::JsonFault("[SDK] settings", path, "cannot be read") +
                           "; the settings stay as they were");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSdkSettings(text.str(), out, path);
}

}  // namespace sdk
