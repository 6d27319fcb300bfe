// FPSAnimatorComponent: the player's guns and their clip sequences. It answers the player's animation
// requests (idle, move, fire, reload, switch, aim, die) and advances a gun's sequence each time a clip
// reports its end ("OnAniPlayActionCallBack").
//
// Guns come from OnAddEquipment; each gun's groups are built by the scripts, or read from the gun's
// GunGroups data (gun_groups.h) when it carries one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "combat/animator_interface.h"
#include "combat/equipment.h"
#include "ecs/entity_component.h"
#include "engine/math.h"

namespace Scripts {

// The handlers' callbacks: a completion the player's states hand over.
using AnimatorCallback = std::function<void()>;

class FPSAnimatorComponent : public GameMain::ECS::EntityComponent, public IAnimatorComponent {
    ENGINE_COMPONENT("Scripts.FPSAnimatorComponent")
public:
    FPSAnimatorComponent() { SetCallbacks(engine::kCallUpdate); }

    engine::GameObject* GunObject() const override;
    void SetGunObject(engine::GameObject* go) override { gunObject_ = go; }
    bool IsDead() const override { return isDead_; }
    void SetIsDead(bool dead) override;
    void SetForceDirection(engine::Vector3 d) override { ForceDirection = d; }
    engine::Vector3 GetForceDirection() const override { return ForceDirection; }
    engine::Vector3 ForceDirection;

    std::vector<std::pair<std::string, EquipmentPtr>> dictEquipment_;
    EquipmentPtr LastEquipment, CurrentEquipment;
    float dieTime_ = 0;
    bool isDead_ = false;
    GameMain::ECS::VariablePtr VarCurUsingEuipmentID, VarShootCounter, VarCurrentEquipment;
    EM_AIM_MODE CurrentAimMode = EM_AIM_MODE::Normal;
    EM_RUN_STATE CurrentRunMode = EM_RUN_STATE::Walk;
    bool IsSwitching = false, IsReloading = false, IsAiming = false;
    engine::Ref<engine::GameObject> AimObject;

    void CrossFade(const std::string& name) override;
    std::string GetAniNameByIndex(int32_t index) const;
    engine::Transform* GetAimCameraTransform() const;
    int32_t EquipmentCount() const { return static_cast<int32_t>(dictEquipment_.size()); }
    EquipmentPtr FindEquipment(const std::string& name) const;

    EquipmentPtr OnAddEquipment(const std::string& name, engine::GameObject* weaponObject,
                                engine::GameObject* muzzleObject, engine::GameObject* bulletObject,
                                engine::GameObject* shootingEffectObject);
    bool OnPlayerDie();
    bool OnIdle();
    bool OnMove();
    void OnFire();
    bool OnReload(AnimatorCallback callback);
    int32_t OnSwitch(int32_t index, AnimatorCallback callback);
    bool OnAimMode(AnimatorCallback callback);
    bool OnAimMode_1(AnimatorCallback callback);
    // A clip has ended.
    void OnAniPlayActionCallBack();

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    void ShowCurrent(bool show);
    engine::Ref<engine::GameObject> gunObject_;
};

}  // namespace Scripts
