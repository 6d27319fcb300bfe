/*
 * Decides which addresses requests may go to and escapes text for use inside a URL. Https is
 * accepted for any host, plain http for the local machine alone.
 */
#include "sdk/backend_url.h"

namespace sdk {
namespace {

// `prefix` must be lower case, since just `s` is folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsSecureAddress(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) return url.size() > 8;
    if (!StartsWithNoCase(url, "http://")) return false;
    std::string_view rest = url.substr(7);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text before '@' is user information, and the cut at ':' below could mistake it for the host.
    if (authority.find('@') != std::string_view::npos) return false;  // "http://127.0.0.1@elsewhere"
    std::string_view host = authority;
    if (host.starts_with('[')) {
        // "[::1]:80" gives "[::1]". Without a ']', npos + 1 wraps to 0, and the empty host matches
        // nothing.
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Apply once: '%' is escaped too, so "%20" would become "%2520".
std::string EscapeUrlPart(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace sdk
