// The combat HUD on the sample game's UI package: health and ammunition shown, the trigger buttons,
// the sensitivity slider and the gun selector.
#include "combat/fighting_panel.h"

#include <fstream>
#include <sstream>

#include "combat/camp.h"
#include "combat/fire_components.h"
#include "combat/fps_animator.h"
#include "combat/fps_input.h"
#include "combat/health_component.h"
#include "combat/player_component.h"
#include "combat_fixture.h"
#include "ui/controller.h"
#include "ui/ui_button.h"
#include "ui/ui_component.h"
#include "ui/ui_package.h"
#include "ui/ui_progress.h"
#include "ui/ui_text.h"

using namespace Scripts;
using GameMain::ECS::Value;

namespace {

class FightingPanel : public combattest::CombatTest {
protected:
    void SetUp() override {
        std::ifstream in(std::string(QB_SOURCE_DIR) + "/game/combat/Fighting.uipkg.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_NE(ui::UiPackage::AddPackage(text.str()), nullptr);
        player = Actor<CampComponent, HealthComponent, FPSInputComponent, FPSFireComponent,
                       FPSAnimatorComponent, PlayerComponent>("Player");
        Load(player);
        health = player->GetComponent<HealthComponent>();
        fire = player->GetComponent<FPSFireComponent>();
        animator = player->GetComponent<FPSAnimatorComponent>();
        panel = world.CreateGameObject("Hud")->AddComponent<CSFightingPanel>();
        panel->Load();
        ASSERT_NE(panel->View, nullptr);
    }
    void TearDown() override { ui::UiPackage::RemovePackage(CSFightingPanel::kPackage); }
    std::shared_ptr<ui::UiObject> Child(const char* name) { return panel->View->GetChild(name); }

    engine::GameObject* player = nullptr;
    HealthComponent* health = nullptr;
    FPSFireComponent* fire = nullptr;
    FPSAnimatorComponent* animator = nullptr;
    CSFightingPanel* panel = nullptr;
};

TEST_F(FightingPanel, TheBarsAndCountersFollowThePlayersProperties) {
    health->MaxHP = 3;
    health->CurrentHP = 3;
    health->TakeDamage(nullptr, 2, {}, {1, 0, 0}, true);
    EXPECT_DOUBLE_EQ(panel->HpProgressBar->value(), 33);
    fire->SP(EP::CurBulletCounterBig, Value(17));
    fire->SP(EP::MaxBulletCounterSmall, Value(48));
    EXPECT_EQ(panel->txtCurBulletBig_->text(), "17");
    EXPECT_EQ(panel->txtMaxBulletSmall_->text(), "48");
    EXPECT_EQ(CSFightingPanel::Inst, panel);
}

// The guns fill their counters when they load, before the panel is made.
TEST_F(FightingPanel, APanelMadeAfterTheGunsLoadedShowsTheirCounters) {
    fire->SP(EP::CurBulletCounterBig, Value(30));
    fire->SP(EP::MaxBulletCounterBig, Value(120));
    auto* late = world.CreateGameObject("LateHud")->AddComponent<CSFightingPanel>();
    late->Load();
    ASSERT_NE(late->txtCurBulletBig_, nullptr);
    EXPECT_EQ(late->txtCurBulletBig_->text(), "30");
    EXPECT_EQ(late->txtMaxBulletBig_->text(), "120");
}

TEST_F(FightingPanel, TheFireButtonsHoldTheTriggerAndTheSliderScalesTheLookSensitivity) {
    auto big = Child("BtnBigFire");
    big->onTouchBegin.Call(big.get());
    EXPECT_TRUE(fire->IsFire());
    big->onTouchEnd.Call(big.get());
    EXPECT_FALSE(fire->IsFire());
    EXPECT_FLOAT_EQ(panel->joyStick_->CameraSensitivity, 10.0f);  // the default progress, 50
    auto slider = ui::As<ui::UiSlider>(Child("SensitiveSlider"));
    slider->set_value(100);
    slider->onChanged.Call(slider.get());
    EXPECT_FLOAT_EQ(panel->joyStick_->CameraSensitivity, 20.0f);
    EXPECT_FLOAT_EQ(panel->cameraSensitivityProgress_->Float(), 100.0f);
}

// The context lives on after a match: a panel that is gone must leave none of its listeners on it (a
// later match's first hit ran the old panel's, on freed memory).
TEST_F(FightingPanel, APanelThatIsGoneLeavesNoListenerBehind) {
    engine::Destroy(panel->gameObject());
    world.RunFrames(1);
    combat::GameCtx()->SP(GCP::IsShootTarget, Value(true));
    combat::GameCtx()->SP(GCP::IsPlayerHurt, Value(true));
    health->TakeDamage(nullptr, 1, {}, {1, 0, 0}, true);
    fire->SP(EP::CurBulletCounterBig, Value(3));
}

TEST_F(FightingPanel, AGunChangeWhileReloadingIsStoredButStartsNoSwitch) {
    auto* p = player->GetComponent<PlayerComponent>();
    p->SwitchSelectedIndex = 0;
    animator->IsReloading = true;
    panel->CtrlGun->set_selectedIndex(1);
    EXPECT_EQ(panel->CurUsingEquipmentID->Int(), 1);
    EXPECT_EQ(p->SwitchSelectedIndex, 0);
    animator->IsReloading = false;
    panel->CtrlGun->set_selectedIndex(0);
    // (0 + 1) mod 2 pages: differs from the selection, so the player's switch test starts a switch.
    EXPECT_EQ(p->SwitchSelectedIndex, 1);
}

}  // namespace
