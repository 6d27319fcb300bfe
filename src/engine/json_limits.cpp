#include "engine/json_limits.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace engine {

bool JsonDeeperThan(const nlohmann::json& value, int limit) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) return true;
        if (node->is_structured())
            for (const nlohmann::json& child : *node) pending.push_back({&child, depth + 1});
    }
    return false;
}

}  // namespace engine
