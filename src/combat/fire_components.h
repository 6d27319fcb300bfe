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
    EquipmentPtr _CurrentEquipment;
    WeaponComponent* CurrentWeapon() const;

protected:
    // Attaches "CurrentEquipment" (none) and follows its changes.
    void FollowCurrentEquipment();
};

class FPSFireComponent : public FireComponent {
    ENGINE_COMPONENT("Scripts.FPSFireComponent")
public:
    FPSFireComponent();

    float _Timer = 0;
    float _ContinuousTimer = 0;
    static constexpr float CONTINUOUS_INTERVAL = 2.5f;
    bool _IsOneShoot = false;
    engine::Ray _Ray;
    engine::RaycastHit _HitInfo;
    engine::Ref<engine::Camera> ViewCamera;
    engine::Vector3 ViewCameraDefaultPos;
    engine::Quaternion ViewCameraDefaultRotation;
    float DefaultFieldOfView = 60;
    engine::Ref<CrossHairBehaviour> CrossHair;
    engine::Vector3 _ScreenPos;
    int32_t _CampType = 1;
    GameMain::ECS::VariablePtr VarShootCounter, VarCurBulletCounterBig, VarMaxBulletCounterBig,
        VarCurBulletCounterSmall, VarMaxBulletCounterSmall;
    float GunForce = 0.5f;
    int32_t _CurContinuousIndex = 0;
    // Shots fired and hits on actors, for the match's report.
    int32_t ShotCount = 0, HitCount = 0;

    bool IsEnabled() const { return _IsEnabled; }
    void SetIsEnabled(bool e);
    bool IsFire() const { return _IsFire; }
    void SetIsFire(bool f) { _IsFire = _IsEnabled ? f : false; }
    bool _IsContinuous() const { return _CurContinuousIndex > 0; }
    void Shoot() {}

    void Awake() override;
    void Load() override;
    void Update() override;

private:
    void FireShot(WeaponComponent& w);
    void ShowCrossHair(bool show);
    bool _IsEnabled = true;
    bool _IsFire = false;
};

class RobotFireComponent : public FireComponent {
    ENGINE_COMPONENT("Scripts.RobotFireComponent")
public:
    RobotFireComponent();

    float _Timer = 0;
    int32_t BulletCounter = 5;
    int32_t TotalBullets = 4;
    bool IsFire = false;
    engine::Ray _Ray;
    engine::RaycastHit _HitInfo;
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
