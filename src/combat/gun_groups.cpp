/*
 * Turns the data of a gun's Groups field into animation groups on an Equipment.
 */
#include "combat/gun_groups.h"

#include "combat/combat_host.h"
#include "combat/equipment.h"

namespace combat {

bool GunGroups::Fill(Scripts::Equipment& e) const {
    std::vector<GunGroupData> groups;
    std::string error;
    // The whole field is read before the first AddAniData, so wrong data leaves e untouched and
    // not half filled.
    if (!ReadGunGroups(Groups, groups, error)) {
        CombatLog().Error("GunGroups on '{0}': field Groups {1}",
                          {GameMain::ECS::Value(name()), GameMain::ECS::Value(error)});
        return false;
    }
    for (const auto& g : groups) {
        std::vector<Scripts::AnimationDataPtr> clips;
        for (const auto& c : g.clips)
            clips.push_back(
                std::make_shared<Scripts::AnimationData>(Scripts::AnimationData{c.name, c.isSwitch}));
        e.AddAniData(g.name, std::make_shared<Scripts::AnimationGroup>(0, g.name, clips));
    }
    return true;
}

}  // namespace combat
