// The museum on the sample scene: rooms and segments from the relics, the camera's drag limits, room
// moves, a visitor group from the car to the statistics, rewards tapped and collected in turn, and the
// configurations that are refused whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ecs/context.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "games/visitor_com.h"
#include "lua/lua_components.h"
#include "overworld_fixture.h"
#include "tween/tween_shortcuts.h"

namespace overworld {
namespace {

using engine::Vector3;
using GameMain::ECS::Assist;
using qbtest::ExpectNear;

// One room of relics as JSON. Ids run through eight values and then start again with the next
// type, so no pair of id and type repeats, which the museum would refuse: Relics(9) ends with id 1
// of type 2.
std::string Relics(int count, int firstId = 1) {
    nlohmann::json room = nlohmann::json::array();
    for (int i = 0; i < count; ++i) room.push_back({{"id", firstId + i % 8}, {"type", 1 + i / 8}});
    return nlohmann::json::array({room}).dump();
}

// The amounts add up to 6 + 4 + 2 + 2 = 14, the sum that the group's rewards have to pay.
const char* const kGroup = R"([{"type": 1, "vipValue": 6, "redValue": 0, "name": "a"},
                               {"type": 2, "vipValue": 0, "redValue": 4}, {"type": 3, "vipValue": 2, "redValue": 2}])";

class Museum : public Overworld {
protected:
    // Gives the parent of the named node, which is the object whose active state the tests check,
    // or null where the point has no such node.
    engine::GameObject* Holder(engine::Transform* point, const char* name) {
        engine::Transform* t = Assist::FindTransform(point, name);
        return t ? t->parent()->gameObject() : nullptr;
    }
    // Counts direct children with exactly this name, so that a showcase built twice on one point
    // shows up as 2.
    int Copies(engine::Transform* point, const std::string& name) {
        int n = 0;
        for (engine::Transform* child : point->children()) n += child->gameObject()->name() == name;
        return n;
    }
    std::string CarState() { return museum->mCarAni->GetCurrentAnimatorStateInfo().name; }
};

TEST_F(Museum, FiveRelicsBuildTwoSegmentsWithThreeLockedShowcases) {
    mgr->StartMuseum(Relics(5));
    ASSERT_TRUE(museum->mIsGameActive);
    // Opening the museum makes its camera the main one and hides the game's node and camera;
    // leaving it gives the role back, as checked further down.
    EXPECT_EQ(engine::Camera::main(), museum->mMuseumCamera.get());
    EXPECT_FALSE(museum->mNodeGame->activeSelf());
    EXPECT_FALSE(museum->mMainCamera->gameObject()->activeSelf());
    EXPECT_TRUE(museum->mHost->gameObject()->activeSelf());

    // Five relics do not fit into one segment of four points, so a second is built; its three
    // spare points get locked showcases.
    ASSERT_EQ(museum->mMidPalaceList[0].size(), 2u);
    const auto& points = museum->mPointPlaceList[0];
    ASSERT_EQ(points.size(), 8u);
    EXPECT_NEAR(museum->mMidPalaceList[0][1]->position().z - museum->mMidPalaceList[0][0]->position().z, -15,
                1e-4);
    EXPECT_NEAR(Node("Scene_1_3")->position().z, -40, 1e-4) << "-25 - (2 x 15 - 15)";
    for (size_t p = 0; p < points.size(); ++p) {
        engine::GameObject* desk = Holder(points[p].get(), "Showcase_1");
        engine::GameObject* locked = Holder(points[p].get(), "Showcase_2");
        ASSERT_TRUE(desk) << p;
        if (p < 5) {
            EXPECT_TRUE(desk->activeSelf()) << p;
            // A point that has held a relic from the start may have no locked showcase at all, so
            // a missing one counts as hidden.
            EXPECT_TRUE(!locked || !locked->activeSelf()) << p;
            engine::Transform* relic = Node("Collection_" + std::to_string(p + 1) + "_0");
            EXPECT_EQ(relic->parent(), points[p].get()) << p;
            ExpectNear(relic->localPosition(), {0, 2, 0});
        } else {
            EXPECT_FALSE(desk->activeSelf()) << p;
            ASSERT_TRUE(locked) << p;
            EXPECT_TRUE(locked->activeSelf()) << p;
        }
    }
    // Opened again with eight relics: the same segments, every desk shown once, nothing doubled.
    mgr->ExitMuseum();
    EXPECT_EQ(engine::Camera::main(), museum->mMainCamera.get());
    // Three points that were locked now hold relics, so their showcases have to be swapped and not
    // added to.
    mgr->StartMuseum(Relics(8));
    ASSERT_EQ(museum->mMidPalaceList[0].size(), 2u);
    for (const auto& point : museum->mPointPlaceList[0]) {
        EXPECT_EQ(Copies(point.get(), "Showcase_1(Clone)"), 1);
        EXPECT_TRUE(Holder(point.get(), "Showcase_1")->activeSelf());
        engine::GameObject* locked = Holder(point.get(), "Showcase_2");
        EXPECT_TRUE(!locked || !locked->activeSelf());
    }
}

TEST_F(Museum, DragStepsPastEitherLimitAreRefusedWhole) {
    mgr->StartMuseum(
        Relics(5));  // two segments: from the entrance (the camera's z 18) down to 10 - 12 x 1 = -2
    ASSERT_NEAR(museum->mOriginCameraVec3.z, 18, 1e-4);
    // Each row moves the finger to y and names the target that must result. The numbers come to
    // 0.05 units a pixel: from 1000 to 800 is -200 pixels, so 18 - 10 = 8.
    struct Step {
        float y;
        float target;  // the camera's target z after the step
    };
    world.TouchBegan(0, 540, 1000);
    world.Step();
    // A refused step does not move the point from which the next is measured. Going to 560 would
    // give 8 - 12 = -4, past -2, so the target stays 8; 600 is then measured from 800 and gives 8
    // - 10 = -2. In the same way 1100 would give 23, past 18, and 620, measured from 600, gives -2
    // + 1 = -1.
    for (const Step& s : {Step{800, 8}, Step{560, 8}, Step{600, -2}, Step{1100, -2}, Step{620, -1}}) {
        world.TouchMoved(0, 540, s.y);
        world.Step();
        EXPECT_NEAR(museum->mScreenZVec3.z, s.target, 1e-4) << "to y " << s.y;
    }
    // Lifted where the last move ended, so the release adds no distance of its own.
    world.TouchEnded(0, 540, 620);
    world.RunFrames(120);
    EXPECT_NEAR(museum->mMuseumCamera->transform()->position().z, -1, 1e-3)
        << "the camera eased to its target";
}

TEST_F(Museum, RoomMovesStopAtTheEndsAndWaitForEachOther) {
    mgr->StartMuseum(Relics(4));
    // Room 1 is the first, so a move to the left changes neither the index nor the position.
    mgr->OnMoveMuseumRoom(-1);
    world.RunFrames(40);
    EXPECT_EQ(mgr->GetCurRoomIndex(), 1);
    EXPECT_NEAR(museum->mHost->position().x, 0, 1e-4);
    mgr->OnMoveMuseumRoom(1);
    world.RunFrames(10);
    // This call is dropped and not queued: 30 frames later the museum is in room 2, not on its way
    // to room 3.
    mgr->OnMoveMuseumRoom(1);  // during the move
    world.RunFrames(30);
    EXPECT_EQ(mgr->GetCurRoomIndex(), 2);
    // Rooms lie 24 units apart, so room n has the host at 24 x (n - 1): 24 for room 2 and 72 for
    // room 4.
    EXPECT_NEAR(museum->mHost->position().x, 24, 1e-4);
    for (int i = 0; i < 2; ++i) {
        mgr->OnMoveMuseumRoom(1);
        // 31 frames are enough for a move to finish, so the next call is not taken for one made
        // during it.
        world.RunFrames(31);
    }
    EXPECT_EQ(mgr->GetCurRoomIndex(), 4);
    // Room 4 is the last; the index and the position have to stay as they are.
    mgr->OnMoveMuseumRoom(1);
    world.RunFrames(31);
    EXPECT_EQ(mgr->GetCurRoomIndex(), 4);
    EXPECT_NEAR(museum->mHost->position().x, 72, 1e-4);
}

TEST_F(Museum, AGroupGetsOffTheCarEveryHalfSecondWalksAndIsCountedWhenTheLastHasLeft) {
    mgr->StartMuseum(Relics(5));
    long long carEvent = -1;
    // Listens for the car's arrival and notes its frame, from which the times below are counted.
    context->AttachMethod("Event_OnCarEnter", GameMain::ECS::MakeHandler([&](const auto&) {
                              carEvent = Frame();
                              return GameMain::ECS::Value();
                          }));
    mgr->OnAddVisitors(kGroup, 30);
    EXPECT_EQ(CarState(), "GetIn");
    ASSERT_TRUE(RunUntil([&] { return carEvent >= 0; }));
    // Nobody gets off in the frame in which the car arrives; the first visitor comes half a second
    // later.
    EXPECT_TRUE(museum->mVisitorList.empty());
    std::vector<long long> spawned;
    long long left = -1;
    ASSERT_TRUE(RunUntil([&] {
        // Notes the frame whenever the list has grown, and the frame in which the car's animation
        // first turns to "leave".
        if (museum->mVisitorList.size() > spawned.size()) spawned.push_back(Frame());
        if (left < 0 && CarState() == "leave") left = Frame();
        return left >= 0;
    }));
    // Half a second is 30 frames, so the three visitors appear 30, 60 and 90 frames after the car;
    // the car leaves another 60 later, at 150.
    EXPECT_EQ(spawned, (std::vector<long long>{carEvent + 30, carEvent + 60, carEvent + 90}));
    EXPECT_EQ(left, carEvent + 150) << "1 s after the last";

    Scripts::VisitorCom* first = museum->mVisitorList[0].get();
    EXPECT_EQ(first->mLimitCountArr[0], 15) << "eight showcase points: (8 / 2) x 3 + 3";
    EXPECT_EQ(first->mMaxMuseumId, 1);
    EXPECT_EQ(first->mProtoId, 1);
    EXPECT_EQ(museum->mVisitorList[2]->mProtoId, 3);
    EXPECT_EQ(first->mCurState, Scripts::EM_STATE::Enter);
    ExpectNear(first->transform()->parent()->position(), museum->mNodeHuman->position());
    ASSERT_TRUE(RunUntil([&] { return first->mCurState == Scripts::EM_STATE::RandWalk; }, 400));

    // Every reward dropped is tapped where it lies once it has landed.
    float paid = 0;
    // Taps at most one reward per check and then starts again, as a tap can change the list being
    // walked. Rewards still in their tween are left for a later frame. The wait ends when the
    // statistics open, with 5400 frames as its limit.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto* list : {&museum->mVipTrans, &museum->mRedTrans})
                for (const auto& reward : *list)
                    if (reward && !tween::IsTweening(reward->transform())) {
                        Tap(reward->transform()->position());
                        return false;
                    }
            return !Calls("OpenVisitStatistics").empty();
        },
        60 * 90));
    for (const Call& c : Calls("OnAddMuseumReward"))
        paid += nlohmann::json::parse(c.argument)["count"].get<float>();
    EXPECT_EQ(paid, 14) << "every amount of the group, tapped";
    // The statistics receive the group's configuration exactly as it was passed in.
    EXPECT_EQ(Calls("OpenVisitStatistics")[0].argument, kGroup);
    EXPECT_TRUE(museum->mVisitorList.empty());
    EXPECT_TRUE(log.Contains("END ==================="));
    // One visitor of each of the three models has gone back to the pool, so none was left behind
    // in the scene.
    EXPECT_EQ(pool->IdleCount("Npc_1") + pool->IdleCount("Npc_2") + pool->IdleCount("Npc_3"), 3u);
}

TEST_F(Museum, CollectingEverythingTakesOneRewardOfEachKindEveryTenthOfASecond) {
    mgr->StartMuseum(Relics(4));
    mgr->OnAddVisitors(R"([{"type": 1, "vipValue": 9, "redValue": 9}])", 60);
    ASSERT_TRUE(RunUntil([&] { return !museum->mVisitorList.empty(); }, 300));
    // Rewards are credited by the visitor's id, not by position in the list, so the id is read
    // from the visitor.
    const int32_t id = museum->mVisitorList[0]->mProtoId;
    museum->OnAddVipReward(id, 2);
    museum->OnAddVipReward(id, 3.5f);
    museum->OnAddRedReward(id, 4);
    museum->OnAddVipReward(id + 7, 1);  // no such visitor
    // Two and one: the reward for the unknown id has created nothing.
    ASSERT_EQ(museum->mVipTrans.size(), 2u);
    ASSERT_EQ(museum->mRedTrans.size(), 1u);
    engine::GameObject* reward = museum->mVipTrans[0].get();
    const auto* data = reward->GetComponent<lua::UserdataComponent>();
    EXPECT_EQ(data->UserData2(), GameMain::ECS::Value("Vip"));
    ExpectNear(reward->transform()->localScale(), {0.2f, 0.2f, 0.2f});
    ASSERT_TRUE(reward->GetComponent<engine::BoxCollider>());

    log.Clear();
    const long long asked = Frame();
    mgr->OnRecycleAllReward();
    world.RunFrames(20);
    std::vector<std::pair<long long, int>> got;
    for (const Call& c : Calls("OnAddMuseumReward"))
        got.push_back({c.frame - asked, nlohmann::json::parse(c.argument)["rewardType"].get<int>()});
    // A tenth of a second is 6 frames. The first round takes one reward of each kind (2 for Vip, 3
    // for Red) and the second only the Vip that is left, at frame 12.
    EXPECT_EQ(got, (std::vector<std::pair<long long, int>>{{6, 2}, {6, 3}, {12, 2}}));
    // The third call belongs to the Vip reward added second, so rewards of one kind are collected
    // in the order they were added.
    nlohmann::json second = nlohmann::json::parse(Calls("OnAddMuseumReward")[2].argument);
    EXPECT_EQ(second["count"], 3.5);
    EXPECT_TRUE(second["pos"].contains("x") && second["pos"].contains("y") && second["pos"].contains("z"));
    EXPECT_TRUE(museum->mVipTrans.empty());
    EXPECT_TRUE(museum->mRedTrans.empty());
    EXPECT_EQ(pool->IdleCount("Cards_VIP"), 2u);
    // With both lists empty a second request has nothing to pay, so the count of calls stays at
    // three.
    mgr->OnRecycleAllReward();
    world.RunFrames(20);
    EXPECT_EQ(Calls("OnAddMuseumReward").size(), 3u) << "nothing is paid twice";
}

TEST_F(Museum, ATapOnARewardWithAnotherMarkDoesNothing) {
    mgr->StartMuseum(Relics(4));
    mgr->OnAddVisitors(R"([{"type": 1, "vipValue": 9, "redValue": 9}])", 60);
    ASSERT_TRUE(RunUntil([&] { return !museum->mVisitorList.empty(); }, 300));
    Scripts::VisitorCom* visitor = museum->mVisitorList[0].get();
    ASSERT_TRUE(RunUntil([&] { return visitor->mCurState == Scripts::EM_STATE::RandWalk; }, 600))
        << "in the room";
    museum->OnAddVipReward(visitor->mProtoId, 2);
    engine::GameObject* reward = museum->mVipTrans[0].get();
    // Time for the reward to come to rest, so that the tap meets it where its transform says it
    // is.
    world.RunFrames(100);
    // Only the mark is changed. The log line below proves that the tap still hits the object, so
    // it is the mark that keeps the reward from being paid.
    reward->GetComponent<lua::UserdataComponent>()->SetUserData2(GameMain::ECS::Value("Gold"));
    log.Clear();
    Tap(reward->transform()->position());
    EXPECT_TRUE(log.Contains("click object = " + reward->name()));
    EXPECT_TRUE(Calls("OnAddMuseumReward").empty());
    EXPECT_TRUE(reward->activeSelf());
    // With the mark put back the same tap pays, which shows that the refused one left the reward
    // intact.
    reward->GetComponent<lua::UserdataComponent>()->SetUserData2(GameMain::ECS::Value("Vip"));
    Tap(reward->transform()->position());
    EXPECT_TRUE(log.Contains("Vip value = 2"));
    ASSERT_EQ(Calls("OnAddMuseumReward").size(), 1u);
    EXPECT_FALSE(reward->activeSelf()) << "back in the pool";
}

TEST_F(Museum, ConfigurationsThatAreRefusedLeaveTheMuseumAsItWas) {
    struct Case {
        const char* relics;
        const char* key;
    };
    // Each row breaks one rule, and the message has to name the place by its path, counted from 0:
    // relicData[1][0] is the first relic of the second room. Five rooms are one too many.
    for (const Case& c :
         {Case{"[[{\"id\": 1", "'relicData': not valid JSON"},
          Case{R"({"id": 1})", "'relicData': not an array of rooms"},
          Case{"[[], [], [], [], []]", "'relicData': holds 5 rooms"},
          Case{R"([[{"id": 1, "type": 0}]])", "'relicData[0][0].type': not a quality"},
          Case{R"([[], [{"type": 2}]])", "'relicData[1][0].id': missing"},
          Case{R"([[{"id": 1, "type": 2}, {"id": 1, "type": 2}]])", "a second time"},
          Case{R"([[{"id": 99, "type": 2}]])", "'relicData[0][0]': relic 99 of quality 2 has no model"},
          Case{R"([7])", "'relicData[0]': not an array"}}) {
        log.Clear();
        mgr->StartMuseum(c.relics);
        auto errors = log.messages(engine::LogLevel::Error);
        // Exactly one error: a refused configuration is reported once, without a trail of further
        // complaints.
        ASSERT_EQ(errors.size(), 1u) << c.relics;
        EXPECT_NE(errors[0].find("GameMuseum.StartGame '"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
        EXPECT_FALSE(museum->mIsGameActive);
        EXPECT_FALSE(museum->mHost->gameObject()->activeSelf());
    }

    // Visitors need an open museum, so a valid one is started before the groups are tried.
    mgr->StartMuseum(Relics(4));
    struct Group {
        const char* visitors;
        int32_t seconds;
        const char* key;
    };
    // The last row's visitors are valid and only the length of the stay is not, so both arguments
    // are checked before anything happens.
    for (const Group& g :
         {Group{"[]", 30, "'visitorCfg': holds no visitor"},
          Group{"[{\"type\": 1", 30, "'visitorCfg': not valid JSON"},
          Group{R"([{"type": 5, "vipValue": 1, "redValue": 1}])", 30,
                "'visitorCfg[0].type': not a visitor model"},
          Group{R"([{"type": 1, "redValue": 1}])", 30, "'visitorCfg[0].vipValue': missing"},
          Group{R"([{"type": 1, "vipValue": -3, "redValue": 1}])", 30,
                "'visitorCfg[0].vipValue': not an amount"},
          Group{R"([{"type": 1, "vipValue": 1, "redValue": 1}])", 0, "'duringTime': 0 is not a stay"}}) {
        log.Clear();
        mgr->OnAddVisitors(g.visitors, g.seconds);
        auto errors = log.messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << g.visitors;
        EXPECT_NE(errors[0].find("GameMuseum.OnAddVisitors '"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(g.key), std::string::npos) << errors[0];
        // The car has not set off, neither for this group nor for one refused before it.
        EXPECT_EQ(CarState(), "Idle");
    }
    mgr->OnAddVisitors(R"([{"type": 1, "vipValue": 1, "redValue": 1}])", 30);
    log.Clear();
    mgr->OnAddVisitors(R"([{"type": 2, "vipValue": 1, "redValue": 1}])", 30);
    EXPECT_TRUE(log.Contains("a group is still visiting"));
    ASSERT_TRUE(RunUntil([&] { return !museum->mVisitorList.empty(); }, 300));
    // Visitors get off half a second apart, so within these 60 frames a second group let in by
    // mistake would have shown up.
    world.RunFrames(60);
    EXPECT_EQ(museum->mVisitorList.size(), 1u);
    // Npc_1 is the model of type 1 from the first group; the refused group had type 2.
    EXPECT_EQ(museum->mVisitorList[0]->gameObject()->name(), "Npc_1(Clone)");
}

TEST_F(Museum, AGroupWithNoShowcasedRoomToWalkIsSentBackAtOnce) {
    // Showcases only in room 2, while room 1 has none: the walk is not defined there.
    context->AP("MuseumId", GameMain::ECS::Value(int64_t{2}));
    // The empty first array is room 1 and the relic sits in room 2, so the configuration is valid
    // although the visitors' room has nothing to show.
    mgr->StartMuseum(R"([[], [{"id": 1, "type": 1}]])");
    mgr->OnAddVisitors(R"([{"type": 1, "vipValue": 1, "redValue": 1}])", 30);
    // The group still ends in the usual way, with its statistics, so scripts waiting for that call
    // are not left hanging.
    ASSERT_TRUE(RunUntilCall("OpenVisitStatistics", 1, 600));
    EXPECT_TRUE(museum->mVisitorList.empty());
    EXPECT_TRUE(log.Contains("room 1 has no showcases"));
}

}  // namespace
}  // namespace overworld
