// The overworld as the scripts see it: the stage, its games and their vocabulary reached from Lua on
// the sample scene, with the calls a rule set makes.
#include <gtest/gtest.h>

#include "overworld_fixture.h"

namespace overworld {
namespace {

class ScriptsSee : public Overworld {
protected:
    // Runs a chunk; a failed `assert` in it is the test's failure, with the Lua message in the log.
    void Run(const char* chunk) {
        // Emptied first so that the messages printed on a failure come from this chunk and not
        // from an earlier one.
        log.Clear();
        EXPECT_TRUE(lua->DoLuaString(chunk)) << testing::PrintToString(log.messages());
    }
};

TEST_F(ScriptsSee, TheStageItsGamesAndTheirVocabulary) {
    // A chunk's locals end with it, so the stage is left in Global.Stage for the next one. The
    // chunk ends by preparing the translate game, whose start the test then waits for.
    Run(R"lua(
        assert(EM_GAME_TYPE.Translate == 1 and EM_GAME_TYPE.Museum == 5)
        assert(EM_TRANSLATE_REWARD.Bobm == 1 and EM_TRANSLATE_REWARD.RewardStone == 4)
        assert(EM_MUSEUM.History == 4 and EM_RELIC_TYPE.Perfect == EM_RELIC_TYPE.Gread)
        assert(EM_STATE.WalkNext == 5)
        local mgr = GameObject.Find("Entry"):GetComponent("Scripts.GameMgr")
        assert(mgr.OpenPocket == true and mgr.MaxTime == 3 and mgr.RotSpeed.z == 5)
        mgr.RealLevel = 7
        assert(mgr.RealLevel == 7)
        local translate = mgr.mGameTranslate
        assert(translate:GetGameType() == 1 and #translate.mCards == 0 and #translate.mCardTemps == 4)
        assert(mgr.mMuseum:GetGameType() == 5 and mgr:GetCurRoomIndex() == 1)
        assert(mgr.mCurGame == nil)
        mgr:NextGamePrepare(0, EM_GAME_TYPE.Translate)
        local n = Neighbor.New(9)
        n:SetIndx(2)
        assert(#n.mList == 3 and n:GetMaxNeighbor() == 5)
        Global.Stage = mgr
    )lua");
    // Fatal, as the next chunk needs the game that this call announces.
    ASSERT_TRUE(RunUntilCall("OnStartNewGame"));
    // Cards follow the order of the JSON: the first entry has type 2 and becomes "Cards_2(Clone)".
    // QueueTouch returns false for a phase name it does not know, here "Lifted".
    Run(R"lua(
        local mgr = Global.Stage
        mgr:initTranslateModule('[{"type":2,"value":3},{"type":3,"value":5},{"type":4,"value":2},{"type":1,"value":1}]')
        assert(mgr.mCurGame == mgr.mGameTranslate)
        local cards = mgr.mGameTranslate.mCards
        assert(#cards == 4 and cards[1].name == "Cards_2(Clone)")
        assert(mgr.mGameTranslate.mDatas[2] == '{"type":3,"value":5}')
        local screen = Camera.main:WorldToScreenPoint(cards[3].transform.position)
        assert(Input.QueueTouch("Began", 0, screen.x, screen.y))
        assert(not Input.QueueTouch("Lifted", 0, screen.x, screen.y))
    )lua");
    // A queued touch takes effect only in the frames that follow. Lua counts from 1, so the
    // script's cards[3] is mCards[2] here.
    world.RunFrames(2);
    EXPECT_EQ(translate->mSelectObj.get(), translate->mCards[2].get()) << "the queued touch picked the card";
    Run(R"lua(
        local stage = GameObject.Find("Entry")
        local paper = stage:AddComponent("Scripts.GamePaper")
        assert(paper:GetGameType() == 4)
        Global.Paper = paper
    )lua");
    // Gives the new component a frame before the next chunk starts its game.
    world.RunFrames(1);
    // The entry of type 1 lands in planeDatas and that of type 2 in cornerDatas, and the key "1"
    // becomes the plane's index. The win condition is read but not yet met.
    Run(R"lua(
        local paper = Global.Paper
        assert(paper:StartGame('{"1":{"type":1,"name":"Face_left","attach":"2","rotatePoint":"Dot_left"},"2":{"type":2,"name":"Corner_left","attach":"1"}}',
                               '{"winCondition":"1"}'))
        assert(#paper.planeDatas == 1 and #paper.cornerDatas == 1 and paper.planeDatas[1].index == 1)
        assert(paper.resultArr[1] == "1" and not paper:CheckResult())
    )lua");
}

}  // namespace
}  // namespace overworld
