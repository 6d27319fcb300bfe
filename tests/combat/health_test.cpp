// The damage step, the death counters and the respawn.
#include "combat/camp.h"
#include "combat/combat_vocab.h"
#include "combat/health_component.h"
#include "combat_fixture.h"

using namespace Scripts;
using GameMain::ECS::Value;

namespace {

// Each test makes its victim through the one helper and strikes it by calling TakeDamage directly,
// so no weapon, physics or frame step takes part in the result.
class Health : public combattest::CombatTest {
protected:
    // The camp, hit points and player flag are set before Load, so the components already hold
    // them when the entity loads. Every call also creates a new shooter and overwrites attacker,
    // so a test with several victims must compare against the shooter of the latest call.
    HealthComponent* Victim(int camp, int hp, int maxHp, bool player = false) {
        engine::GameObject* go = Actor<CampComponent, HealthComponent>("Victim", {0, 0, 0});
        go->GetComponent<CampComponent>()->CampType = camp;
        auto* h = go->GetComponent<HealthComponent>();
        h->MaxHP = maxHp;
        h->CurrentHP = hp;
        h->IsPlayer = player;
        Load(go);
        attacker = world.CreateGameObject("Shooter");
        return h;
    }
    engine::GameObject* attacker = nullptr;
};

// Three hit points less 5 would be -2; the expected 0 shows the clamp. The second blow meets a
// dead victim and must return false without counting again.
TEST_F(Health, DamagePastTheHitPointsLeavesZeroAndCountsOneDeathInTheVictimsCamp) {
    struct Case {
        int camp;
        const char* counter;
        const char* other;
    };
    for (const Case& c : {Case{1, GCP::BlueDeadCounter, GCP::RedDeadCounter},
                          Case{2, GCP::RedDeadCounter, GCP::BlueDeadCounter}}) {
        SCOPED_TRACE(c.counter);
        // Both passes share one context, and the first leaves a count of 1 behind. Attaching zeros
        // again lets each camp be judged by itself.
        context->AttatchP(c.counter, Value(0));
        context->AttatchP(c.other, Value(0));
        HealthComponent* h = Victim(c.camp, 3, 10);
        // The hit vector (0, 0, 4) is kept as the unit vector (0, 0, 1). The later blow comes
        // along x, so it would be visible in DamageDirection if it were stored.
        EXPECT_TRUE(h->TakeDamage(attacker, 5, {}, {0, 0, 4}, true));
        EXPECT_EQ(h->CurrentHP, 0);
        EXPECT_EQ(h->Killer.get(), attacker);
        EXPECT_FALSE(h->TakeDamage(attacker, 5, {}, {4, 0, 0}, true));
        EXPECT_EQ(Counter(c.counter), 1);
        EXPECT_EQ(Counter(c.other), 0);
        // The refused hit changed nothing.
        qbtest::ExpectNear(h->DamageDirection, {0, 0, 1});
    }
}

TEST_F(Health, AHitThatMayNotDamageStillAimsAndNamesTheAttacker) {
    HealthComponent* h = Victim(1, 10, 10);
    EXPECT_FALSE(h->TakeDamage(attacker, 4, {}, {3, 0, 0}, false));
    EXPECT_EQ(h->CurrentHP, 10);
    EXPECT_EQ(h->Attacker.get(), attacker);
    qbtest::ExpectNear(h->DamageDirection, {1, 0, 0});
}

// Two points off three leave 1, and 100 / 3 = 33.33 is cut to 33. The method and the property read
// by name must agree on that number.
TEST_F(Health, TheProgressIsTheTruncatedPercentage) {
    HealthComponent* h = Victim(1, 3, 3);
    h->TakeDamage(attacker, 2, {}, {1, 0, 0}, true);
    EXPECT_EQ(h->CurrentHealthProgress(), 33);
    EXPECT_EQ(h->GetValue(EP::CurrentHealthProgress, Value()).AsInt32(), 33);
    EXPECT_FALSE(h->TakeDamage(attacker, -5, {}, {1, 0, 0}, false));
    h->TakeDamage(attacker, -5, {}, {1, 0, 0}, true);  // a negative damage heals nothing
    EXPECT_EQ(h->CurrentHP, 1);
}

TEST_F(Health, ThePlayerSurvivingAHitRaisesTheHurtFlagEveryTime) {
    // The flag is true before the first hit, so counting two raises needs the listener to run even
    // when a set leaves the value unchanged.
    context->AP(GCP::IsPlayerHurt, Value(true));
    int raised = 0;
    context->BindProperty(GCP::IsPlayerHurt, GameMain::ECS::MakeListener([&](std::string_view, const Value&,
                                                                             const Value&) { ++raised; }));
    HealthComponent* h = Victim(1, 5, 5, true);
    h->TakeDamage(attacker, 1, {}, {1, 0, 0}, true);
    h->TakeDamage(attacker, 1, {}, {1, 0, 0}, true);
    // The two earlier hits leave 3 of 5 points, so 9 kills.
    h->TakeDamage(attacker, 9, {}, {1, 0, 0}, true);  // the fatal one is a death, not a hurt
    EXPECT_EQ(raised, 2);
}

TEST_F(Health, TheRespawnRestoresTheHitPointsAtTheBirthPosition) {
    HealthComponent* h = Victim(2, 1, 8);
    // Set after Victim has loaded the entity, so the respawn must read the position when it
    // happens and not one remembered from loading.
    h->BornPos = {5, 0, 5};
    h->TakeDamage(attacker, 4, {}, {1, 0, 0}, true);
    h->Call(EEVT::OnReBorn, {});
    EXPECT_EQ(h->CurrentHP, 8);
    EXPECT_EQ(h->CurrentHealthProgress(), 100);
    qbtest::ExpectNear(h->transform()->position(), {5, 0, 5});
}

}  // namespace
