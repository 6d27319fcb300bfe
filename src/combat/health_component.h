// HealthComponent: an actor's hit points, the damage step with the camp death counters, and the
// respawn to the birth position ("OnReBorn").
//
// TakeDamage refuses a dead actor before anything changes; hit points never go below 0 or above MaxHP;
// the death is counted once, on the hit that reaches 0.
#pragma once

#include <functional>
#include <map>

#include "ecs/entity_component.h"
#include "engine/math.h"

namespace Scripts {

class HealthComponent : public GameMain::ECS::EntityComponent {
    ENGINE_COMPONENT("Scripts.HealthComponent")
public:
    HealthComponent() { SetCallbacks(0); }

    engine::Ref<engine::GameObject> Attacker, Killer;
    engine::Ref<engine::GameObject> shouji_hong_ef, shouji_lan_ef;
    int32_t CurrentHP = 10;
    int32_t MaxHP = 10;
    engine::Vector3 DamageDirection;
    std::map<int32_t, std::function<void(engine::Vector3)>> dictShootBlood_;
    int32_t CampType = 1;
    engine::Vector3 BornPos;
    GameMain::ECS::VariablePtr VarCurrentHealthProgress;
    bool IsPlayer = false;

    int32_t CurrentHealthProgress() const;
    bool IsAlive() const { return CurrentHP > 0; }

    bool TakeDamage(engine::GameObject* attacker, int32_t damge, engine::Vector3 hitPos,
                    engine::Vector3 firePos, bool IsCanDamage);
    void Relive();
    // The respawn: full hit points, placed at BornPos (the navigation agent off while it moves).
    void ReBorn();

    void Awake() override;
    void Load() override;

private:
    void ShowHitEffect(engine::GameObject* effect, engine::Vector3 at);
};

}  // namespace Scripts
