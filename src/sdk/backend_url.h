// Addresses of backend requests: which ones may carry the account pass, and escaping of the parts the
// settings put into them.
//
//   IsSecureAddress    https, or http to this machine only (127.0.0.1, localhost, [::1])
//   EscapeUrlPart      percent-encodes everything but the unreserved characters
#pragma once

#include <string>
#include <string_view>

namespace sdk {

// Requests carry the account pass in a header, so they go over TLS; plain http is left for servers on
// this machine (tests, a developer's local backend).
bool IsSecureAddress(std::string_view url);

// For a query value or a path segment: A-Z a-z 0-9 - . _ ~ stay, every other byte becomes %XX.
std::string EscapeUrlPart(std::string_view text);

}  // namespace sdk
