// Clip groups, the player's gun requests and the robots' ragdoll.
#include "combat/equipment.h"
#include "combat/fps_animator.h"
#include "combat/gun_groups.h"
#include "combat/robot_animator.h"
#include "combat/weapon_component.h"
#include "combat_fixture.h"
#include "engine/animator.h"

using namespace Scripts;

namespace {

// Drives clip groups, the player's gun requests and a robot's fall, with the world and the log
// taken from the fixture. The gun tests start a request with OnSwitch or OnReload, then call
// OnAniPlayActionCallBack by hand in place of a clip reaching its end. Each such call moves the
// request on by one step, so the number and order of the calls are part of what is tested. The
// robot test instead sends a death event and lets physics run.
class Animation : public combattest::CombatTest {
protected:
    // A player with two guns ("Gun_A", "Gun_B") whose groups are one clip each.
    FPSAnimatorComponent* PlayerWithGuns() {
        engine::GameObject* player = Actor<FPSAnimatorComponent>("Player");
        engine::GameObject* holder = world.CreateGameObject("Gun", player->transform());
        auto* a = player->GetComponent<FPSAnimatorComponent>();
        a->SetGunObject(holder);
        // The order matters: OnSwitch takes an index, and the tests count on 0 being Gun_A and 1
        // being Gun_B.
        for (const char* name : {"Gun_A", "Gun_B"}) {
            engine::GameObject* gun = world.CreateGameObject(name);
            gun->AddComponent<engine::Animator>();
            gun->AddComponent<WeaponComponent>();
            auto* groups = gun->AddComponent<combat::GunGroups>();
            // With one clip to a group, a single callback ends it. IsSwitch is set on the
            // switch-out clip alone, the one whose end swaps the guns.
            groups->Groups = {{"SwitchIn", {"SwitchIn"}},
                              {"SwitchOut", {{{"Name", "SwitchOut"}, {"IsSwitch", true}}}},
                              {"Reload", {"Reload"}},
                              {"Idle", {"Idle"}}};
            a->OnAddEquipment(name, gun, nullptr, nullptr, nullptr);
        }
        return a;
    }
};

TEST_F(Animation, AGroupOfTwoClipsHandsOverToTheCallbackAtTheEndOfTheFirst) {
    auto e = std::make_shared<Equipment>();
    auto first = std::make_shared<AnimationData>(AnimationData{"In1", false});
    auto second = std::make_shared<AnimationData>(AnimationData{"In2", false});
    e->AddAniData("SwitchIn", std::make_shared<AnimationGroup>(0, "SwitchIn",
                                                               std::vector<AnimationDataPtr>{first, second}));
    int called = 0;
    ASSERT_TRUE(e->SwitchAction("SwitchIn", [&] { ++called; }));
    e->CurrentGroup()->Reset();
    e->PlayAnimation();
    EXPECT_EQ(e->CurrentGroup()->CurrentAniData(), first);
    std::vector<std::string> steps;
    // The step moves from In1 to In2. Nothing follows In2, so it is reported with isNext false,
    // giving "last:In2", and the group's callback runs in this same step.
    e->SwitchIn([&](bool isNext, bool, const std::string& next) {
        steps.push_back((isNext ? "next:" : "last:") + next);
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"last:In2"}));
    EXPECT_EQ(called, 1);
    // A null step callback is accepted here, and the count staying at 1 shows that the group's
    // callback is not run again.
    e->SwitchIn(nullptr);
    EXPECT_EQ(called, 1);  // once
}

TEST_F(Animation, AGroupRefusesAClipNameItHasAndAGunNameIsKeptOnce) {
    AnimationGroup g(0, "Fire", {std::make_shared<AnimationData>(AnimationData{"Shot", false})});
    g.AddData("Shot", std::make_shared<AnimationData>(AnimationData{"Shot", true}));
    EXPECT_TRUE(log.Contains("Equipment=Fire has exist the action=Shot"));
    EXPECT_EQ(g.Count(), 1);
    FPSAnimatorComponent* a = PlayerWithGuns();
    engine::GameObject* other = world.CreateGameObject("Other");
    // The refusal is a null return plus a log line. The entry under the name still points to the
    // first gun's object, not to "Other".
    EXPECT_EQ(a->OnAddEquipment("Gun_A", other, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("AddEquipment Failed: Equipment=Gun_A is already exist"));
    EXPECT_EQ(a->EquipmentCount(), 2);
    EXPECT_EQ(a->FindEquipment("Gun_A")->WeaponObject.get()->name(), "Gun_A");
}

TEST_F(Animation, ASwitchWhileReloadingAnswersZeroAndChangesNothing) {
    FPSAnimatorComponent* a = PlayerWithGuns();
    // No gun is held yet, so there is no switch-out and a single callback ends the request. The 0
    // here is the index of Gun_A.
    ASSERT_EQ(a->OnSwitch(0, nullptr), 0);
    a->OnAniPlayActionCallBack();  // the switch-in clip ended
    ASSERT_FALSE(a->IsSwitching);
    EquipmentPtr before = a->CurrentEquipment;
    ASSERT_TRUE(a->OnReload(nullptr));
    // A refusal also answers 0, the same as a switch to the first gun, so the return value alone
    // can't tell them apart. That is why the current gun and IsSwitching are checked as well.
    EXPECT_EQ(a->OnSwitch(1, nullptr), 0);
    EXPECT_EQ(a->CurrentEquipment, before);
    EXPECT_FALSE(a->IsSwitching);
    a->OnAniPlayActionCallBack();  // the reload clip ended
    EXPECT_FALSE(a->IsReloading);
    EXPECT_EQ(a->OnSwitch(1, nullptr), 1);
    EXPECT_EQ(a->CurrentEquipment->Name, "Gun_B");
}

TEST_F(Animation, ASwitchHandsTheGunOverAtTheSwapClip) {
    FPSAnimatorComponent* a = PlayerWithGuns();
    a->OnSwitch(0, nullptr);
    a->OnAniPlayActionCallBack();
    int done = 0;
    ASSERT_EQ(a->OnSwitch(1, [&] { ++done; }), 1);
    // The old gun stays visible while its switch-out plays; it is hidden only at the swap. From
    // one gun to another a request therefore takes two callbacks, and `done` runs on the second.
    EXPECT_TRUE(a->LastEquipment->WeaponObject->activeSelf());
    a->OnAniPlayActionCallBack();  // the old gun's switch-out ended: the swap
    EXPECT_EQ(a->LastEquipment, nullptr);
    EXPECT_FALSE(a->FindEquipment("Gun_A")->WeaponObject->activeSelf());
    EXPECT_TRUE(a->CurrentEquipment->WeaponObject->activeSelf());
    EXPECT_EQ(done, 0);
    a->OnAniPlayActionCallBack();  // the new gun's switch-in ended
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(a->IsSwitching);
}

TEST_F(Animation, ARobotKilledWithoutAForceFallsAwayFromItsForwardDirection) {
    engine::GameObject* bot = world.CreateGameObject("Bot");
    bot->AddComponent<engine::CapsuleCollider>();
    engine::GameObject* role = world.CreateGameObject("HL_Bot", bot->transform());
    engine::GameObject* part = world.CreateGameObject("Part", role->transform());
    part->transform()->set_position({0, 1, 0});
    auto* body = part->AddComponent<engine::Rigidbody>();
    // Without gravity, movement in the few frames below comes from the push at death and not from
    // a fall.
    body->set_useGravity(false);
    part->AddComponent<engine::BoxCollider>();
    auto* anim = bot->AddComponent<RobotAnimatorComponent>();
    Load(bot);
    EXPECT_TRUE(body->isKinematic());
    // The part stands on the robot's vertical axis, so this turn leaves its x and z at 0. Falling
    // away from +x must then give a negative x and leave z near 0.
    bot->transform()->set_rotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x
    anim->Call(EEVT::OnNpcDie, {GameMain::ECS::Value(true)});
    EXPECT_FALSE(body->isKinematic());
    world.RunFrames(3);
    EXPECT_LT(part->transform()->position().x, -0.01f);
    EXPECT_NEAR(part->transform()->position().z, 0, 0.01f);
}

}  // namespace
