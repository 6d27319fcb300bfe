/*
 * Keeps a gun's magazine and reserve and copies them to the HUD properties when a player carries
 * it. Start checks the fields, hooks the reload and respawn events and settles whose gun it is;
 * each later change of the counts ends in RefreshBullets.
 */
#include "combat/weapon_component.h"

#include <algorithm>

#include "combat/combat_host.h"
#include "ecs/method.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

// The walk starts at the object itself and goes up to the root; null gives false.
bool IsCarriedByPlayer(engine::GameObject* go) {
    for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent("Scripts.PlayerComponent")) return true;
    return false;
}

void WeaponComponent::Start() {
    if (BULLET_SIZE <= 0 || DEFAULT_MAX_BULLET < 0) {
        combat::CombatLog().Error(
            "WeaponComponent on '{0}': field BULLET_SIZE must be positive and "
            "DEFAULT_MAX_BULLET not negative; 30 and 120 are used",
            {Value(name())});
        BULLET_SIZE = 30;
        DEFAULT_MAX_BULLET = 120;
    }
    // Written as a negation so that NaN is caught too.
    if (!(FireInterval > 0)) {
        combat::CombatLog().Error(
            "WeaponComponent on '{0}': field FireInterval must be positive; 0.08 is used", {Value(name())});
        FireInterval = 0.08f;
    }
    AttachMethod(EEVT::OnReloadFinished, MakeHandler([this](const ValueList&) {
                     Reload();
                     return Value();
                 }));
    AttachMethod(EEVT::OnReBorn, MakeHandler([this](const ValueList&) {
                     ResetBullet();
                     return Value();
                 }));
    // Decided once, so the gun has to hang below its carrier before Start runs.
    isRobot_ = !IsCarriedByPlayer(gameObject());
    if (!isRobot_) {
        MaxBullets = DEFAULT_MAX_BULLET;
        CurrentBullets = BULLET_SIZE;
        // Else the HUD shows no ammunition until the first shot.
        RefreshBullets();
    }
}

void WeaponComponent::FindBaseComponent(engine::GameObject* go) {
    EntityComponent::FindBaseComponent(go);
    RefreshBullets();  // nothing before Start, which knows whether this is the player's gun
}

void WeaponComponent::Reload() {
    // A robot's reload leaves the reserve alone, so its supply never runs out.
    if (isRobot_) {
        CurrentBullets = BULLET_SIZE;
    } else if (MaxBullets > 0) {
        if (MaxBullets - BULLET_SIZE <= 0) {
            CurrentBullets = MaxBullets;
            MaxBullets = 0;
        } else {
            // Rounds still loaded count towards the refill: a reserve of 120 with 10 loaded
            // becomes 120 + 10 - 30 = 100.
            MaxBullets = MaxBullets + CurrentBullets - BULLET_SIZE;
            CurrentBullets = BULLET_SIZE;
        }
    }
    // std::clamp needs an upper bound not below 0, which Start's check of BULLET_SIZE provides.
    CurrentBullets = std::clamp(CurrentBullets, 0, BULLET_SIZE);
    MaxBullets = std::max(MaxBullets, 0);
    RefreshBullets();
}

void WeaponComponent::ResetBullet() {
    MaxBullets = DEFAULT_MAX_BULLET;
    CurrentBullets = BULLET_SIZE;
    RefreshBullets();
}

void WeaponComponent::ConsumeAmmo() {
    CurrentBullets = std::max(CurrentBullets - 1, 0);
    RefreshBullets();
}

// Handguns have counters separate from other guns; a property the entity lacks is skipped.
void WeaponComponent::RefreshBullets() {
    if (isRobot_) return;
    const bool small = GunType == EM_GUN_TYPE::HandGun;
    const char* cur = small ? EP::CurBulletCounterSmall : EP::CurBulletCounterBig;
    const char* max = small ? EP::MaxBulletCounterSmall : EP::MaxBulletCounterBig;
    if (IsHasProperty(cur)) SP(cur, Value(CurrentBullets));
    if (IsHasProperty(max)) SP(max, Value(MaxBullets));
}

}  // namespace Scripts
