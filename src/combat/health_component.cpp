/*
 * Keeps an actor's hit points and publishes them as a percentage through a variable created in
 * Awake. Load settles the camp and the limits and sets up one hit effect per camp. TakeDamage
 * shows that effect, subtracts the damage and, when the points reach 0, records the killer and
 * raises the counter of the victim's camp. ReBorn, attached to the OnReBorn event, refills the
 * points and puts the actor back.
 */
#include "combat/health_component.h"

#include <algorithm>
#include <cmath>

#include "combat/camp.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "ecs/method.h"
#include "engine/game_object.h"
#include "engine/navigation.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

int32_t HealthComponent::CurrentHealthProgress() const {
    if (MaxHP <= 0) return 0;
    // The fraction is cut off: 1 of 3 gives 33, and 1 of 1000 gives 0 although the actor is still
    // alive.
    return static_cast<int32_t>(static_cast<double>(CurrentHP) / MaxHP * 100.0);
}

void HealthComponent::Awake() {
    EntityComponent::Awake();
    AttachMethod(EEVT::OnReBorn, MakeHandler([this](const ValueList&) {
                     ReBorn();
                     return Value();
                 }));
    VarCurrentHealthProgress = AttatchP(EP::CurrentHealthProgress, Value(0));
}

void HealthComponent::Load() {
    CampType = CampOf(gameObject(), CampType);
    dictShootBlood_.clear();
    // The effect is fetched at the time of the hit, so one that is assigned after Load is used as
    // well.
    dictShootBlood_[1] = [this](engine::Vector3 at) { ShowHitEffect(shouji_lan_ef.get(), at); };
    dictShootBlood_[2] = [this](engine::Vector3 at) { ShowHitEffect(shouji_hong_ef.get(), at); };
    if (MaxHP <= 0) {
        combat::CombatLog().Error(
            "HealthComponent on '{0}': field MaxHP must be positive, was {1}; 1 is used",
            {Value(name()), Value(MaxHP)});
        MaxHP = 1;
    }
    // Must follow the correction of MaxHP, since std::clamp requires a lower bound that isn't
    // above the upper one.
    CurrentHP = std::clamp(CurrentHP, 0, MaxHP);
}

void HealthComponent::ShowHitEffect(engine::GameObject* effect, engine::Vector3 at) {
    if (!effect) return;
    effect->transform()->set_position(at);
    effect->SetActive(true);
}

bool HealthComponent::TakeDamage(engine::GameObject* attacker, int32_t damge, engine::Vector3 hitPos,
                                 engine::Vector3 firePos, bool IsCanDamage) {
    if (CurrentHP <= 0) return false;
    Attacker = attacker;
    // Points from this actor towards the place the shot came from, so against the shot's flight.
    DamageDirection = (firePos - transform()->position()).normalized();
    auto hook = dictShootBlood_.find(CampType);
    if (hook != dictShootBlood_.end())
        hook->second(hitPos);
    else
        combat::CombatLog().Warn(
            "TakeDamage attacker={0} this={1} CampType={2}",
            {Value(attacker ? attacker->name() : std::string("null")), Value(name()), Value(CampType)});
    // The attacker, the direction and the hit effect are updated even for a hit that may not hurt;
    // false then means that no points were taken.
    if (!IsCanDamage) return false;
    // A negative damage would heal past MaxHP; it counts as none.
    CurrentHP = std::max(CurrentHP - std::max(damge, 0), 0);
    if (VarCurrentHealthProgress) VarCurrentHealthProgress->SetValue(Value(CurrentHealthProgress()));
    if (CurrentHP == 0) {
        Killer = attacker;
        // A death in a camp other than 1 or 2 raises neither counter.
        if (CampType == 2)
            combat::AddToContextCounter(GCP::RedDeadCounter, 1);
        else if (CampType == 1)
            combat::AddToContextCounter(GCP::BlueDeadCounter, 1);
    } else if (IsPlayer) {
        if (Context* ctx = combat::GameCtx()) {
            if (ctx->IsHasProperty(GCP::IsPlayerHurt))
                ctx->SP(GCP::IsPlayerHurt, Value(true));
            else
                ctx->AP(GCP::IsPlayerHurt, Value(true));
        }
    }
    return true;
}

void HealthComponent::Relive() {
    // Refills the points only: unlike ReBorn, it neither publishes the progress nor moves the
    // actor.
    CurrentHP = MaxHP;
}

void HealthComponent::ReBorn() {
    CurrentHP = MaxHP;
    // The bar would otherwise show the death until the next hit.
    if (VarCurrentHealthProgress) VarCurrentHealthProgress->SetValue(Value(CurrentHealthProgress()));
    if (auto* agent = gameObject()->GetComponent<engine::NavMeshAgent>()) {
        agent->set_enabled(false);
        transform()->set_position(BornPos);
        agent->ResetPath();
        agent->set_enabled(true);
    } else {
        transform()->set_position(BornPos);
    }
}

}  // namespace Scripts
