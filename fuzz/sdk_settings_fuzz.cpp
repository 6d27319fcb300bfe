// The settings file ("sdk_settings.json") in the package names the backend, the ad platform's
// credentials and the time-outs. Parses it, checks the settings, writes them out as a settings file and
// reads that again, and hands them to a backend client.
//
// Promises checked: a refused file leaves the settings as they were; the addresses carry no trailing
// '/'; the ad key is empty or 32 lower-case hex digits; time-outs are 0 or more; settings written as a
// file read back the same.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "sdk/backend_client.h"
#include "sdk/sdk_settings.h"

namespace {

using qbfuzz::Check;
using sdk::SdkSettings;

bool Same(const SdkSettings& a, const SdkSettings& b) {
    return a.backendUrl == b.backendUrl && a.downloadUrl == b.downloadUrl && a.wechatAppId == b.wechatAppId &&
           a.redPacketAppId == b.redPacketAppId && a.adAppId == b.adAppId && a.adAppKey == b.adAppKey &&
           a.interstitialPlacementId == b.interstitialPlacementId &&
           a.connectTimeoutSeconds == b.connectTimeoutSeconds && a.timeoutSeconds == b.timeoutSeconds &&
           a.maxAnswerBytes == b.maxAnswerBytes;
}

nlohmann::json Written(const SdkSettings& s) {
    return {{"backendUrl", s.backendUrl},
            {"downloadUrl", s.downloadUrl},
            {"wechatAppId", s.wechatAppId},
            {"redPacketAppId", s.redPacketAppId},
            {"adAppId", s.adAppId},
            {"adAppKey", s.adAppKey},
            {"interstitialPlacementId", s.interstitialPlacementId},
            {"connectTimeoutSeconds", s.connectTimeoutSeconds},
            {"timeoutSeconds", s.timeoutSeconds},
            {"maxAnswerBytes", s.maxAnswerBytes}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SdkSettings before;
    before.adAppId = "left over";
    SdkSettings settings = before;
    if (!sdk::ParseSdkSettings(text, settings, "fuzz")) {
        Check(Same(settings, before));
        return 0;
    }
    Check(settings.backendUrl.empty() || settings.backendUrl.back() != '/');
    Check(settings.downloadUrl.empty() || settings.downloadUrl.back() != '/');
    Check(settings.adAppKey.empty() || settings.adAppKey.size() == 32);
    for (char c : settings.adAppKey) Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    Check(settings.connectTimeoutSeconds >= 0 && settings.timeoutSeconds >= 0);

    SdkSettings again;
    Check(sdk::ParseSdkSettings(Written(settings).dump(), again, "written"));
    Check(Same(settings, again));

    sdk::BackendClient client;
    client.Configure(settings);
    Check(client.UlrHt == settings.backendUrl);
    return 0;
}
