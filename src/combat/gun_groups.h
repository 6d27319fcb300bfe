// GunGroups: the clip groups of a gun, as data on the gun's object (field "Groups", read by
// ReadGunGroups). The player's animator fills a new equipment from it; a gun whose data is wrong gets
// no groups, with one error line naming the object and the field.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "combat/combat_data_reader.h"
#include "engine/component.h"

namespace Scripts {
class Equipment;
}

namespace combat {

class GunGroups final : public engine::Component {
    ENGINE_COMPONENT("Scripts.GunGroups")
public:
    GunGroups() { SetCallbacks(0); }
    nlohmann::json Groups;
    // Adds the groups to e (in the data's order, each with priority 0); false when the data is wrong.
    bool Fill(Scripts::Equipment& e) const;
};

}  // namespace combat
