#include "games/museum_config.h"

#include <set>
#include <utility>

#include "games/config_json.h"

namespace games {
namespace {

// An integer key of `o` within [low, high]; false with the error naming it.
bool ReadKey(const nlohmann::json& o, const std::string& at, const char* key, int32_t low, int32_t high,
             const char* meaning, int32_t& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) {
        error = at + "." + key + " is missing";
        return false;
    }
    if (!ReadInt32(*it, out) || out < low || out > high) {
        error = at + "." + key + " is not " + meaning;
        return false;
    }
    return true;
}

}  // namespace

bool ReadRelicConfig(std::string_view relicData, RelicRooms& out, std::string& error) {
    nlohmann::json root;
    if (!ParseConfigText(relicData, root, error)) {
        error = "relicData: " + error;
        return false;
    }
    if (!root.is_array()) {
        error = "relicData is not an array of rooms";
        return false;
    }
    if (root.size() > kMuseumRooms) {
        error = "relicData holds " + std::to_string(root.size()) + " rooms; the museum has 4";
        return false;
    }
    RelicRooms rooms;
    std::set<std::pair<int32_t, int32_t>> shown;
    for (size_t r = 0; r < root.size(); ++r) {
        const std::string room = "relicData[" + std::to_string(r) + "]";
        if (root[r].is_null()) continue;
        if (!root[r].is_array()) {
            error = room + " is not an array of relics";
            return false;
        }
        for (size_t i = 0; i < root[r].size(); ++i) {
            const std::string at = room + "[" + std::to_string(i) + "]";
            const nlohmann::json& relic = root[r][i];
            if (!relic.is_object()) {
                error = at + " is not an object";
                return false;
            }
            RelicEntry e;
            if (!ReadKey(relic, at, "id", 0, INT32_MAX, "a relic id (an integer from 0)", e.id, error) ||
                !ReadKey(relic, at, "type", 1, 4, "a quality from 1 to 4", e.type, error))
                return false;
            // One model per relic and quality: it can stand in one place only.
            if (!shown.insert({e.id, e.type}).second) {
                error = at + " shows relic " + std::to_string(e.id) + " of quality " +
                        std::to_string(e.type) + " a second time";
                return false;
            }
            rooms[r].push_back(e);
        }
    }
    out = std::move(rooms);
    return true;
}

bool ReadVisitorConfig(std::string_view visitorCfg, std::vector<VisitorEntry>& out, std::string& error) {
    nlohmann::json root;
    if (!ParseConfigText(visitorCfg, root, error)) {
        error = "visitorCfg: " + error;
        return false;
    }
    if (!root.is_array()) {
        error = "visitorCfg is not an array of visitors";
        return false;
    }
    if (root.empty()) {
        error = "visitorCfg holds no visitor";
        return false;
    }
    if (root.size() > kMaxVisitors) {
        error = "visitorCfg holds " + std::to_string(root.size()) + " visitors; a group is at most " +
                std::to_string(kMaxVisitors);
        return false;
    }
    std::vector<VisitorEntry> visitors;
    for (size_t i = 0; i < root.size(); ++i) {
        const std::string at = "visitorCfg[" + std::to_string(i) + "]";
        if (!root[i].is_object()) {
            error = at + " is not an object";
            return false;
        }
        VisitorEntry v;
        if (!ReadKey(root[i], at, "type", 1, 4, "a visitor model from 1 to 4", v.type, error) ||
            !ReadKey(root[i], at, "vipValue", 0, kMaxRewardAmount, "an amount from 0", v.vipValue, error) ||
            !ReadKey(root[i], at, "redValue", 0, kMaxRewardAmount, "an amount from 0", v.redValue, error))
            return false;
        v.object = root[i];
        visitors.push_back(std::move(v));
    }
    out = std::move(visitors);
    return true;
}

}  // namespace games
