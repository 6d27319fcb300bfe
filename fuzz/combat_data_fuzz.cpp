// The combat data a scene or template file carries on a robot's actions and a player's guns: the fact
// tables (an action's preconditions and effects) and the gun groups. The input is the JSON text of one
// field; the first byte chooses the reader.
//
// Promises checked: a table that is read holds only named facts, each once; gun groups that are read
// have names and at least one clip each, no clip twice in a group; a refused value says why and leaves
// the previous result untouched.
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "combat/combat_data_reader.h"
#include "engine/json_reader.h"
#include "fuzz_support.h"

using qbfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool groups = (data[0] & 1) != 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    engine::JsonResult read = engine::ReadJson(text);
    if (!read.ok()) return 0;
    const nlohmann::json& value = read.value;
    std::string error;
    if (groups) {
        std::vector<combat::GunGroupData> out{{"kept", {{"clip", false}}}};
        if (!combat::ReadGunGroups(value, out, error)) {
            Check(!error.empty() && out.size() == 1 && out[0].name == "kept");
            return 0;
        }
        for (const auto& g : out) {
            Check(!g.name.empty() && !g.clips.empty());
            std::set<std::string> names;
            for (const auto& c : g.clips) Check(!c.name.empty() && names.insert(c.name).second);
        }
    } else {
        std::vector<std::pair<std::string, bool>> out{{"kept", true}};
        if (!combat::ReadFactTable(value, out, error)) {
            Check(!error.empty() && out.size() == 1 && out[0].first == "kept");
            return 0;
        }
        std::set<std::string> names;
        for (const auto& [k, v] : out) Check(!k.empty() && names.insert(k).second);
    }
    return 0;
}
