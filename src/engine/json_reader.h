// The one reader of JSON from outside the program: scenes and templates, UI packages, skeletons,
// animator controllers, the settings files, the host's behaviour files and result messages, backend
// answers and configuration texts from scripts all come in through ReadJson.
//
//   JsonLimits     the largest text and the deepest nesting a reader takes
//   JsonResult     the value read, or what was wrong and where
//   ReadJson       parses a text within the limits; never throws
//   JsonFault      the one form of a caller's error line: "<operation> '<key>': <error>"
//
// The limits keep outside input from costing what a game never needs: the value and everything that
// copies, writes or walks it recurse once per level, so a few hundred kilobytes of brackets would
// overflow the stack; a text beyond the size limit is refused before it is parsed. The error says what
// went wrong and where ("not valid JSON at line 3, column 7: unexpected '}'; expected string literal"),
// and never quotes the text, which may hold a credential. A caller logs one line with JsonFault, naming
// its operation and the file, message or key, and keeps its previous state.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Far more than any scene, package, skeleton or answer needs.
inline constexpr int kMaxJsonDepth = 512;
inline constexpr size_t kMaxJsonBytes = size_t(16) << 20;

struct JsonLimits {
    size_t maxBytes = kMaxJsonBytes;
    // A number, string or empty array is at depth 1; each array or object around it adds one.
    int maxDepth = kMaxJsonDepth;
};

struct JsonResult {
    nlohmann::json value;  // null unless read
    std::string error;     // empty when read
    bool ok() const { return error.empty(); }
};

JsonResult ReadJson(std::string_view text, const JsonLimits& limits = {});

// "<operation> '<key>': <error>", for the caller's one line.
std::string JsonFault(std::string_view operation, std::string_view key, std::string_view error);

}  // namespace engine
