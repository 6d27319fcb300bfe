/*
 * Turns JSON into plain fact and clip tables, checking everything before handing anything over.
 * Both readers fill a local list and move it into the caller's only after the last check, so a
 * failed read leaves the output as it was and puts the first problem found in the error text. On
 * success the error text is not touched, so the return value is what tells the two apart.
 */
#include "combat/combat_data_reader.h"

#include <nlohmann/json.hpp>


namespace combat {
namespace {

// Bounds the facts in a table, the groups of a gun and the clips of one group, each counted
// separately: 256 entries pass and 257 are refused.
constexpr size_t kMaxEntries = 256;
constexpr size_t kMaxNameLength = 128;

bool GoodName(const std::string& s) {
    // The size is in bytes, so a letter that takes two bytes in UTF-8 counts twice towards the
    // limit.
    return !s.empty() && s.size() <= kMaxNameLength;
}

}  // namespace

bool ReadFactTable(const nlohmann::json& in, std::vector<std::pair<std::string, bool>>& out,
                   std::string& error) {
    std::vector<std::pair<std::string, bool>> facts;
    // Null means no facts and succeeds with an empty table. ReadGunGroups differs: there null is
    // not an object and is an error.
    if (in.is_null()) {
        out.clear();
        return true;
    }
    if (!in.is_object()) {
        error = "must be an object of fact names to true or false";
        return false;
    }
    if (in.size() > kMaxEntries) {
        error = "has more than " + std::to_string(kMaxEntries) + " facts";
        return false;
    }
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (!GoodName(it.key())) {
            error = "a fact name must have 1 to " + std::to_string(kMaxNameLength) + " characters";
            return false;
        }
        if (!it->is_boolean()) {
            error = "fact '" + it.key() + "' must be true or false";
            return false;
        }
        facts.emplace_back(it.key(), it->get<bool>());
    }
    out = std::move(facts);
    return true;
}

bool ReadGunGroups(const nlohmann::json& in, std::vector<GunGroupData>& out, std::string& error) {
    if (!in.is_object()) {
        error = "must be an object of group names to lists of clips";
        return false;
    }
    if (in.size() > kMaxEntries) {
        error = "has more than " + std::to_string(kMaxEntries) + " groups";
        return false;
    }
    std::vector<GunGroupData> groups;
    // nlohmann::json keeps object keys sorted, so groups come out by name, not as written:
    // "SwitchIn" before "Idle" in the text still gives Idle first. Clips are in an array and keep
    // their order.
    for (auto it = in.begin(); it != in.end(); ++it) {
        GunGroupData g;
        g.name = it.key();
        if (!GoodName(g.name)) {
            error = "a group name must have 1 to " + std::to_string(kMaxNameLength) + " characters";
            return false;
        }
        if (!it->is_array() || it->empty() || it->size() > kMaxEntries) {
            error = "group '" + g.name + "' must be a list of 1 to " + std::to_string(kMaxEntries) + " clips";
            return false;
        }
        for (const auto& clip : *it) {
            ClipData c;
            if (clip.is_string()) {
                c.name = clip.get<std::string>();
            } else if (clip.is_object() && clip.contains("Name") && clip["Name"].is_string()) {
                c.name = clip["Name"].get<std::string>();
                // IsSwitch is optional and stays false when absent, which makes {"Name": "In"}
                // equal to the bare string "In".
                if (clip.contains("IsSwitch")) {
                    if (!clip["IsSwitch"].is_boolean()) {
                        error = "group '" + g.name + "': IsSwitch must be true or false";
                        return false;
                    }
                    c.isSwitch = clip["IsSwitch"].get<bool>();
                }
                // Unknown keys are refused so that a misspelling such as "isSwitch" is reported
                // instead of silently leaving the flag false.
                for (auto k = clip.begin(); k != clip.end(); ++k)
                    if (k.key() != "Name" && k.key() != "IsSwitch") {
                        error = "group '" + g.name + "': unknown clip key '" + k.key() + "'";
                        return false;
                    }
            } else {
                error =
                    "group '" + g.name + "': a clip is a state name or {\"Name\": ..., \"IsSwitch\": ...}";
                return false;
            }
            if (!GoodName(c.name)) {
                error = "group '" + g.name + "': a clip name must have 1 to " +
                        std::to_string(kMaxNameLength) + " characters";
                return false;
            }
            // Names must be unique within one group only; g starts afresh for each group, so two
            // groups may share a clip.
            for (const auto& seen : g.clips)
                if (seen.name == c.name) {
                    error = "group '" + g.name + "' names clip '" + c.name + "' twice";
                    return false;
                }
            g.clips.push_back(std::move(c));
        }
        groups.push_back(std::move(g));
    }
    out = std::move(groups);
    return true;
}

}  // namespace combat
