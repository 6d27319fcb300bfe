// Ammunition, the player's trigger gate and the crosshair's bounds.
#include "combat/fire_components.h"
#include "combat/player_component.h"
#include "combat/weapon_component.h"
#include "combat/weapon_visuals.h"
#include "combat_fixture.h"

using namespace Scripts;

namespace {

class Weapons : public combattest::CombatTest {};

// The first pair of numbers is loaded into the gun before Reload, the second pair is what must be
// there afterwards.
struct ReloadCase {
    const char* what;
    bool playerGun;
    int reserve, magazine;
    int reserveAfter, magazineAfter;
};

// A player's reload pays for the missing rounds from the reserve: with 40 in reserve and 25
// loaded, 30 - 25 = 5 move over, leaving 35 and 30. A bot's reload fills the magazine to 30 and
// leaves its reserve at 40.
TEST_F(Weapons, ReloadArithmeticStaysWithinItsBounds) {
    const ReloadCase cases[] = {
        {"player, reserve smaller than a magazine", true, 20, 10, 0, 20},
        {"player, enough in reserve", true, 40, 25, 35, 30},
        {"player, empty reserve changes nothing", true, 0, 12, 0, 12},
        {"bot, always a full magazine", false, 40, 3, 40, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* owner = world.CreateGameObject("Owner");
        // PlayerComponent must be on the owner before the step, because that is when the gun
        // settles isRobot_.
        if (c.playerGun) owner->AddComponent<PlayerComponent>();
        engine::GameObject* gun = world.CreateGameObject("Gun", owner->transform());
        auto* w = gun->AddComponent<WeaponComponent>();
        world.Step();  // Start decides whose gun it is
        ASSERT_EQ(w->isRobot_, !c.playerGun);
        w->MaxBullets = c.reserve;
        w->CurrentBullets = c.magazine;
        w->Reload();
        EXPECT_EQ(w->MaxBullets, c.reserveAfter);
        EXPECT_EQ(w->CurrentBullets, c.magazineAfter);
    }
}

// FindBaseComponent ties the gun to the player's FPSFireComponent; from then on the counters read
// there must follow ConsumeAmmo and ResetBullet without a further call.
TEST_F(Weapons, ShotsNeverTakeTheMagazineBelowZeroAndThePlayersCountersFollow) {
    engine::GameObject* player = Actor<PlayerComponent, FPSFireComponent>("Player");
    engine::GameObject* gun = world.CreateGameObject("Gun", player->transform());
    auto* w = gun->AddComponent<WeaponComponent>();
    w->GunType = EM_GUN_TYPE::HandGun;
    world.Step();
    w->FindBaseComponent(player);
    auto* fire = player->GetComponent<FPSFireComponent>();
    EXPECT_EQ(fire->GetValue(EP::CurBulletCounterSmall, GameMain::ECS::Value()).AsInt32(), 30)
        << "the HUD shows a full magazine before the first shot";
    EXPECT_EQ(fire->GetValue(EP::MaxBulletCounterSmall, GameMain::ECS::Value()).AsInt32(), 120);
    w->CurrentBullets = 1;
    // The first shot takes the magazine from 1 to 0, the second finds it empty and must leave it
    // at 0 rather than -1.
    w->ConsumeAmmo();
    w->ConsumeAmmo();
    EXPECT_EQ(w->CurrentBullets, 0);
    EXPECT_EQ(fire->GetValue(EP::CurBulletCounterSmall, GameMain::ECS::Value()).AsInt32(), 0);
    w->ResetBullet();
    EXPECT_EQ(fire->GetValue(EP::CurBulletCounterSmall, GameMain::ECS::Value()).AsInt32(), 30);
    EXPECT_EQ(fire->GetValue(EP::MaxBulletCounterSmall, GameMain::ECS::Value()).AsInt32(), 120);
}

TEST_F(Weapons, DisablingFireClearsTheTriggerAndATriggerWhileDisabledStaysOff) {
    auto* fire = Actor<FPSFireComponent>("Player")->GetComponent<FPSFireComponent>();
    fire->SetIsFire(true);
    EXPECT_TRUE(fire->IsFire());
    fire->SetIsEnabled(false);
    EXPECT_FALSE(fire->IsFire());
    fire->SetIsFire(true);
    EXPECT_FALSE(fire->IsFire());
    fire->SetIsEnabled(true);
    fire->SetIsFire(true);
    EXPECT_TRUE(fire->IsFire());
}

// SetIsPressed changes the rate at once, while the tighter limits of 0.75 and 1.5 are applied by
// the frame. Twenty presses of 0.6 would add 12, so they run into the cap of 10 first.
TEST_F(Weapons, TheCrosshairBreathesBetweenThreeQuartersAndOneAndAHalf) {
    auto* cross = Actor<CrossHairBehaviour>("CrossHair")->GetComponent<CrossHairBehaviour>();
    for (int i = 0; i < 20; ++i) cross->SetIsPressed(true);
    EXPECT_FLOAT_EQ(cross->CurrentScaleRate, 10.0f);  // a press alone may go up to 10
    world.Step();
    EXPECT_FLOAT_EQ(cross->CurrentScaleRate, 1.5f);
    // At 0.05 a frame the way from 1.5 down to 0.75 takes 15 frames, so 40 leave it resting on the
    // lower limit.
    world.RunFrames(40);
    EXPECT_FLOAT_EQ(cross->CurrentScaleRate, 0.75f);
    cross->SetIsPressed(true);
    world.Step();
    EXPECT_NEAR(cross->CurrentScaleRate, 0.75f + 0.6f - 0.05f, 1e-5f);
}

}  // namespace
