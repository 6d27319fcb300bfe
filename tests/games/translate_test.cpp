// The Translate game on the sample scene: one event's road from the box rolling in to the report, the
// bomb deal and the re-deal, the white-list red packet, card texts and counts, taps and events that
// must be ignored, the two boxes taking turns, and configurations that are refused whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ecs/context.h"
#include "engine/animator.h"
#include "engine/text_mesh.h"
#include "games/screen_pick.h"
#include "overworld_fixture.h"

namespace overworld {
namespace {

using engine::Vector3;
using qbtest::ExpectNear;

// Plays whole rounds of a card game on the overworld scene, frame by frame, and compares frame
// numbers, card models and the calls sent to the scripts. A round has a fixed order:
// NextGamePrepare sends a box, the OnStartNewGame call marks its arrival, initTranslateModule
// deals four cards, and a tap starts the role's animation. The role's event opens the box, and the
// box's event leads to onTranslateGameSucc or onTranslateGameFail. These cards start with type 2,
// so a deal of them is a normal one; a first card of type 1 makes the bomb deal.
const char* const kCards =
    R"([{"type": 2, "value": 3}, {"type": 3, "value": 5}, {"type": 4, "value": 2}, {"type": 1, "value": 1}])";

// Adds to the shared scene the recording of both animation events and short cuts to the cards and
// the open box. The handlers stand beside the game's own, which still has to react for a round to
// reach its report.
class Translate : public Overworld {
protected:
    // The base SetUp is called by hand because an override replaces it.
    void SetUp() override {
        Overworld::SetUp();
        context->AP("MuseumId", GameMain::ECS::Value(int64_t{1}));
        mgr->ChangeBg();
        // The animation events as the context carries them, with their frames.
        context->AttachMethod("Event_OnRoleAniOpenbox", GameMain::ECS::MakeHandler([this](const auto&) {
                                  roleEvents.push_back(Frame());
                                  return GameMain::ECS::Value();
                              }));
        context->AttachMethod("Event_OnBoxAniOpen", GameMain::ECS::MakeHandler([this](const auto&) {
                                  boxEvents.push_back(Frame());
                                  return GameMain::ECS::Value();
                              }));
    }
    // The box on the road and the cards dealt.
    void Deal(const std::string& cards) {
        // The deal has to wait for the arrival call; dealing is what makes the game accept taps.
        mgr->NextGamePrepare(0, 1);
        ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
        mgr->initTranslateModule(cards);
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller runs
        // on and fails at its own checks.
        ASSERT_EQ(translate->mCards.size(), 4u);
    }
    // The slot is an index into the present mCards. After a re-deal the list is shorter, so the
    // same index can mean another place on the table.
    void TapCard(size_t slot) { Tap(translate->mCards[slot]->transform()->position()); }
    std::string Text(size_t slot) {
        engine::Transform* text =
            GameMain::ECS::Assist::FindTransform(translate->mCards[slot]->transform(), "Text");
        return text->gameObject()->GetComponent<engine::TextMesh>()->text;
    }
    // Goes through mCurBoxAni, so it follows whichever of the two boxes is in play. The opened
    // model is hung under this node, and the tests count its children.
    engine::Transform* Up() {
        return GameMain::ECS::Assist::FindTransform(translate->mCurBoxAni->gameObject(), "Up");
    }

    // One frame number per event, so the size tells how often an event came and the entries tell
    // when.
    std::vector<long long> roleEvents, boxEvents;
};

// Follows a single pick along its clock of 60 frames a second: 90 frames for the box to arrive,
// about 30 from the tap to the role's event, 24 to the box's event and 78 to the report.
TEST_F(Translate, OneEventsRoadFromTheBoxRollingInToTheReport) {
    mgr->NextGamePrepare(0, 1);
    // Read before any frame runs, so the 90 frames below count from the request itself.
    const long long asked = Frame();
    engine::Transform* box = translate->mBoxAni->transform()->parent();
    ExpectNear(box->position(), translate->disappearVec3);
    // Half of the 90-frame approach: the role must be running and the background moving at this
    // point.
    world.RunFrames(45);
    EXPECT_EQ(mgr->mRoleAni->GetCurrentAnimatorStateInfo().name, "Run");
    EXPECT_EQ(mgr->mBgAni->speed, 1.0f);
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    // 90 frames are 1.5 s.
    EXPECT_EQ(Calls("OnStartNewGame")[0].frame, asked + 90);
    ExpectNear(box->position(), translate->centerVec3);
    EXPECT_EQ(mgr->mBgAni->speed, 0.0f);
    EXPECT_FALSE(translate->mIsGameActive) << "until the scripts deal";

    mgr->initTranslateModule(kCards);
    EXPECT_EQ(mgr->mCurGame.get(), translate);
    ASSERT_EQ(translate->mCards.size(), 4u);
    // Cards are laid out in the order of the configuration: entry i stands at position i.
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(translate->mCards[i]->transform()->position(), translate->mTransModulePoss[i]);
    EXPECT_EQ(Text(0), "X3");
    EXPECT_EQ(Text(1), "X5");

    TapCard(1);
    // Start of the 30-frame wait checked below; it has to be read before RunUntilCall moves the
    // frame count on.
    const long long tapped = Frame() - 1;
    EXPECT_TRUE(log.Contains("click object = " + translate->mCards[1]->name()));
    EXPECT_EQ(translate->mSelectObj.get(), translate->mCards[1].get());
    EXPECT_EQ(mgr->mRoleAni->GetCurrentAnimatorStateInfo().name, "Openbox");
    ASSERT_TRUE(RunUntilCall("onTranslateGameSucc"));

    ASSERT_EQ(roleEvents.size(), 1u);
    EXPECT_NEAR(roleEvents[0] - tapped, 30, 1) << "the role's clip event at 0.5 s";
    ASSERT_EQ(boxEvents.size(), 1u);
    EXPECT_NEAR(boxEvents[0] - roleEvents[0], 24, 1) << "the box's clip event at 0.4 s";
    ASSERT_EQ(Up()->childCount(), 1);
    EXPECT_EQ(Up()->GetChild(0)->gameObject()->name(), "Cards_VIP(Clone)")
        << "a red packet opens as VIP while white-listed";
    const Call report = Calls("onTranslateGameSucc")[0];
    EXPECT_EQ(report.frame - boxEvents[0], 78) << "1.3 s later";
    // Parsing loses the order of the keys, because nlohmann::json sorts them by name. The order is
    // therefore checked on the raw text, whose first 26 characters end just after the comma behind
    // the count.
    nlohmann::json result = nlohmann::json::parse(report.argument);
    EXPECT_EQ(report.argument.substr(0, 26), R"({"rewardType":3,"count":5,)") << "keys in their order";
    // The report carries the card's place converted to UI units, so the expected value goes
    // through the same conversion.
    const Vector3 ui = games::UiPosition(translate->mCards[1]->transform()->position());
    EXPECT_NEAR(result["pos"]["x"].get<float>(), ui.x, 1e-3);
    EXPECT_NEAR(result["pos"]["y"].get<float>(), ui.y, 1e-3);
    EXPECT_NEAR(result["pos"]["z"].get<float>(), ui.z, 1e-3);
    // In UI units: the second slot lies right of the middle of the 750-wide design, in its upper half.
    EXPECT_GT(result["pos"]["x"].get<float>(), 375);
    // The upper half means a y below 667, as UI y grows downwards.
    EXPECT_LT(result["pos"]["y"].get<float>(), 1334 / 2);
    EXPECT_EQ(mgr->mRoleAni->GetCurrentAnimatorStateInfo().name, "Huanhu");
    EXPECT_TRUE(Calls("onTranslateGameFail").empty());
}

// The first card decides the deal: type 1 with value 7 turns all four slots into bombs showing X7,
// and the other three entries wait for the re-deal. The re-deal leaves out the tapped slot and
// hands those entries, in order, to the remaining slots.
TEST_F(Translate, ABombDealFailsEveryPickAndTheReDealFillsTheUntouchedSlots) {
    Deal(
        R"([{"type": 1, "value": 7}, {"type": 2, "value": 3}, {"type": 4, "value": 2}, {"type": 3, "value": 6}])");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(translate->mCards[i]->name(), "Cards_1(Clone)");
        EXPECT_EQ(Text(i), "X7") << "every bomb shows the first card's value";
    }
    TapCard(2);
    ASSERT_TRUE(RunUntilCall("onTranslateGameFail"));
    // A failure is reported after the same 78 frames as a success.
    EXPECT_EQ(Calls("onTranslateGameFail")[0].frame - boxEvents[0], 78);
    EXPECT_EQ(Up()->GetChild(0)->gameObject()->name(), "ZhaDan_bao_ef(Clone)") << "the bomb went off";
    EXPECT_EQ(pool->IdleCount("Cards_Boom"), 1u) << "the bomb model went back to the pool";
    EXPECT_EQ(mgr->mRoleAni->GetCurrentAnimatorStateInfo().name, "Jingxia");
    EXPECT_TRUE(Calls("onTranslateGameSucc").empty());

    // Kept before the restart, because mCards then shrinks to three and index 2 names the card of
    // the fourth slot.
    engine::GameObject* tapped = translate->mCards[2].get();
    mgr->RestartTranslateModule();
    EXPECT_TRUE(log.Contains("ReStartGame 11111"));
    ASSERT_EQ(translate->mCards.size(), 3u);
    // Slots 1, 2 and 4 (0, 1, 3) get the second to the fourth card.
    EXPECT_EQ(translate->mCards[0]->name(), "Cards_2(Clone)");
    EXPECT_EQ(translate->mCards[1]->name(), "Cards_4(Clone)");
    EXPECT_EQ(translate->mCards[2]->name(), "Cards_2(Clone)") << "the red packet wears the VIP card";
    EXPECT_EQ(Text(0), "X3");
    EXPECT_EQ(Text(2), "X6");
    ExpectNear(translate->mCards[1]->transform()->position(), translate->mTransModulePoss[1]);
    EXPECT_TRUE(translate->isCanTouch);
    // Taken while the object still exists; the Ref turns false once the object is destroyed, which
    // a raw pointer could not show.
    engine::Ref<engine::GameObject> leaving(tapped);
    world.RunFrames(32);
    EXPECT_FALSE(leaving) << "the tapped card moved 5 to the left and went";
    EXPECT_NEAR(translate->mCards[2]->transform()->position().x, 0.0f, 1e-4f)
        << "its row partner moved to the middle";
    EXPECT_EQ(Up()->childCount(), 0) << "the explosion was cleared";

    // The re-dealt table is played like a fresh one: entry 0 is now the second configured card,
    // type 2 with value 3, and that is what must be reported.
    TapCard(0);
    ASSERT_TRUE(RunUntilCall("onTranslateGameSucc"));
    nlohmann::json result = nlohmann::json::parse(Calls("onTranslateGameSucc")[0].argument);
    EXPECT_EQ(result["rewardType"], 2);
    EXPECT_EQ(result["count"], 3);
}

// The text shows the value as it is, while the reported count is a whole number with the fraction
// cut off: 0.5 reads X0.5 and counts 0.
TEST_F(Translate, CardTextsAndCounts) {
    struct Case {
        float value;
        const char* text;
        int count;
    };
    // 1234567 is there because default float formatting keeps six digits and would print it as
    // 1.23457e+06.
    for (const Case& c : {Case{2, "X2", 2}, Case{0.5f, "X0.5", 0}, Case{2.75f, "X2.75", 2},
                          Case{1234567, "X1234567", 1234567}}) {
        // The smallest card SetCardData can fill: a parent with a child named Text that holds a
        // TextMesh.
        engine::GameObject* card = world.CreateGameObject("Card");
        engine::GameObject* text = world.CreateGameObject("Text");
        text->transform()->SetParent(card->transform());
        text->AddComponent<engine::TextMesh>();
        translate->SetCardData(card->transform(), c.value);
        EXPECT_EQ(text->GetComponent<engine::TextMesh>()->text, c.text);
    }
    Deal(
        R"([{"type": 4, "value": 0.5}, {"type": 2, "value": 3}, {"type": 4, "value": 2}, {"type": 3, "value": 6}])");
    EXPECT_EQ(Text(0), "X0.5");
    TapCard(0);
    ASSERT_TRUE(RunUntilCall("onTranslateGameSucc"));
    nlohmann::json result = nlohmann::json::parse(Calls("onTranslateGameSucc")[0].argument);
    EXPECT_EQ(result["rewardType"], 4);
    EXPECT_EQ(result["count"], 0);
    // Needed beside the comparison above, since the JSON library treats 0 and 0.0 as equal.
    EXPECT_TRUE(result["count"].is_number_integer());
}

// With the flag on, a type 3 card wears Cards_2 and opens as Cards_VIP; with it off, the names are
// Cards_3 and Cards_Hongbao. The flag has to be set before the deal, because the card's model
// already depends on it.
TEST_F(Translate, WithTheWhiteListOffARedPacketIsARedPacket) {
    AppConst::isWhite = false;
    Deal(kCards);
    EXPECT_EQ(translate->mCards[1]->name(), "Cards_3(Clone)");
    TapCard(1);
    ASSERT_TRUE(RunUntilCall("onTranslateGameSucc"));
    EXPECT_EQ(Up()->GetChild(0)->gameObject()->name(), "Cards_Hongbao(Clone)");
}

TEST_F(Translate, TapsAndEventsThatMustBeIgnored) {
    mgr->NextGamePrepare(0, 1);
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    mgr->initTranslateModule(kCards);
    // The deal has made the game active, so it is switched off by hand to show that a tap then
    // selects nothing.
    translate->SetGameActive(false);
    TapCard(0);
    EXPECT_FALSE(translate->mSelectObj) << "no taps while the game is inactive";
    translate->SetGameActive(true);

    TapCard(0);
    engine::GameObject* first = translate->mSelectObj.get();
    ASSERT_EQ(first, translate->mCards[0].get());
    // The first pick holds: neither another card nor a tap on an empty place may replace it.
    TapCard(3);
    EXPECT_EQ(translate->mSelectObj.get(), first) << "a second tap before the box opened";
    Tap({0, 1.6f, 20});  // nothing there
    EXPECT_EQ(translate->mSelectObj.get(), first);

    // The museum opens meanwhile: the role's event comes while the game is inactive.
    translate->SetGameActive(false);
    ASSERT_TRUE(RunUntil([&] { return !roleEvents.empty(); }));
    // Longer than the 24 + 78 = 102 frames that the box's event and the report would need, so
    // their absence is not a matter of waiting too little.
    world.RunFrames(150);
    EXPECT_EQ(Up()->childCount(), 0) << "no model went into the box";
    EXPECT_TRUE(boxEvents.empty());
    EXPECT_TRUE(Calls("onTranslateGameSucc").empty());

    // An opening box that is not this game's own (the paper game's) reports nothing here.
    translate->SetGameActive(true);
    // Raised by hand with the game active again, so inactivity cannot be what keeps it quiet. The
    // 100 frames that follow exceed the 78 a report takes.
    context->Call("Event_OnBoxAniOpen", {});
    world.RunFrames(100);
    EXPECT_TRUE(Calls("onTranslateGameSucc").empty());
}

// One box leaves the road while the other rolls in, so two symbols in a row can both be served. A
// box that has left can be used again; with both still out, a request for another is logged and
// brings none.
TEST_F(Translate, TheTwoBoxesTakeTurns) {
    Deal(kCards);
    engine::Animator* first = translate->mCurBoxAni.get();
    EXPECT_EQ(first, translate->mBoxAni.get());
    log.Clear();
    mgr->NextGamePrepare(1, 1);  // the road moves on from a Translate symbol to another
    world.RunFrames(31);
    EXPECT_NEAR(first->transform()->parent()->position().z, 1.0f, 1e-4f) << "stepped aside";
    EXPECT_EQ(translate->mCurBoxAni.get(), translate->mBoxAni2.get()) << "the other box rolls in at once";
    EXPECT_TRUE(translate->mCards.empty());
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    world.RunFrames(5);
    EXPECT_NEAR(first->transform()->parent()->position().x, -4.5f, 1e-4f);
    // Both boxes on the road: a third cannot come.
    mgr->initTranslateModule(kCards);
    translate->OnTorwardRightSoon();
    mgr->JoinSymbol(1);
    // Counted from the cleared log: the second box's arrival was the first call, so this waits for
    // the second.
    ASSERT_TRUE(RunUntilCall("OnStartNewGame", 2));
    EXPECT_EQ(translate->mCurBoxAni.get(), translate->mBoxAni.get()) << "the box that left is free again";
    translate->mIsGameActive = true;
    mgr->JoinSymbol(1);
    // No frame runs between the two requests, so neither box has time to leave the road.
    mgr->JoinSymbol(1);
    EXPECT_TRUE(
        log.Contains("GameTranslate.NextGamePrepare: both boxes are still on the road; no box comes"));
}

TEST_F(Translate, ConfigurationsThatAreRefusedChangeNothing) {
    Deal(kCards);
    // First and last card of the table. Comparing the objects, not their number, shows that a
    // refused text did not deal four new cards.
    const std::vector<engine::GameObject*> before = {translate->mCards[0].get(), translate->mCards[3].get()};
    struct Case {
        const char* text;
        // A part of the expected message: the place of the mistake, with array positions counted
        // from 0, and its kind.
        const char* key;
    };
    // Every game's configuration text goes through one reader: its limits hold for all of them.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Two brackets around 1048576 spaces make 1048578 bytes, just over the limit. It would
    // otherwise be well-formed JSON, so size alone refuses it. The deep text has 200000 bytes,
    // under that limit, and so reaches the depth check.
    const std::string huge = "[" + std::string(size_t(1) << 20, ' ') + "]";
    // The entries keep bare pointers into deep and huge, so both strings must outlive this table.
    const Case cases[] = {
        {"", "'cfgData': not valid JSON at line 1, column 1"},
        {deep.c_str(), "'cfgData': nested deeper than 512 levels"},
        {huge.c_str(), "'cfgData': larger than 1048576 bytes"},
        {"[{\"type\": 2, \"value\": 1}", "'cfgData': not valid JSON"},
        {R"({"type": 2, "value": 1})", "'cfgData': not an array of four cards"},
        {R"([{"type": 2, "value": 1}, {"type": 2, "value": 1}, {"type": 2, "value": 1}])",
         "'cfgData': holds 3 cards, not 4"},
        {R"([{"type": 2, "value": 1}, {"type": 2, "value": 1}, 3, {"type": 2, "value": 1}])",
         "'cfgData[2]': not an object"},
        {R"([{"type": 2, "value": 1}, {"value": 1}, {"type": 2, "value": 1}, {"type": 2, "value": 1}])",
         "'cfgData[1].type': missing"},
        {R"([{"type": "2", "value": 1}, {"type": 2, "value": 1}, {"type": 2, "value": 1}, {"type": 2, "value": 1}])",
         "'cfgData[0].type': not a reward kind"},
        {R"([{"type": 2, "value": 1}, {"type": 2, "value": 1}, {"type": 2, "value": 1}, {"type": 5, "value": 1}])",
         "'cfgData[3].type': not a reward kind"},
        {R"([{"type": 2, "value": 1}, {"type": 2}, {"type": 2, "value": 1}, {"type": 2, "value": 1}])",
         "'cfgData[1].value': missing"},
        {R"([{"type": 2, "value": "1"}, {"type": 2, "value": 1}, {"type": 2, "value": 1}, {"type": 2, "value": 1}])",
         "'cfgData[0].value': not a number"},
        {R"([{"type": 2, "value": 1e20}, {"type": 2, "value": 1}, {"type": 2, "value": 1}, {"type": 2, "value": 1}])",
         "'cfgData[0].value': outside"},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so that the single error demanded below belongs to this text.
        log.Clear();
        mgr->initTranslateModule(c.text);
        auto errors = log.messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find("GameTranslate.StartGame '"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
        ASSERT_EQ(translate->mCards.size(), 4u) << "the table stays as it was";
        EXPECT_EQ(translate->mCards[0].get(), before[0]);
        EXPECT_EQ(translate->mCards[3].get(), before[1]);
    }
    mgr->RestartTranslateModule();  // nothing was tapped on this table
    EXPECT_TRUE(log.Contains("GameTranslate.ReStartGame: the table holds no tapped card"));
    EXPECT_EQ(translate->mCards.size(), 4u);
}

}  // namespace
}  // namespace overworld
