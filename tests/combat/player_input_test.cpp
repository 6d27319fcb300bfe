// The player's body (gravity, jumping) and the dead zone of the player's run and idle states, with the
// phone identity (the stick writes the input's Direction).
#include "combat/camp.h"
#include "combat/fire_components.h"
#include "combat/fps_animator.h"
#include "combat/fps_input.h"
#include "combat/gun_groups.h"
#include "combat/health_component.h"
#include "combat/player_component.h"
#include "combat/weapon_component.h"
#include "combat_fixture.h"
#include "engine/animator.h"
#include "engine/application.h"

using namespace Scripts;

namespace {

class PlayerInput : public combattest::CombatTest {
protected:
    // The ground box is 1 high and centred at -0.5, so its top lies at y = 0 and the player starts
    // 0.05 above it. The platform is set before the player's components exist, so they see the
    // phone identity from the beginning.
    void SetUp() override {
        engine::Application::Configure(engine::Platform::Android, dataRoot.path());
        engine::GameObject* ground = world.CreateGameObject("Ground");
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->set_size({40, 1, 40});
        player = Actor<engine::CharacterController, CampComponent, HealthComponent, FPSInputComponent,
                       FPSFireComponent, FPSAnimatorComponent, PlayerComponent>("Player", {0, 0.05f, 0});
        input = player->GetComponent<FPSInputComponent>();
        animator = player->GetComponent<FPSAnimatorComponent>();
        engine::GameObject* gun = world.CreateGameObject("Gun_A");
        gun->AddComponent<engine::Animator>();
        gun->AddComponent<WeaponComponent>();
        gun->AddComponent<combat::GunGroups>()->Groups = {
            {"SwitchIn", {"SwitchIn"}}, {"Idle", {"Idle"}}, {"MoveWalk", {"MoveWalk"}}};
        // The gun is in hand before the entity loads: it is added, chosen by index 0, and the
        // animation callback is called directly instead of being waited for.
        animator->OnAddEquipment("Gun_A", gun, nullptr, nullptr, nullptr);
        animator->OnSwitch(0, nullptr);
        animator->OnAniPlayActionCallBack();
        Load(player);
        player->GetComponent<PlayerComponent>()->Property().IsRunning = true;
    }
    // The platform is process-wide state, so leaving Android set would carry over into tests that
    // run later in the same process.
    void TearDown() override { engine::Application::Configure(engine::Platform::Linux, dataRoot.path()); }

    qbtest::TempDir dataRoot;
    engine::GameObject* player = nullptr;
    FPSInputComponent* input = nullptr;
    FPSAnimatorComponent* animator = nullptr;
};

TEST_F(PlayerInput, AJumpIsTakenOnlyOnGroundWhileFalling) {
    // Ten frames let the body settle from its small starting height, so the ground flag is true
    // before the jump is examined.
    world.RunFrames(10);
    ASSERT_TRUE(input->IsHitGround);
    input->_vertSpeed = 2;  // rising: no ground test
    input->IsJump = true;
    // UpdateMovement is called directly to take a single step. While the speed is upward the
    // ground flag drops, and the jump request stays pending instead of being lost.
    input->UpdateMovement({});
    EXPECT_TRUE(input->IsJump);
    EXPECT_FALSE(input->IsHitGround);
    // The rising step may have lifted the body, so it is put back near the ground. With a slightly
    // negative speed the ground test runs again, the pending jump is consumed, and the speed
    // becomes 15.
    player->transform()->set_position({0, 0.05f, 0});
    input->_vertSpeed = -0.1f;
    input->UpdateMovement({});
    EXPECT_FALSE(input->IsJump);
    EXPECT_FLOAT_EQ(input->_vertSpeed, 15.0f);
}

TEST_F(PlayerInput, AFallIsCappedAtTwentyButSpeedOnTheGroundKeepsGrowing) {
    // At no more than 20 units a second, one second of falling from 200 cannot reach the ground,
    // so the speed read next is that of a body in the air.
    player->transform()->set_position({0, 200, 0});
    world.RunSeconds(1.0);
    EXPECT_FALSE(input->IsHitGround);
    EXPECT_FLOAT_EQ(input->_vertSpeed, -20.0f);
    player->transform()->set_position({0, 0.05f, 0});
    world.RunSeconds(1.0);
    EXPECT_TRUE(input->IsHitGround);
    // Gravity goes on adding up while the body stands, so code that reads _vertSpeed on the ground
    // must not assume -20 as its lower limit.
    EXPECT_LT(input->_vertSpeed, -20.0f);
}

TEST_F(PlayerInput, AStickInsideTheDeadZoneStartsNoRun) {
    auto* p = player->GetComponent<PlayerComponent>();
    world.RunFrames(10);
    ASSERT_EQ(p->CurrentActionState, EM_ACT_STATE::Idle);
    struct Case {
        float length;
        EM_ACT_STATE state;
    };
    // The run threshold lies between 0.03 and 0.2. One player serves all passes, so the running
    // case comes last: the two short lengths are then judged from idle and not from a run already
    // under way.
    for (Case c :
         {Case{0.005f, EM_ACT_STATE::Idle}, Case{0.03f, EM_ACT_STATE::Idle}, Case{0.2f, EM_ACT_STATE::Run}}) {
        SCOPED_TRACE(c.length);
        input->SpeedRate = 0;  // the stick's direction, without moving the body
        input->Direction = {0, 0, c.length};
        world.RunFrames(6);
        EXPECT_EQ(p->CurrentActionState, c.state);
    }
}

}  // namespace
