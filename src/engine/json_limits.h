// Limits on JSON read from outside. The reader takes any nesting, but copying, writing and walking a
// value recurse once per level, so a document of a few hundred kilobytes of brackets overflows the
// stack after it was read. Readers of outside JSON refuse documents nested deeper than this.
//
//   kMaxJsonDepth     the deepest nesting a file may have (far more than any scene, package or
//                     skeleton needs)
//   JsonDeeperThan    whether a value nests deeper than a limit; found without recursion
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

inline constexpr int kMaxJsonDepth = 512;

// A number, string or empty array is at depth 1; each array or object around it adds one.
bool JsonDeeperThan(const nlohmann::json& value, int limit = kMaxJsonDepth);

}  // namespace engine
