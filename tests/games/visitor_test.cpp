// Museum visitors: how a visit is split over the rooms, the walking grid and its neighbours, the way
// out of a room, and the events that count down (or not) while a visitor walks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/random.h"
#include "games/museum_grid.h"
#include "games/visitor_com.h"
#include "games/visitor_plan.h"
#include "support/test_world.h"
#include "tween/tween_shortcuts.h"

namespace {

using namespace Scripts;

// Checks museum visits from plain arithmetic up to a walking visitor. SplitVisit shares rewards
// and seconds among rooms, and PlanRoomEvents turns one room's share into a timeline of drops that
// ends with a leave event of type 0. Neighbor and GridPosition say which cells touch and where
// they lie, and VisitorCom uses them while it works off its timeline. Timelines count frames, 60
// to the second, and the component takes one off per frame.
TEST(VisitSplit, EachRoomButTheLastGetsItsShareAndAtLeast25Seconds) {
    struct Case {
        int vip, red, seconds;
        std::array<int32_t, 4> limits;
        int rooms;
        std::array<int32_t, 4> vipShare, redShare, secondsShare;
    };
    const Case cases[] = {
        // 10 x 9 / 24 = 3 and 100 x 9 / 24 = 37 for the first room; the second gets the rest.
        {10, 0, 100, {9, 15, 0, 0}, 2, {3, 7, 0, 0}, {0, 0, 0, 0}, {37, 63, 0, 0}},
        {10, 8, 100, {9, 15, 0, 0}, 2, {3, 7, 0, 0}, {3, 5, 0, 0}, {37, 63, 0, 0}},
        // 50 x 9 / 24 = 18 is raised to 25; the last room's remainder may then be short.
        {0, 0, 50, {9, 15, 0, 0}, 2, {0, 0, 0, 0}, {0, 0, 0, 0}, {25, 25, 0, 0}},
        {0, 0, 30, {9, 15, 0, 0}, 2, {0, 0, 0, 0}, {0, 0, 0, 0}, {25, 5, 0, 0}},
        {12, 6, 90, {9, 9, 9, 0}, 3, {4, 4, 4, 0}, {2, 2, 2, 0}, {30, 30, 30, 0}},
        {7, 3, 40, {15, 0, 0, 0}, 1, {7, 0, 0, 0}, {3, 0, 0, 0}, {40, 0, 0, 0}},
        {7, 3, 40, {0, 0, 0, 0}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        VisitShares s = SplitVisit(c.vip, c.red, c.seconds, c.limits, c.rooms);
        EXPECT_EQ(s.vip, c.vipShare) << c.vip << " over " << c.rooms;
        EXPECT_EQ(s.red, c.redShare);
        EXPECT_EQ(s.seconds, c.secondsShare) << c.seconds << " over " << c.rooms;
    }
}

// Rewards are cut into a few slots with whole-number division, and the last slot of a kind takes
// the remainder: 7 becomes 2, 2 and 3, and 5 becomes 1, 1 and 3. With both kinds present they take
// turns, so 4 and 2 give 2, 2 and 2 with the second kind in the middle.
TEST(VisitPlan, DropsComeAfterEightSecondsAndBeforeTheLeaveEventWithNothingLost) {
    struct Case {
        int seconds, vip, red;
        std::vector<std::pair<int32_t, int32_t>> drops;  // type and value, in slot order
    };
    const Case cases[] = {
        {37, 3, 0, {{1, 1}, {1, 1}, {1, 1}}},
        {63, 7, 0, {{1, 2}, {1, 2}, {1, 3}}},
        {40, 1, 0, {{1, 1}}},
        {40, 0, 5, {{2, 1}, {2, 1}, {2, 3}}},
        {40, 4, 2, {{1, 2}, {2, 2}, {1, 2}}},
        {40, 1, 2, {{1, 1}, {2, 2}}},
        {40, 0, 0, {{0, 0}}},                  // a second leave event
        {12, 6, 0, {{1, 2}, {1, 2}, {1, 2}}},  // a stay too short for the 8 s: all before the leave
    };
    // A fixed seed makes the random times the same in each run, so a failing round can be
    // repeated.
    engine::Random::InitState(7);
    for (const Case& c : cases)
        for (int round = 0; round < 50; ++round) {
            std::vector<TimeLineData> plan =
                PlanRoomEvents(c.seconds, c.vip, c.red, RewardSlotCount(c.vip, c.red));
            // One entry per drop plus the leave event, which must be the last in the list.
            ASSERT_EQ(plan.size(), c.drops.size() + 1) << c.seconds << " " << c.vip << " " << c.red;
            const TimeLineData leave = plan.back();
            EXPECT_EQ(leave.type, 0);
            // For a stay of 37 s the leave event falls between frame 1560 and frame 1920.
            EXPECT_GE(leave.timeline, (c.seconds - 11) * 60);
            EXPECT_LE(leave.timeline, (c.seconds - 5) * 60);
            int32_t paid = 0;
            for (size_t i = 0; i < c.drops.size(); ++i) {
                EXPECT_EQ(plan[i].type, c.drops[i].first);
                EXPECT_EQ(plan[i].value, c.drops[i].second);
                EXPECT_LT(plan[i].timeline, leave.timeline) << "every drop falls due before the leave event";
                // 480 frames are 8 s. In the 12 s stay the leave event comes at frame 420 at the
                // latest, so the rule cannot hold there and is not checked.
                if (leave.timeline > 480)
                    EXPECT_GE(plan[i].timeline, 480) << "nothing drops in the first 8 s";
                // Type 0 marks a leave event and pays nothing. The sum must give back the whole
                // share, so no remainder of the division is lost.
                paid += plan[i].type == 0 ? 0 : plan[i].value;
            }
            EXPECT_EQ(paid, c.vip + c.red);
        }
}

// Cells run three to a row and turn at each end: 4 lies below 3, and 6 below 1. Cell 2 therefore
// touches 1, 3 and 5, while cell 9 touches 8 beside it and 4 above it. A neighbour beyond the
// room's limit is left out, as 10 is for cell 9 in a room of nine.
TEST(WalkingGrid, NeighboursWithinTheRoomAndCellPositions) {
    struct Case {
        int32_t limit, cell;
        std::vector<int32_t> neighbours;
    };
    for (const Case& c : {Case{9, 2, {1, 3, 5}}, Case{9, 9, {4, 8}}, Case{9, 1, {2, 6}},
                          Case{15, 6, {1, 5, 7}}, Case{15, 11, {8, 10, 12, 14}}, Case{15, 13, {12, 14}}}) {
        Neighbor n;
        // The limit goes in before SetIndx, which fills the list of neighbours within it.
        n.mLimitIndex = c.limit;
        n.SetIndx(c.cell);
        EXPECT_EQ(n.mList, c.neighbours) << "cell " << c.cell << " of " << c.limit;
        EXPECT_EQ(n.mCurIdx, c.cell);
        // The list is in rising order, so the largest neighbour is its last entry.
        EXPECT_EQ(n.GetMaxNeighbor(), c.neighbours.back());
    }
    const engine::Vector2 anchor{0, 0};
    struct Pos {
        int32_t room, cell;
        float x, z;
    };
    for (const Pos& p :
         {Pos{1, 1, 0, 0}, Pos{1, 2, -4.8f, 0}, Pos{1, 3, -9.6f, 0}, Pos{1, 4, -9.6f, -7}, Pos{1, 6, 0, -7},
          Pos{1, 9, -9.6f, -15}, Pos{2, 2, -28.8f, 0}, Pos{1, 15, -9.6f, -29}}) {
        // The y of the result is the z of the scene. Rooms lie 24 apart along x: cell 2 is at -4.8
        // in room 1 and at -28.8 in room 2.
        engine::Vector2 at = GridPosition(anchor, p.room, p.cell);
        EXPECT_NEAR(at.x, p.x, 1e-4) << p.room << ":" << p.cell;
        EXPECT_NEAR(at.y, p.z, 1e-4) << p.room << ":" << p.cell;
    }
}

TEST(WalkingGrid, TheRandomPickNeverGoesStraightBackAndNeverWaitsForAnImpossibleDraw) {
    engine::Random::InitState(3);
    Neighbor n;
    n.mLimitIndex = 9;
    n.SetIndx(2);
    // Cell 2 touches 1, 3 and 5. Having come from 5, the visitor may go to 1 or 3.
    n.mLastIndex = 5;
    for (int i = 0; i < 100; ++i) {
        // The pick changes the object, as mLastIndex becomes the cell just left, so each draw
        // starts from a fresh copy.
        Neighbor copy = n;
        int32_t next = copy.GetRandNeighbor();
        EXPECT_NE(next, 5);
        EXPECT_EQ(copy.mLastIndex, 2);
    }
    Neighbor cramped;
    cramped.mLimitIndex = 2;
    cramped.SetIndx(2);  // only cell 1 is next to it
    cramped.mLastIndex = 1;
    // Going back is allowed when it is the sole way; a draw repeated until it differs would never
    // end here.
    EXPECT_EQ(cramped.GetRandNeighbor(), 1);
    Neighbor none;
    none.SetIndx(2);
    // Without neighbours the pick returns the cell it stands on.
    EXPECT_EQ(none.GetRandNeighbor(), 2);
}

// One visitor in room 1 of an otherwise empty scene, set up far enough that a test can put it on a
// cell in a chosen state.
class Visitor : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* human = world.CreateGameObject("NodeHuman");
        engine::GameObject* go = world.CreateGameObject("Npc");
        go->transform()->SetParent(human->transform());
        visitor = go->AddComponent<VisitorCom>();
        // Limits, museum number and configuration go in before the first frame, because the
        // component's start runs in that frame.
        visitor->SetLimitCount({9, 15, 0, 0});
        visitor->SetMaxMuseumId(1);
        visitor->SetCfg(nlohmann::json{{"type", 1}, {"vipValue", 0}, {"redValue", 0}}, 40);
        world.RunFrames(1);  // its start: the walk off the car
        // The start has begun a movement that would go on shifting the visitor after AtCell has
        // placed it.
        tween::KillTweensOf(go->transform());
    }
    // At a cell of room 1, walking the way out.
    void AtCell(int32_t cell, EM_STATE state) {
        visitor->mCurState = state;
        visitor->mNeighbor.mLimitIndex = 9;
        visitor->mNeighbor.SetIndx(cell);
        engine::Vector2 at = visitor->GetPosByIndex(cell);
        // Target and position are the same point, so the next frame counts as an arrival and the
        // visitor decides its next step at once.
        visitor->mArrivePos = at;
        visitor->transform()->set_localPosition({at.x, 0.8f, at.y});
    }
    qbtest::HeadlessWorld world;
    VisitorCom* visitor = nullptr;
};

TEST_F(Visitor, OnTheWayOutCellEightIsTheDoorAndCellNineStepsBackToIt) {
    AtCell(9, EM_STATE::FindExit);
    world.RunFrames(1);
    EXPECT_EQ(visitor->mCurState, EM_STATE::FindExit);
    EXPECT_EQ(visitor->mNeighbor.mCurIdx, 8);
    AtCell(8, EM_STATE::FindExit);
    world.RunFrames(1);
    EXPECT_EQ(visitor->mCurState, EM_STATE::Quit);
    // From the middle of the room the way out takes the largest neighbour, which here is the door
    // cell itself.
    AtCell(5, EM_STATE::FindExit);
    world.RunFrames(1);
    EXPECT_EQ(visitor->mNeighbor.mCurIdx, 8) << "the last of 2, 4, 6 and 8";
}

TEST_F(Visitor, EventsCountDownInEveryStateButTheWalkIntoTheNextRoom) {
    visitor->mTimeLine = {{1, 5, 100}, {0, 0, 200}};
    // The first event goes from 100 to 90, 80 and 70 over the first three states and must stay at
    // 70 during WalkNext.
    for (EM_STATE state : {EM_STATE::Enter, EM_STATE::Reward, EM_STATE::Quit, EM_STATE::WalkNext}) {
        AtCell(3, state);
        const int32_t before = visitor->mTimeLine[0].timeline;
        world.RunFrames(10);
        EXPECT_EQ(visitor->mTimeLine[0].timeline, state == EM_STATE::WalkNext ? before : before - 10)
            << static_cast<int>(state);
    }
    // Due while it waited: the event fires at the next arrival, the leave event at the one after.
    visitor->mTimeLine = {{0, 0, -3}, {0, 0, 50}};
    AtCell(3, EM_STATE::RandWalk);
    world.RunFrames(1);
    EXPECT_EQ(visitor->mCurState, EM_STATE::FindExit);
    EXPECT_EQ(visitor->mTimeLine.size(), 1u) << "one event per arrival";
}

}  // namespace
