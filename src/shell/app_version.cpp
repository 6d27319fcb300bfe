/*
 * Splits a version at its dots into four numbers and compares them from left to right. Numeric
 * fields put 1.10 after 1.9, which a text comparison would not.
 */
#include "shell/app_version.h"

namespace Scripts {

std::optional<AppVersion> ParseAppVersion(std::string_view text) {
    AppVersion v{-1, -1, -1, -1};
    size_t field = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Nine digits at most keep n within a 32-bit long. The field check also guards the write
        // to v below.
        if (part.empty() || part.size() > 9 || field >= v.size()) return std::nullopt;
        long n = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        v[field++] = n;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A lone "7" is refused; "1.2" gives {1, 2, -1, -1}.
    if (field < 2) return std::nullopt;
    return v;
}

int CompareAppVersions(const AppVersion& a, const AppVersion& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

}  // namespace Scripts
