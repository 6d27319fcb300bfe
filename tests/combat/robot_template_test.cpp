// The sample game's robot template as the match sets it up: every action's data is accepted, a bot
// reloads through its "Filling" clip, and a death runs the ragdoll, the hiding, "OnAfterDead" and the
// respawn.
#include "combat/blackboard.h"
#include "combat/combat_vocab.h"
#include "combat/fire_components.h"
#include "combat/fps_actions.h"
#include "combat/fps_agent.h"
#include "combat/gun_groups.h"
#include "combat/health_component.h"
#include "combat/robot.h"
#include "combat/robot_animator.h"
#include "combat/weapon_component.h"
#include "combat_fixture.h"
#include "ecs/method.h"
#include "engine/scene_file.h"

using namespace Scripts;
using GameMain::ECS::Value;

namespace {

// The bot comes from the game's own scene file, so these tests depend on its child names, clip
// lengths and action list as well as on the component code.
class RobotTemplate : public combattest::CombatTest {
protected:
    void SetUp() override {
        auto file = engine::SceneFile::Load(std::string(QB_SOURCE_DIR) + "/game/combat/RedRobot.json");
        ASSERT_NE(file, nullptr);
        bot = engine::Instantiate(*file);
        ASSERT_NE(bot, nullptr);
        // The entity is created here but loaded further down, because the gun and the birth
        // position must be in place first. The fixture's Load helper does both at once and leaves
        // no room for that.
        entity = context->CreateEntity(bot);
        // RobotGun and Muzzle must be children in the template under exactly these names; the
        // result of Find is dereferenced at once.
        engine::GameObject* gun = bot->transform()->Find("RobotGun")->gameObject();
        anim = bot->GetComponent<RobotAnimatorComponent>();
        anim->AddEquipment("Rifle", gun, gun->transform()->Find("Muzzle")->gameObject(), nullptr, nullptr);
        health = bot->GetComponent<HealthComponent>();
        health->BornPos = {3, 0, 3};
        entity->Load();
        health->Property().IsRunning = true;
        weapon = gun->GetComponent<WeaponComponent>();
        // One step lets the work of the first frame finish before a test looks at the bot.
        world.Step();
    }
    engine::GameObject* bot = nullptr;
    GameMain::ECS::EntityPtr entity;
    RobotAnimatorComponent* anim = nullptr;
    HealthComponent* health = nullptr;
    WeaponComponent* weapon = nullptr;
};

TEST_F(RobotTemplate, EveryActionsDataIsAcceptedAndTheGunIsTheFireComponents) {
    // A refused action would be missing from the ten. The error log is captured from the
    // construction of the fixture, so the next check also covers instantiating and loading the
    // template.
    EXPECT_EQ(bot->GetComponent<FPSAgent>()->availableActions_.size(), 10u);
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());
    EXPECT_EQ(bot->GetComponent<RobotFireComponent>()->Weapon(), weapon);
    EXPECT_TRUE(weapon->isRobot_);
}

TEST_F(RobotTemplate, ABotReloadsWhenItsFillingClipEnds) {
    weapon->CurrentBullets = 0;
    auto* reload = bot->GetComponent<ReloadAction>();
    // The action is performed directly, without waiting for the planner to choose it. Performing
    // it only begins the reload: the IsReloading entry appears in the soldier's world data, and
    // the magazine is full once the clip has ended.
    ASSERT_TRUE(reload->Perform(bot, bot->GetComponent<BlackBoard>()));
    // Receives the looked-up value, but the checks use what Lookup returns, which is whether the
    // entry exists. After the reload the entry must be gone, not merely false.
    bool found = false;
    EXPECT_TRUE(bot->GetComponent<Soldier>()->WorldData.Lookup(AICond::IsReloading, found));
    world.RunSeconds(0.5);  // the clip is 0.4 s long
    EXPECT_EQ(weapon->CurrentBullets, weapon->BULLET_SIZE);
    EXPECT_FALSE(bot->GetComponent<Soldier>()->WorldData.Lookup(AICond::IsReloading, found));
}

TEST_F(RobotTemplate, ADeathFallsHidesAndAsksForTheRespawnWhichBringsTheBotBack) {
    int afterDead = 0;
    health->AttachMethod(EEVT::OnAfterDead, GameMain::ECS::MakeHandler([&](const GameMain::ECS::ValueList&) {
                             ++afterDead;
                             return Value();
                         }));
    // The damage alone leaves the ragdoll and the hiding to DieAction, so the test performs that
    // itself, with no blackboard. The agent is disabled by it and plans nothing while the bot is
    // dead.
    health->TakeDamage(nullptr, 100, {}, {0, 0, 5}, true);
    bot->GetComponent<DieAction>()->Perform(bot, nullptr);
    EXPECT_TRUE(anim->IsDead());
    EXPECT_FALSE(bot->GetComponent<FPSAgent>()->enabled());
    // By 5.2 seconds the body is hidden, but OnAfterDead is still to come. It follows about
    // RebornInterval later, so that wait has to go on running while the object is inactive.
    world.RunSeconds(5.2);
    EXPECT_FALSE(bot->activeSelf());
    EXPECT_EQ(afterDead, 0);
    world.RunSeconds(anim->RebornInterval + 0.2);
    EXPECT_EQ(afterDead, 1);
    // OnAfterDead only asks for the respawn. The handler above merely counts, so the test answers
    // by calling OnReBorn, which must undo every effect of the death: hidden object, dead flag,
    // disabled agent, lost health and position.
    health->Call(EEVT::OnReBorn, {});
    EXPECT_TRUE(bot->activeSelf());
    EXPECT_FALSE(anim->IsDead());
    EXPECT_TRUE(bot->GetComponent<FPSAgent>()->enabled());
    EXPECT_EQ(health->CurrentHP, health->MaxHP);
    qbtest::ExpectNear(bot->transform()->position(), {3, 0, 3}, 0.3f);
}

// Settings on a scene object that no file check can judge (a number of the right kind, out of range)
// are refused by the component with one error line naming the object and the field.
TEST_F(RobotTemplate, OutOfRangeSettingsAreRefusedWithOneLineNamingTheObjectAndTheField) {
    // The second field is a fragment that the error must contain: component, object and field
    // name.
    struct Case {
        const char* json;
        const char* line;
    };
    // Zero is already out of range for BULLET_SIZE and MaxHP, while the two intervals are tried
    // with negative numbers. The last case has a group name with an empty list of clips.
    const Case cases[] = {
        {R"({"object": {"name": "Bot", "children": [{"name": "HL_Bot"}], "components": [
             {"type": "Scripts.RobotAnimatorComponent", "fields": {"RebornInterval": -2}}]}})",
         "RobotAnimatorComponent on 'Bot': field RebornInterval"},
        {R"({"object": {"name": "Gun", "components": [{"type": "Scripts.WeaponComponent", "fields": {"BULLET_SIZE": 0}}]}})",
         "WeaponComponent on 'Gun': field BULLET_SIZE"},
        {R"({"object": {"name": "Gun", "components": [{"type": "Scripts.WeaponComponent", "fields": {"FireInterval": -1}}]}})",
         "WeaponComponent on 'Gun': field FireInterval"},
        {R"({"object": {"name": "Body", "components": [{"type": "Scripts.HealthComponent", "fields": {"MaxHP": 0}}]}})",
         "HealthComponent on 'Body': field MaxHP"},
        {R"({"object": {"name": "Gun_X", "components": [{"type": "Scripts.GunGroups", "fields": {"Groups": {"Idle": []}}}]}})",
         "GunGroups on 'Gun_X': field Groups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Drops what SetUp and earlier cases logged, so the single error expected below belongs to
        // this case, from parsing through to the first step.
        log.Clear();
        auto file = engine::SceneFile::Parse(c.json, "case.json");
        ASSERT_NE(file, nullptr);
        engine::GameObject* go = engine::Instantiate(*file);
        // Only the gun group case enters here. A refused Fill must leave the equipment without any
        // group, and Fill together with the later Load and Step may log just one line.
        if (auto* groups = go->GetComponent<combat::GunGroups>()) {
            Equipment e;
            EXPECT_FALSE(groups->Fill(e));
            EXPECT_EQ(e.GroupCount(), 0u);
        }
        Load(go);
        world.Step();
        auto errors = log.messages(engine::LogLevel::Error);
        // An assertion, because the next line indexes errors[0]. The message guards against
        // calling back() on an empty list.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    }
}

}  // namespace
