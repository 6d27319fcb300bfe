// The paper game on the sample scene's sheet: folds in the winning order open the box, a wrong order
// unfolds from the top, a folded face under others waits for them, corners pass taps to their faces,
// each fold lies a little higher, and configurations that are refused leave the sheet alone.
#include <gtest/gtest.h>

#include <map>

#include "engine/animator.h"
#include "engine/mesh.h"
#include "games/game_paper.h"
#include "overworld_fixture.h"

namespace overworld {
namespace {

using qbtest::ExpectNear;
using Scripts::GamePaper;
using Scripts::PlaneData;

const char* const kSheet = R"({
    "1": {"type": 1, "name": "Face_left", "attach": "4", "rotatePoint": "Dot_left"},
    "2": {"type": "1", "name": "Face_right", "attach": "5", "rotatePoint": "Dot_right"},
    "3": {"type": 1, "name": "Face_top", "attach": "4_5", "rotatePoint": "Dot_top"},
    "4": {"type": 2, "name": "Corner_left", "attach": "1_3"},
    "5": {"type": "2", "name": "Corner_right", "attach": "2_3"}})";
const char* const kWin = R"({"winCondition": "3_1_2"})";

class Paper : public Overworld {
protected:
    void SetUp() override {
        Overworld::SetUp();
        // As the scripts start it: on the stage's object, with a touch input of its own.
        paper = entry->AddComponent<GamePaper>();
        auto* touch = entry->AddComponent<Scripts::TouchScreen>();
        touch->OnTouchStart = [this](engine::Vector3 pos) { paper->OnTouchStart(pos); };
        world.RunFrames(1);
        paper->NextGamePrepare();
        ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
        ASSERT_TRUE(paper->StartGame(kSheet, kWin));
        zz = Object("Camera_ZZ")->GetComponent<engine::Camera>();
    }
    // A tap where the face lies flat, seen by the paper's camera, and the turn that follows.
    void TapWhereFaceLies(const char* name) {
        Tap(Node(name)->gameObject()->GetComponent<engine::MeshFilter>()->WorldCentre(), zz);
        Settle();
    }
    void Settle() {
        ASSERT_TRUE(RunUntil([&] { return !paper->isRotation; }, 600));
    }
    std::vector<int32_t> Folded() const { return paper->sortStack; }

    GamePaper* paper = nullptr;
    engine::Camera* zz = nullptr;
};

TEST_F(Paper, TheBoxRollsInAndTheSheetIsMeasured) {
    EXPECT_EQ(Calls("OnStartNewGame").size(), 1u);
    ExpectNear(paper->mBoxAni->transform()->parent()->position(), paper->centerVec3);
    ExpectNear(paper->mNodeParent->position(), {0, 0, 0});
    ASSERT_EQ(paper->planeDatas.size(), 3u);
    ASSERT_EQ(paper->cornerDatas.size(), 2u);
    const PlaneData& left = *paper->planeDatas[0];
    ExpectNear(left.originDir, {-1, 0, 0});
    ExpectNear(left.turnPos, {0, 0, 0}, 1e-3f);  // folded over its hinge onto the middle
    EXPECT_EQ(paper->resultArr, (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_TRUE(log.Contains("attachStr 4_5"));
}

TEST_F(Paper, FoldingInTheWinningOrderOpensTheBox) {
    const long long start = Frame();
    TapWhereFaceLies("Face_top");
    EXPECT_NEAR(Frame() - start, 2 + 72, 2) << "180 degrees at 150 a second";
    EXPECT_EQ(Folded(), std::vector<int32_t>{3});
    EXPECT_NEAR(paper->upStep, 0.01f, 1e-6);
    EXPECT_NEAR(Node("Face_top")->position().y, paper->planeDatas[2]->turnPos.y + 0.01f, 1e-4);
    EXPECT_TRUE(paper->isCanTouch);
    TapWhereFaceLies("Face_left");  // under corner 4, which folded with face 3 and passes the tap to face 1
    EXPECT_EQ(Folded(), (std::vector<int32_t>{3, 1}));
    EXPECT_NEAR(Node("Face_left")->position().y, paper->planeDatas[0]->turnPos.y + 0.02f, 1e-4);
    TapWhereFaceLies("Face_right");
    EXPECT_EQ(Folded(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_TRUE(paper->CheckResult());
    EXPECT_FALSE(paper->isCanTouch) << "touch stays off once the box opens";
    EXPECT_EQ(paper->mBoxAni->GetCurrentAnimatorStateInfo().name, "Open");
    ASSERT_TRUE(RunUntilCall("onPaperGameSucc", 1, 120));
    world.RunFrames(60);
    EXPECT_EQ(Calls("onPaperGameSucc").size(), 1u);
}

TEST_F(Paper, AWrongOrderUnfoldsFromTheTopAndGivesTouchBack) {
    TapWhereFaceLies("Face_left");
    TapWhereFaceLies("Face_top");  // corner 4 lies on it now, under face 1: the tap goes on to face 3
    EXPECT_EQ(Folded(), (std::vector<int32_t>{1, 3}));
    Tap(Node("Face_right")->gameObject()->GetComponent<engine::MeshFilter>()->WorldCentre(), zz);
    // Face 2 folds, and then the faces unfold on their own: which lies flat again, in what order.
    std::vector<int32_t> unfolded;
    std::map<int32_t, bool> folded;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& face : paper->planeDatas) {
                if (folded[face->index] && !face->isTurn) unfolded.push_back(face->index);
                folded[face->index] = face->isTurn;
            }
            return unfolded.size() == 3;
        },
        1200));
    EXPECT_EQ(unfolded, (std::vector<int32_t>{2, 3, 1}));
    EXPECT_TRUE(paper->isCanTouch);
    EXPECT_NEAR(paper->upStep, 0, 1e-5);
    for (const auto& face : paper->planeDatas) {
        EXPECT_FALSE(face->isTurn);
        ExpectNear(face->hostTF->position(), face->originPos, 1e-4f);
    }
    for (const auto& corner : paper->cornerDatas) {
        EXPECT_EQ(corner->turnCount, 0);
        EXPECT_EQ(corner->hostTF->parent(), paper->mHost.get()) << "back on the sheet";
        ExpectNear(corner->hostTF->position(), corner->originPos, 1e-4f);
    }
    EXPECT_TRUE(Calls("onPaperGameSucc").empty());
}

TEST_F(Paper, AFoldedFaceUnderOthersWaitsForThemToUnfold) {
    TapWhereFaceLies("Face_top");
    TapWhereFaceLies("Face_left");
    ASSERT_EQ(Folded(), (std::vector<int32_t>{3, 1}));
    paper->touchLogic(paper->FindByIndex(3));  // face 3 lies under face 1
    EXPECT_EQ(paper->curPlaneData, paper->FindByIndex(1));
    EXPECT_EQ(paper->autoSelectIndex, 3);
    EXPECT_FALSE(paper->isCanTouch);
    ASSERT_TRUE(RunUntil([&] { return Folded().size() == 1; }));
    EXPECT_EQ(Folded(), std::vector<int32_t>{3});
    EXPECT_FALSE(paper->isCanTouch) << "the unfolding goes on to face 3";
    EXPECT_NEAR(paper->upStep, 0.01f, 1e-5);
    Settle();
    EXPECT_TRUE(Folded().empty());
    EXPECT_EQ(paper->autoSelectIndex, 0);
    EXPECT_TRUE(paper->isCanTouch);
}

TEST_F(Paper, CornersPassTheTapToTheirFaces) {
    PlaneData* corner = paper->FindByIndex(4);  // main face 1, sub face 3
    paper->touchLogic(corner);
    EXPECT_EQ(paper->curPlaneData, paper->FindByIndex(1)) << "carried by nothing: its main face";
    Settle();
    ASSERT_EQ(corner->hostTF->parent()->gameObject()->name(), "Face_left");
    paper->touchLogic(corner);
    EXPECT_EQ(paper->curPlaneData, paper->FindByIndex(3)) << "hanging under its main face: its sub face";
    Settle();
    ASSERT_EQ(corner->hostTF->parent()->gameObject()->name(), "Face_top");
    // Under its sub face now: the tap goes to the main face, which is folded and not on top, so the
    // faces above it unfold first.
    paper->touchLogic(corner);
    EXPECT_EQ(paper->curPlaneData, paper->FindByIndex(3));
    EXPECT_EQ(paper->autoSelectIndex, 1);
    Settle();
    Settle();
    EXPECT_TRUE(Folded().empty());
    // A corner whose main face is folded while nothing carries it stops the tap.
    paper->touchLogic(paper->FindByIndex(2));
    Settle();
    PlaneData* right = paper->FindByIndex(5);
    right->turnCount = 0;
    paper->touchLogic(right);
    EXPECT_FALSE(paper->isRotation);
    EXPECT_TRUE(paper->isCanTouch);
}

TEST_F(Paper, ConfigurationsThatAreRefusedLeaveTheSheetAlone) {
    TapWhereFaceLies("Face_top");
    struct Case {
        const char* sheet;
        const char* win;
        const char* key;
    };
    const Case cases[] = {
        {"{", kWin, "'cfgData': not valid JSON"},
        {"[]", kWin, "'cfgData': not an object of pieces"},
        {R"({"x": {"type": 1, "name": "Face_left", "attach": "4", "rotatePoint": "Dot_left"}})", kWin,
         "the key is not a piece number"},
        {R"({"1": {"type": 3, "name": "Face_left", "attach": "4", "rotatePoint": "Dot_left"}})", kWin,
         "'cfgData[\"1\"].type'"},
        {R"({"1": {"type": 1, "attach": "2", "rotatePoint": "Dot_left"}})", kWin,
         "'cfgData[\"1\"].name': missing"},
        {R"({"1": {"type": 1, "name": "Face_left", "attach": "2", "rotatePoint": "Dot_left"},
             "2": {"type": 2, "name": "Corner_left", "attach": "1_7"}})",
         R"({"winCondition": "1"})", "names piece 7"},
        {R"({"1": {"type": 1, "name": "Face_left", "attach": "2"},
             "2": {"type": 2, "name": "Corner_left", "attach": "1"}})",
         R"({"winCondition": "1"})", "'cfgData[\"1\"].rotatePoint': missing"},
        {R"({"1": {"type": 1, "name": "Face_nowhere", "attach": "2", "rotatePoint": "Dot_left"},
             "2": {"type": 2, "name": "Corner_left", "attach": "1"}})",
         R"({"winCondition": "1"})", "'Face_nowhere' is not below"},
        {R"({"1": {"type": 1, "name": "Face_left", "attach": "2", "rotatePoint": "Dot_gone"},
             "2": {"type": 2, "name": "Corner_left", "attach": "1"}})",
         R"({"winCondition": "1"})", "'Dot_gone' is not below"},
        {kSheet, R"({"win": "3_1_2"})", "'relicData.winCondition': missing"},
        {kSheet, R"({"winCondition": "3_4"})", "is not an order of the sheet's faces"},
        {kSheet, R"({"winCondition": "3_3"})", "is not an order of the sheet's faces"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_FALSE(paper->StartGame(c.sheet, c.win));
        auto errors = log.messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.sheet;
        EXPECT_NE(errors[0].find("GamePaper.StartGame '"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
        EXPECT_EQ(Folded(), std::vector<int32_t>{3}) << "the sheet as it was";
    }
    // A new sheet on the same model lies flat again, wherever the last one was left.
    log.Clear();
    paper->NextGamePrepare();
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    ASSERT_TRUE(paper->StartGame(kSheet, kWin));
    EXPECT_TRUE(Folded().empty());
    EXPECT_EQ(paper->upStep, 0);
    ExpectNear(paper->FindByIndex(3)->originPos, {0, 0, 2}, 1e-4f);
    EXPECT_EQ(paper->FindByIndex(4)->hostTF->parent(), paper->mHost.get());
}

}  // namespace
}  // namespace overworld
