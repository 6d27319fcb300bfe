// Backend addresses come from the settings file and from the scripts (UlrHt), and parts of them from
// the settings (app ids) and the scripts. Checks which addresses may carry the account pass against the
// host libcurl itself would connect to, and the escaping of address parts.
//
// Promises checked: an address that may carry the pass is https, or http whose host, as libcurl reads
// it, is this machine; an escaped part holds only unreserved characters and %XX, and decodes to the
// text given.
#include <curl/curl.h>

#include <string>

#include "fuzz_support.h"
#include "sdk/backend_url.h"

namespace {

using qbfuzz::Check;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The host libcurl would connect to, or "" when it would not take the address.
std::string CurlHost(const std::string& url) {
    CURLU* u = curl_url();
    std::string host;
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(u);
    return host;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (sdk::IsSecureAddress(text) && !StartsWithNoCase(text, "https://")) {
        Check(StartsWithNoCase(text, "http://"));
        if (text.find('\0') == std::string::npos) {
            std::string host = CurlHost(text);
            Check(host.empty() || host == "127.0.0.1" || host == "localhost" || host == "[::1]");
        }
    }

    std::string escaped = sdk::EscapeUrlPart(text);
    std::string decoded;
    for (size_t i = 0; i < escaped.size(); ++i) {
        char c = escaped[i];
        if (c == '%') {
            Check(i + 2 < escaped.size());
            int hi = Hex(escaped[i + 1]), lo = Hex(escaped[i + 2]);
            Check(hi >= 0 && lo >= 0);
            decoded += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            Check((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '.' || c == '_' || c == '~');
            decoded += c;
        }
    }
    Check(decoded == text);
    return 0;
}
