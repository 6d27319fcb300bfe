// The fire components: the player's trigger gate and shot, the bots' automatic fire with facing.
//
//   FireComponent         base: the actor's current equipment (from the property "CurrentEquipment")
//   FPSFireComponent      the player's: fire-rate gating, bursts, and the shot through the screen centre
//   RobotFireComponent    the bots': timed shots at the target faced, random intervals between bursts
//
// The damage step of a shot is placed here: the shot's ray hits an actor of another tag, whose
// HealthComponent takes the weapon's FireDamage (the player's hits also raise "IsShootTarget").
#pragma once

#include "combat/equipment.h"
#include "ecs/entity_component.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace engine {
class Camera;
}

namespace Scripts {

class CrossHairBehaviour;
class HealthComponent;

class FireComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.FireComponent")
public:
    EquipmentPtr currentEquipment_;
    WeaponComponent* CurrentWeapon() const;

protected:
    // Attaches "CurrentEquipment" (none) and follows its changes.
    void FollowCurrentEquipment();
};

class FPSFireComponent : public FireComponent {
    ENGINE_COMPONENT("Scripts.FPSFireComponent")
public:
    FPSFireComponent();

    float timer_ = 0;
    float continuousTimer_ = 0;
    static constexpr float CONTINUOUS_INTERVAL = 2.5f;
    bool isOneShoot_ = false;
    engine::Ray ray_;
    engine::RaycastHit hitInfo_;
    engine::Ref<engine::Camera> ViewCamera;
    engine::Vector3 ViewCameraDefaultPos;
    engine::Quaternion ViewCameraDefaultRotation;
    float DefaultFieldOfView = 60;
    engine::Ref<CrossHairBehaviour> CrossHair;
    engine::Vector3 screenPos_;
    int32_t campType_ = 1;
    GameMain::ECS::VariablePtr VarShootCounter, VarCurBulletCounterBig, VarMaxBulletCounterBig,
        VarCurBulletCounterSmall, VarMaxBulletCounterSmall;
    float GunForce = 0.5f;
    int32_t curContinuousIndex_ = 0;
    // Shots fired and hits on actors, for the match's report.
    int32_t ShotCount = 0, HitCount = 0;

    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool e);
    bool IsFire() const { return isFire_; }
    void SetIsFire(bool f) { isFire_ = isEnabled_ ? f : false; }
    bool IsContinuous() const { return curContinuousIndex_ > 0; }
    void Shoot() {}

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    void FireShot(WeaponComponent& w);
    void ShowCrossHair(bool show);
    bool isEnabled_ = true;
    bool isFire_ = false;
};

class RobotFireComponent : public FireComponent {
    ENGINE_COMPONENT("Scripts.RobotFireComponent")
public:
    RobotFireComponent();

    float timer_ = 0;
    int32_t BulletCounter = 5;
    int32_t TotalBullets = 4;
    bool IsFire = false;
    engine::Ray ray_;
    engine::RaycastHit hitInfo_;
    engine::Ref<HealthComponent> FollowComponent;
    bool IsFireRandom = false;
    int32_t CampType = 1;
    // How far off the target a shot may go, in degrees: the bots miss now and then.
    float AimSpread = 3.0f;
    int32_t ShotCount = 0, HitCount = 0;

    bool IsHasWeapon() const { return CurrentWeapon() != nullptr; }
    WeaponComponent* Weapon() const { return CurrentWeapon(); }

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    void StopFiring();
    void Shoot(WeaponComponent& w);
    void AimAtTarget();
};

}  // namespace Scripts
