// WeaponComponent: a gun's data and the ammunition bookkeeping the HUD shows.
//
// The reserve and the magazine stay within 0..DEFAULT_MAX_BULLET-style bounds: a shot never takes the
// magazine below 0, and a reload with an empty reserve changes nothing (it would otherwise empty the
// magazine).
#pragma once

#include <map>
#include <string>

#include "combat/combat_vocab.h"
#include "ecs/entity_component.h"

namespace engine {
class AudioClip;
}

namespace Scripts {

class WeaponComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.WeaponComponent")
public:
    WeaponComponent() { SetCallbacks(0); }

    EM_GUN_TYPE GunType = EM_GUN_TYPE::RifleGun;
    std::map<std::string, std::string> AudioClip;
    std::string ShootingAudio, ReloadAudio;  // sound names of the sound manager
    int32_t DEFAULT_MAX_BULLET = 120;
    int32_t BULLET_SIZE = 30;
    int32_t MaxBullets = 120;
    int32_t CurrentBullets = 30;
    int32_t Grade = 3;
    int32_t FireDamage = 1;
    float FireInterval = 0.08f;
    bool IsOnlyOneEachTime = false;
    float FireRange = 500;
    float AmmoSpeed = 120;
    float BullseyeRadius = 1;
    float FieldOfView = 20;
    bool isRobot_ = true;
    int32_t GunTypeValue() const { return static_cast<int32_t>(GunType); }
    void SetGunTypeValue(int32_t t) { GunType = t == 2 ? EM_GUN_TYPE::HandGun : EM_GUN_TYPE::RifleGun; }

    void Reload();
    void ResetBullet();
    bool IsHasAmmo() const { return CurrentBullets > 0; }
    void ConsumeAmmo();

    void Start() override;
    // The player's counters on the HUD show the gun's magazine once the gun knows whose entity it serves.
    void FindBaseComponent(engine::GameObject* go) override;

private:
    void RefreshBullets();
};

// Whether the object or one of its parents carries the player's component.
bool IsCarriedByPlayer(engine::GameObject* go);

}  // namespace Scripts
