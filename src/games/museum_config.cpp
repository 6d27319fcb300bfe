/*
 * Turns the two museum texts into typed entries, or into one fault that names the offending spot.
 * Both readers parse through ParseConfigText, check the shape of the array, then walk it entry by
 * entry while ReadKey fetches and range-checks the integers. They stop at the first fault. Results
 * gather in a local container that is moved into `out` at the very end, so a refused text leaves
 * the caller's entries as they were.
 */
#include "games/museum_config.h"

#include <set>
#include <utility>

namespace games {
namespace {

// An integer key of `o` within [low, high]; false with the fault naming it.
bool ReadKey(const nlohmann::json& o, const std::string& at, const char* key, int32_t low, int32_t high,
             const char* meaning, int32_t& out, ConfigFault& fault) {
    auto it = o.find(key);
    if (it == o.end()) {
        fault = {at + "." + key, "missing"};
        return false;
    }
    // An out-of-range number has already been written to `out` when this fails, so callers read
    // into an entry that they drop on failure.
    if (!ReadInt32(*it, out) || out < low || out > high) {
        fault = {at + "." + key, std::string("not ") + meaning};
        return false;
    }
    return true;
}

}  // namespace

bool ReadRelicConfig(std::string_view relicData, RelicRooms& out, ConfigFault& fault) {
    nlohmann::json root;
    if (!ParseConfigText(relicData, "relicData", root, fault)) return false;
    if (!root.is_array()) {
        fault = {"relicData", "not an array of rooms"};
        return false;
    }
    // The loop below uses r as an index into the fixed array of kMuseumRooms, so a longer text has
    // to be refused before it.
    if (root.size() > kMuseumRooms) {
        fault = {"relicData", "holds " + std::to_string(root.size()) + " rooms; the museum has 4"};
        return false;
    }
    RelicRooms rooms;
    // Shared by the rooms, not reset for each: relic 7 of quality 2 in the first room bars the
    // same pair in the last, while relic 7 of quality 3 is still free.
    std::set<std::pair<int32_t, int32_t>> shown;
    for (size_t r = 0; r < root.size(); ++r) {
        const std::string room = "relicData[" + std::to_string(r) + "]";
        // A null room keeps its place in the order: [null, [...]] leaves rooms[0] empty and fills
        // rooms[1].
        if (root[r].is_null()) continue;
        if (!root[r].is_array()) {
            fault = {room, "not an array of relics"};
            return false;
        }
        for (size_t i = 0; i < root[r].size(); ++i) {
            const std::string at = room + "[" + std::to_string(i) + "]";
            const nlohmann::json& relic = root[r][i];
            if (!relic.is_object()) {
                fault = {at, "not an object"};
                return false;
            }
            RelicEntry e;
            // The || stops at the first key that fails, so with both keys bad the fault names
            // "id".
            if (!ReadKey(relic, at, "id", 0, INT32_MAX, "a relic id (an integer from 0)", e.id, fault) ||
                !ReadKey(relic, at, "type", 1, 4, "a quality from 1 to 4", e.type, fault))
                return false;
            // One model per relic and quality: it can stand in one place only.
            if (!shown.insert({e.id, e.type}).second) {
                fault = {at, "shows relic " + std::to_string(e.id) + " of quality " + std::to_string(e.type) +
                                 " a second time"};
                return false;
            }
            rooms[r].push_back(e);
        }
    }
    out = std::move(rooms);
    return true;
}

bool ReadVisitorConfig(std::string_view visitorCfg, std::vector<VisitorEntry>& out, ConfigFault& fault) {
    nlohmann::json root;
    if (!ParseConfigText(visitorCfg, "visitorCfg", root, fault)) return false;
    if (!root.is_array()) {
        fault = {"visitorCfg", "not an array of visitors"};
        return false;
    }
    if (root.empty()) {
        fault = {"visitorCfg", "holds no visitor"};
        return false;
    }
    if (root.size() > kMaxVisitors) {
        fault = {"visitorCfg", "holds " + std::to_string(root.size()) + " visitors; a group is at most " +
                                   std::to_string(kMaxVisitors)};
        return false;
    }
    std::vector<VisitorEntry> visitors;
    for (size_t i = 0; i < root.size(); ++i) {
        const std::string at = "visitorCfg[" + std::to_string(i) + "]";
        if (!root[i].is_object()) {
            fault = {at, "not an object"};
            return false;
        }
        VisitorEntry v;
        if (!ReadKey(root[i], at, "type", 1, 4, "a visitor model from 1 to 4", v.type, fault) ||
            !ReadKey(root[i], at, "vipValue", 0, kMaxRewardAmount, "an amount from 0", v.vipValue, fault) ||
            !ReadKey(root[i], at, "redValue", 0, kMaxRewardAmount, "an amount from 0", v.redValue, fault))
            return false;
        // Copies the whole object, so keys that were not read above stay available beside the
        // three checked numbers.
        v.object = root[i];
        visitors.push_back(std::move(v));
    }
    out = std::move(visitors);
    return true;
}

}  // namespace games
