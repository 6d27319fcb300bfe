// Dotted application versions ("major.minor[.build[.revision]]") and their order, for the check that
// decides whether the packaged resources must be extracted again.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Scripts {

// Two to four fields of decimal digits; fields not given read as -1, so 1.0 comes before 1.0.0.
using AppVersion = std::array<long, 4>;

// Nothing for text that is not such a version (empty fields, signs, letters, blanks, a fifth field).
std::optional<AppVersion> ParseAppVersion(std::string_view text);
// Negative, zero or positive as a comes before, equals or comes after b, field by field.
int CompareAppVersions(const AppVersion& a, const AppVersion& b);

}  // namespace Scripts
