// The bot agent: the difficulty flag, the world state's facts, the actions' own tests, the sensor, and
// refusals of bad data.
#include "combat/blackboard.h"
#include "combat/camp.h"
#include "combat/combat_data_reader.h"
#include "combat/combat_types.h"
#include "combat/combat_vocab.h"
#include "combat/fps_actions.h"
#include "combat/fps_agent.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "combat/robot.h"
#include "engine/json_reader.h"
#include "combat_fixture.h"
#include "engine/game_time.h"

using namespace Scripts;
using GameMain::ECS::Value;

namespace {

// Checks the bot agent from its inputs to its choices: the facts Soldier derives from health and
// the blackboard's target, the actions' own conditions, the sensor that fills in the target, and
// the plan that Think carries out. Most tests build a loaded bot through the helpers, change one
// input and read the facts or the running action. Tests that give actions their data build the
// object inactive, because the data has to be in place when the components wake. The last tests
// cover the context's groups and the reader of gun group data.
class BotAgent : public combattest::CombatTest {
protected:
    // A soldier with a blackboard, a brain and an agent, loaded.
    engine::GameObject* Bot(const char* name, engine::Vector3 at, const char* tag = "Red") {
        engine::GameObject* go =
            Actor<CampComponent, HealthComponent, BlackBoard, Soldier, FPSBrain, FPSAgent>(name, at);
        go->set_tag(tag);
        Load(go);
        return go;
    }
    engine::GameObject* Target(engine::Vector3 at) {
        engine::GameObject* t = Actor<HealthComponent>("Target", at);
        Load(t);
        return t;
    }
    // The target entry is replaced by each call and the facts are worked out again, so one bot can
    // serve a whole table of cases.
    AIStringBoolDictionary& WorldWithTarget(engine::GameObject* bot, engine::GameObject* target) {
        bot->GetComponent<BlackBoard>()->AddData(AICond::Data.TargetObject, combat::MakeObjectValue(target));
        return bot->GetComponent<Soldier>()->GetWorldState();
    }
    // Lookup tells whether the key is there and puts its value in `found`. An absent fact
    // therefore reads the same as a false one, and a test for false does not prove that the fact
    // was set.
    static bool Fact(const AIStringBoolDictionary& d, const char* key) {
        bool found = false;
        return d.Lookup(key, found) && found;
    }
};

TEST_F(BotAgent, TheDifficultyFlagSetsEveryBotsThinkingInterval) {
    auto* first = Bot("First", {})->GetComponent<FPSAgent>();
    EXPECT_FLOAT_EQ(first->_ThinkingInterval, 0.5f);
    // Loading the second bot changes the first one's interval, so the order of creation is part of
    // the test.
    auto* second = Bot("Second", {})->GetComponent<FPSAgent>();
    // The newer bot resets the flag to false, which moves the older one to the easy interval.
    EXPECT_FLOAT_EQ(first->_ThinkingInterval, 1.5f);
    EXPECT_FLOAT_EQ(second->_ThinkingInterval, 0.5f);
    // The second bot is at 0.5 before and after this, so only the later change to false, which
    // moves it to 1.5, shows that it follows the flag too.
    context->SP(GCP::Diffcult, Value(true));
    EXPECT_FLOAT_EQ(first->_ThinkingInterval, 0.5f);
    EXPECT_FLOAT_EQ(second->_ThinkingInterval, 0.5f);
    context->SP(GCP::Diffcult, Value(false));
    EXPECT_FLOAT_EQ(first->_ThinkingInterval, 1.5f);
    EXPECT_FLOAT_EQ(second->_ThinkingInterval, 1.5f);
}

TEST_F(BotAgent, ATargetIsCloseUpTo18UnitsAndFacedWithinThirtyDegrees) {
    engine::GameObject* bot = Bot("Bot", {});  // facing +z
    struct Case {
        const char* what;
        engine::Vector3 at;
        bool close, faced;
    };
    // The limit of 18 is inclusive. The 29 and 31 degree targets both lie 10 units away, at about
    // (4.8, 8.7) and (5.2, 8.6) in x and z, so they stay close and only the angle decides. The one
    // behind is near but 180 degrees off, which shows that the two facts are independent.
    const Case cases[] = {
        {"ahead at exactly 18", {0, 0, 18}, true, true},
        {"ahead just past 18", {0, 0, 18.01f}, false, true},
        {"29 degrees off",
         {std::sin(29.0f * 3.14159265f / 180) * 10, 0, std::cos(29.0f * 3.14159265f / 180) * 10},
         true,
         true},
        {"31 degrees off",
         {std::sin(31.0f * 3.14159265f / 180) * 10, 0, std::cos(31.0f * 3.14159265f / 180) * 10},
         true,
         false},
        {"behind", {0, 0, -5}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AIStringBoolDictionary& w = WorldWithTarget(bot, Target(c.at));
        EXPECT_EQ(Fact(w, AICond::IsCloseToTarget), c.close);
        EXPECT_EQ(Fact(w, AICond::IsFaceToTarget), c.faced);
        EXPECT_TRUE(Fact(w, AICond::IsHasTarget));
    }
    // An empty value takes the target away. The facts must go back to false rather than keep the
    // answers of the last case.
    bot->GetComponent<BlackBoard>()->AddData(AICond::Data.TargetObject, Value());
    const AIStringBoolDictionary& none = bot->GetComponent<Soldier>()->GetWorldState();
    EXPECT_FALSE(Fact(none, AICond::IsHasTarget));
    EXPECT_FALSE(Fact(none, AICond::IsCloseToTarget));
}

TEST_F(BotAgent, ReliveWaitsFifteenSecondsAfterTheLastMomentAlive) {
    engine::GameObject* bot = Bot("Bot", {});
    auto* relive = bot->AddComponent<ReliveAction>();
    relive->InitAction();
    auto* health = bot->GetComponent<HealthComponent>();
    world.RunSeconds(2);
    EXPECT_FALSE(relive->CheckPrecondition(bot, nullptr));
    // While the bot lives, CurrentDieTime keeps up with the clock, so the wait is counted from
    // about 2 s and not from the start of the world.
    EXPECT_NEAR(relive->CurrentDieTime, engine::Time::time(), 1e-4);
    health->CurrentHP = 0;
    // The two runs fall on either side of the limit: 14.9 s after the last moment alive is too
    // soon, and 14.9 + 0.2 = 15.1 s is enough. The margin of 0.1 s leaves room for whole frames.
    world.RunSeconds(14.9);
    EXPECT_FALSE(relive->CheckPrecondition(bot, nullptr));
    world.RunSeconds(0.2);
    ASSERT_TRUE(relive->CheckPrecondition(bot, nullptr));
    // Performing the action does more than heal: it also sets IsLiving in the soldier's WorldData
    // and names itself as the agent's running action.
    relive->Perform(bot, nullptr);
    EXPECT_EQ(health->CurrentHP, health->MaxHP);
    EXPECT_TRUE(Fact(bot->GetComponent<Soldier>()->WorldData, AICond::IsLiving));
    EXPECT_EQ(bot->GetComponent<FPSAgent>()->RunningAction, ReliveAction::kTypeName);
}

TEST_F(BotAgent, PursuitIsUsableOnlyWhileTheTargetIsAtLeast18Away) {
    engine::GameObject* bot = Bot("Bot", {});
    auto* pursuit = bot->AddComponent<PursuitAction>();
    pursuit->InitAction();
    BlackBoard* bb = bot->GetComponent<BlackBoard>();
    EXPECT_FALSE(pursuit->CheckPrecondition(bot, bb));  // no target
    bb->AddData(AICond::Data.TargetObject, combat::MakeObjectValue(Target({0, 0, 17.9f})));
    EXPECT_FALSE(pursuit->CheckPrecondition(bot, bb));
    // The limit is inclusive here as well. A target at exactly 18 can be pursued and also counts
    // as close in the world state, so the two conditions overlap at that one distance.
    bb->AddData(AICond::Data.TargetObject, combat::MakeObjectValue(Target({0, 0, 18})));
    EXPECT_TRUE(pursuit->CheckPrecondition(bot, bb));
    // Perform has not run, so the position was filled in by CheckPrecondition. The check has a
    // side effect that later steps can read.
    qbtest::ExpectNear(pursuit->TargetPosition, {0, 0, 18});
    EXPECT_FALSE(pursuit->MoveAgent(bot, bb));
    EXPECT_FALSE(pursuit->RequireInRange());
}

TEST_F(BotAgent, TheEnemySensorPicksTheNearestLivingActorOfAnotherTag) {
    engine::GameObject* bot = Bot("Bot", {}, "Red");
    bot->set_layer(kHumansLayer);
    auto* sensor = bot->AddComponent<EnemySensor>();
    sensor->InitSensor();
    // These actors differ in tag, distance and health only. Mate is nearest at 2 but shares the
    // bot's tag, Outside at 30 is beyond reach, and of the two left Near at 6 beats Far at 12.
    auto actor = [&](const char* name, const char* tag, engine::Vector3 at, int hp) {
        engine::GameObject* go = Actor<engine::CapsuleCollider, HealthComponent>(name, at);
        go->set_tag(tag);
        go->set_layer(kHumansLayer);
        go->GetComponent<HealthComponent>()->CurrentHP = hp;
        return go;
    };
    actor("Mate", "Red", {0, 0, 2}, 10);
    actor("Far", "Blue", {0, 0, 12}, 10);
    engine::GameObject* near = actor("Near", "Blue", {0, 0, 6}, 10);
    actor("Outside", "Blue", {0, 0, 30}, 10);
    world.Step();
    sensor->UpdateSensor();
    EXPECT_EQ(sensor->TargetObject.get(), near);
    BlackBoard* bb = bot->GetComponent<BlackBoard>();
    EXPECT_EQ(bb->GetData(AICond::IsTargetLiving), Value(true));
    near->GetComponent<HealthComponent>()->CurrentHP = 0;  // the nearest is dead: no target
    // Far still lives at 12 but does not take over. Health is judged on the nearest enemy once it
    // is chosen, and is not used to pass over the dead, so the bot has no target while the nearest
    // one is a body.
    sensor->UpdateSensor();
    EXPECT_EQ(sensor->TargetObject.get(), nullptr);
    EXPECT_EQ(bb->GetData(AICond::IsTargetLiving), Value(false));
    EXPECT_TRUE(bb->GetData(AICond::Data.TargetObject).empty());
}

TEST_F(BotAgent, ABotWithoutADataProviderDoesNotThinkAndSaysSoOnce) {
    engine::GameObject* go = Actor<FPSAgent>("Lonely");
    Load(go);
    auto* agent = go->GetComponent<FPSAgent>();
    // The agent is switched on, so its silence comes from the missing provider and not from being
    // stopped. Three seconds span several thinking intervals of 0.5 s, which makes the count of
    // one line meaningful.
    agent->Property().IsRunning = true;
    world.RunSeconds(3);
    EXPECT_EQ(
        log.Count(
            "[Scripts]FPSAgent on 'Lonely': no data provider (an IGoap component such as Soldier) on the "
            "object; the bot does not think"),
        1);
    EXPECT_EQ(agent->PlanCount, 0);
}

TEST_F(BotAgent, AnActionWithWrongDataIsLeftOutWithOneLineNamingTheObjectAndTheField) {
    struct Case {
        const char* field;
        nlohmann::json pre, eff;
        float cost;
        const char* line;
    };
    // Each case breaks one field. The last has null preconditions and is faulted for its cost
    // alone, so preconditions may be left out, while the second shows that effects may not. The
    // number 3 is not taken as true.
    const Case cases[] = {
        {"Preconditions",
         {{"IsLiving", 3}},
         {{"KeepAlive", true}},
         1,
         "fact 'IsLiving' must be true or false"},
        {"Effects", nullptr, nullptr, 1, "is missing or empty"},
        {"Effects", nullptr, nlohmann::json::array({1}), 1, "must be an object of fact names"},
        {"Cost", nullptr, {{"KeepAlive", true}}, -1, "must be a number not below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        engine::GameObject* go = world.CreateGameObject("Soldier_7");
        go->SetActive(false);
        auto* a = go->AddComponent<DieAction>();
        a->PreconditionData = c.pre;
        a->EffectData = c.eff;
        a->Cost = c.cost;
        // Soldier is the data provider. Without it the agent would log a line of its own beside
        // the one under test.
        go->AddComponent<Soldier>();
        go->AddComponent<FPSAgent>();
        go->SetActive(true);  // wakes with the data set
        Load(go);
        EXPECT_FALSE(a->IsDataValid());
        // The faulty action is dropped from the agent's set, while the agent itself stays in use.
        EXPECT_TRUE(go->GetComponent<FPSAgent>()->_AvailableActions.empty());
        auto errors = log.messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << (errors.size() > 1 ? errors[1] : "");
        EXPECT_NE(errors[0].find(std::string("Scripts.DieAction on 'Soldier_7': field ") + c.field),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    }
}

TEST_F(BotAgent, ThinkingPerformsTheFirstStepOfThePreferredGoalsPlan) {
    engine::GameObject* go = world.CreateGameObject("Soldier");
    go->SetActive(false);
    go->AddComponent<CampComponent>();
    go->AddComponent<HealthComponent>();
    go->AddComponent<BlackBoard>();
    go->AddComponent<Soldier>();
    go->AddComponent<FPSBrain>();
    auto* idle = go->AddComponent<IdleAction>();
    // Idle has no preconditions and can be used at any time. Die needs IsLiving to be false, so
    // while the bot lives KeepAlive has no plan and the agent falls back to the goal that Idle
    // serves.
    idle->EffectData = {{"DoOtherThing", true}};
    auto* die = go->AddComponent<DieAction>();
    die->PreconditionData = {{"IsLiving", false}};
    die->EffectData = {{"KeepAlive", true}};
    auto* agent = go->AddComponent<FPSAgent>();
    go->SetActive(true);
    Load(go);
    // Think is called directly, so the result does not depend on the thinking interval.
    agent->Think();
    EXPECT_EQ(agent->RunningAction, IdleAction::kTypeName);
    go->GetComponent<HealthComponent>()->CurrentHP = 0;  // now KeepAlive, the first goal, has a plan
    // With health at 0, IsLiving becomes false and Die is usable. KeepAlive comes before Idle's
    // goal, so the running action changes although Idle is still possible.
    agent->Think();
    EXPECT_EQ(agent->RunningAction, DieAction::kTypeName);
    EXPECT_EQ(agent->ListActionHistory,
              (std::vector<std::string>{IdleAction::kTypeName, DieAction::kTypeName}));
    EXPECT_EQ(agent->PlanCount, 2);
}

// The context keeps every group it makes, keyed by the matcher object: loading robots again and again
// (every respawn, every match) must find the same group, not add one.
TEST_F(BotAgent, LoadingARobotAgainAddsNoGroup) {
    auto ctx = combat::GameCtxShared();
    ASSERT_NE(ctx, nullptr);
    auto camps = GroupOf(ctx, CampComponent::kTypeName);
    const size_t before = camps->GetEntities()->size();
    Bot("Late", {0, 0, 0});  // an entity made over an object that already carries its components
    EXPECT_EQ(GroupOf(ctx, CampComponent::kTypeName), camps);
    EXPECT_EQ(camps->GetEntities()->size(), before + 1) << "the group takes in an entity made after it";
    // A different matcher must give a different group. Without this check, the equality above
    // would also hold if every lookup returned one shared group.
    EXPECT_NE(GroupOf(ctx, HealthComponent::kTypeName), camps);
}

TEST(CombatDataReaders, GunGroupsAreReadWholeOrRefused) {
    struct Case {
        const char* text;
        bool ok;
        const char* fault;
    };
    // A clip is either a plain state name or an object with Name and IsSwitch, and one list may
    // mix the two. The reader does not convert or skip: a 1 for IsSwitch, an unknown key, a
    // repeated clip or an empty list each refuse the whole text.
    const Case cases[] = {
        {R"({"Idle": ["Idle"], "SwitchOut": [{"Name": "Out", "IsSwitch": true}, "Out2"]})", true, ""},
        {R"({"Idle": []})", false, "must be a list of 1 to"},
        {R"({"Idle": ["A", "A"]})", false, "names clip 'A' twice"},
        {R"({"Idle": [{"Name": "A", "IsSwitch": 1}]})", false, "IsSwitch must be true or false"},
        {R"({"Idle": [{"Name": "A", "Speed": 2}]})", false, "unknown clip key 'Speed'"},
        {R"({"Idle": [7]})", false, "a clip is a state name"},
        {R"(["Idle"])", false, "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::JsonResult read = engine::ReadJson(c.text);
        // Every text is valid JSON, so a refusal below comes from the group reader and not from
        // the parser.
        ASSERT_TRUE(read.ok()) << read.error;
        std::string error;
        std::vector<combat::GunGroupData> groups;
        EXPECT_EQ(combat::ReadGunGroups(read.value, groups, error), c.ok);
        if (!c.ok) {
            EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        }
    }
}

}  // namespace
