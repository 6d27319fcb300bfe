// The overworld stage on the sample game's scene: stations arriving and leaving with their timings,
// backgrounds, touch routing, and the scene checks at start.
#include <gtest/gtest.h>

#include "ecs/context.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "games/overworld_types.h"
#include "overworld_fixture.h"

namespace overworld {
namespace {

using engine::Vector3;
using qbtest::ExpectNear;

// Adds nothing to the fixture; the separate class gives these tests a suite name of their own.
class Stage : public Overworld {};

TEST_F(Stage, StartsWithEveryStationWaitingFourUnitsToTheRight) {
    // The log capture is a member of the fixture, so it already listens during SetUp and holds
    // what the stage wrote while starting.
    EXPECT_TRUE(log.Contains("OpenPocket:True"));
    for (const char* name : {"lubiao_1", "Kuangshan_1", "Npc_laoren"}) {
        ASSERT_TRUE(Object(name)->activeSelf()) << name;
        // The waiting place is the resting point moved along x only: 1.4 + 4 = 5.4, with z still
        // 0.6.
        ExpectNear(Node(name)->position(), Vector3(1.4f, 0, 0.6f) + Vector3(4, 0, 0));
    }
    ExpectNear(mgr->centerDigVec3, {1.4f, 0, 0.6f});
    // The fixture adds no touch screen itself.
    ASSERT_TRUE(entry->GetComponent<Scripts::TouchScreen>());
    EXPECT_TRUE(pool->HasTemplate("Shitou_Sui_ef"));
    // The streamed message is evaluated only when the check fails, so indexing the first error
    // never touches an empty list.
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty()) << log.messages(engine::LogLevel::Error)[0];
}

TEST_F(Stage, ALeavingStationStepsAsideThenDrivesOffWhileTheNextArrives) {
    // Coming from 0 there is no station to see off, so the 90 frames of the arrival (1.5 s at 60 a
    // second) count from this call.
    mgr->NextGamePrepare(0, 2);  // the signpost comes at once
    const long long asked = Frame();
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    EXPECT_EQ(Calls("OnStartNewGame")[0].frame, asked + 90) << "1.5 s";
    ExpectNear(Node("lubiao_1")->position(), mgr->centerTurnVec3);
    EXPECT_EQ(mgr->mRoleAni->GetCurrentAnimatorStateInfo().name, "Idle");

    // Drops the first arrival's call; otherwise the RunUntilCall below would return at once and
    // index 0 would be the old call.
    log.Clear();
    mgr->NextGamePrepare(2, 3);
    const long long start = Frame();
    world.RunFrames(15);
    // Stepping aside takes 30 frames and moves z from 0.6 to 1.0, so 15 frames give 0.8. The next
    // station must not have moved yet.
    EXPECT_NEAR(Node("lubiao_1")->position().z, 0.8f, 0.02f) << "half way aside";
    ExpectNear(Node("Kuangshan_1")->position(), mgr->disappearDigVec3);
    world.RunFrames(15);  // 0.5 s: aside, and the two moves begin together
    EXPECT_NEAR(Node("lubiao_1")->position().z, 1.0f, 1e-4f);
    world.RunFrames(45);
    // After 45 of the 90 frames, x is midway between 1.4 and -5.5, about -2.05, while the mine has
    // covered 2 of its 4 units and stands at 3.4.
    EXPECT_NEAR(Node("lubiao_1")->position().x, (1.4f + -5.5f) / 2, 0.05f) << "half way off";
    EXPECT_NEAR(Node("Kuangshan_1")->position().x, 1.4f + 2, 0.05f) << "half way in";
    EXPECT_EQ(mgr->mRoleAni->GetCurrentAnimatorStateInfo().name, "Run");
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    // 30 frames aside plus 90 frames of arrival: a replaced station delays the start to 120
    // frames.
    EXPECT_EQ(Calls("OnStartNewGame")[0].frame, start + 30 + 90);
    EXPECT_NEAR(Node("lubiao_1")->position().x, -5.5f, 1e-4f);
    ExpectNear(Node("Kuangshan_1")->position(), mgr->centerDigVec3);
    // Frames past the end of both moves, where a second call from the leaving station would show
    // up.
    world.RunFrames(120);
    EXPECT_EQ(Calls("OnStartNewGame").size(), 1u) << "one call, when the mine came to rest";
}

TEST_F(Stage, NextGamePrepareFromTheMuseumOrBeyondDoesNothing) {
    mgr->NextGamePrepare(5, 2);
    mgr->NextGamePrepare(9, 3);
    // Longer than the 120 frames of a full change of stations, so a delayed start would be caught
    // too.
    world.RunFrames(200);
    EXPECT_TRUE(Calls().empty());
    ExpectNear(Node("lubiao_1")->position(), mgr->disappearTurnVec3);
    ExpectNear(Node("Kuangshan_1")->position(), mgr->disappearDigVec3);
}

TEST_F(Stage, DisappearSymbolsPutsEveryStationAwayAtOnce) {
    mgr->NextGamePrepare(0, 2);
    mgr->NextGamePrepare(0, 4);
    world.RunFrames(40);  // both on their way in
    // The places are checked without running a frame, so the stations must jump there, including
    // the one that was never called in.
    mgr->DisappearSymbols(3);
    ExpectNear(Node("lubiao_1")->position(), mgr->disappearTurnVec3);
    ExpectNear(Node("Kuangshan_1")->position(), mgr->disappearDigVec3);
    ExpectNear(Node("Npc_laoren")->position(), mgr->disappearSecretBoxVec3);
    // The arrivals had 50 frames left. A move still running would pull the station back in and
    // report a start, hence both checks after the wait.
    world.RunFrames(120);
    EXPECT_TRUE(Calls("OnStartNewGame").empty()) << "the arrivals were called off";
    ExpectNear(Node("lubiao_1")->position(), mgr->disappearTurnVec3);
}

TEST_F(Stage, ChangeBgShowsTheMuseumsBackgroundAndHidesTheOneBefore) {
    context->AP("MuseumId", GameMain::ECS::Value(int64_t{1}));
    mgr->ChangeBg();
    // Kept to compare after the change: the old background is hidden, not destroyed, so it can
    // still be asked for its state.
    engine::Animator* first = mgr->mBgAni.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->name(), "Road_1");
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
    // The translate game must hold the same animator as the stage.
    EXPECT_EQ(translate->mBgAni.get(), first);

    context->SP("MuseumId", GameMain::ECS::Value(int64_t{2}));
    mgr->ChangeBg();
    EXPECT_EQ(mgr->mBgAni->gameObject()->name(), "Road_2");
    EXPECT_TRUE(mgr->mBgAni->gameObject()->activeInHierarchy());
    EXPECT_FALSE(first->gameObject()->activeInHierarchy());
    EXPECT_EQ(mgr->museumId, context->GP("MuseumId"));

    // The road scrolls while a station comes and stands still once it is there.
    mgr->NextGamePrepare(0, 2);
    world.RunFrames(2);
    EXPECT_EQ(mgr->mBgAni->speed, 1.0f);
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    EXPECT_EQ(mgr->mBgAni->speed, 0.0f);
}

TEST_F(Stage, ChangeBgWithoutAUsableMuseumIdKeepsTheBackground) {
    // Leaves only the errors of the two calls below, one each and in order: no id set, then an id
    // without a background.
    log.Clear();
    mgr->ChangeBg();
    context->AP("MuseumId", GameMain::ECS::Value(int64_t{7}));
    mgr->ChangeBg();
    auto errors = log.messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("GameMgr.ChangeBg"), std::string::npos);
    EXPECT_NE(errors[1].find("BG_7"), std::string::npos);
    // No background was chosen before, so the one kept is none.
    EXPECT_FALSE(mgr->mBgAni);
}

TEST_F(Stage, AMoveWithoutAStartReachesNoGame) {
    ASSERT_TRUE(museum->StartGame(R"([[{"id": 1, "type": 1}]])"));
    // Taken before the moves; a drag that got through to the museum would shift it.
    const Vector3 target = museum->mScreenZVec3;
    world.TouchMoved(0, 500, 900);  // no press began
    world.RunFrames(2);
    world.TouchMoved(0, 500, 700);
    world.RunFrames(2);
    EXPECT_FALSE(mgr->isTouch);
    ExpectNear(museum->mScreenZVec3, target);
    // Ends the stray touch, so that the press below begins afresh with the same finger number.
    world.TouchEnded(0, 500, 700);
    world.RunFrames(1);
    world.TouchBegan(0, 500, 700);
    world.RunFrames(1);
    EXPECT_TRUE(mgr->isTouch);
    world.TouchEnded(0, 500, 700);
    world.RunFrames(1);
    EXPECT_FALSE(mgr->isTouch);
}

TEST_F(Stage, ASceneWithoutANamedObjectRefusesThatGame) {
    // A stage on an object that holds none of the scene: one line per game, and calls do nothing.
    engine::GameObject* bare = world.CreateGameObject("Bare");
    log.Clear();
    auto* lonely = bare->AddComponent<Scripts::GameMgr>();
    // The scene checks have run once this frame is over.
    world.RunFrames(1);
    auto errors = log.messages(engine::LogLevel::Error);
    int games = 0;
    for (const char* game :
         {"GameMgr: the scene has no", "GameTranslate: the scene has no", "GameMuseum: the scene has no"})
        for (const std::string& e : errors) games += e.find(game) != std::string::npos;
    // Each matching line adds one, so a game that reports twice would push the sum past 3; errors
    // of other kinds are not counted.
    EXPECT_EQ(games, 3) << testing::PrintToString(errors);
    log.Clear();
    lonely->NextGamePrepare(0, 1);
    lonely->NextGamePrepare(0, 2);
    lonely->initTranslateModule(
        R"([{"type":2,"value":1},{"type":2,"value":1},{"type":2,"value":1},{"type":2,"value":1}])");
    lonely->StartMuseum("[]");
    // Outlasts the 90 frames of an arrival. Both stages would report to the same Global.GameMgr,
    // and the fixture's own one is idle here, so the empty list speaks for the bare stage.
    world.RunFrames(120);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(lonely->mCurGame);
}

}  // namespace
}  // namespace overworld
