// Readers of the combat data set on scene objects (outside input: a scene or template file may carry
// anything). Each reader checks the whole value and says what is wrong; the caller logs one line
// naming the object and the field and keeps its previous state.
//
//   ReadFactTable     {"IsHasTarget": true, ...}: fact names to booleans (an action's conditions)
//   ReadGunGroups     {"Idle": ["Idle"], "SwitchIn": [{"Name": "In", "IsSwitch": true}], ...}: a gun's
//                     named clip groups in order; a clip is a name or {Name, IsSwitch}
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace combat {

struct ClipData {
    std::string name;
    bool isSwitch = false;
};

struct GunGroupData {
    std::string name;
    std::vector<ClipData> clips;
};

bool ReadFactTable(const nlohmann::json& in, std::vector<std::pair<std::string, bool>>& out,
                   std::string& error);
bool ReadGunGroups(const nlohmann::json& in, std::vector<GunGroupData>& out, std::string& error);

}  // namespace combat
