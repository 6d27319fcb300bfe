// VisitorCom: "Scripts.VisitorCom", one visitor of a museum group (a pooled "Npc_<type>" under
// "NodeHuman"; positions are local to that parent, facings world angles).
//
// It gets off the car into room 1 (Enter), strolls between neighbouring cells of the walking grid
// (RandWalk), stops to drop its planned VIP rewards and red packets through the museum (Reward), and
// when its stay is over walks to the far end (FindExit) and leaves (Quit): into the next room it visits
// (WalkNext) or out of the museum, which then takes it back. Each frame it moves by mSpeed towards the
// cell it walks to, and every planned event counts down one frame (except while walking to the next
// room). SetCfg splits the group's amounts and time over the rooms (visitor_plan.h).
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "games/museum_grid.h"
#include "games/visitor_types.h"

namespace engine {
class Animator;
}

namespace Scripts {

class VisitorCom : public engine::Component {
    ENGINE_COMPONENT("Scripts.VisitorCom")

public:
    VisitorCom() { SetCallbacks(engine::kCallUpdate); }

    // The visitor's object {"type", "vipValue", "redValue", ...} and the group's seconds in the museum;
    // after the three setters below.
    void SetCfg(const nlohmann::json& cfg, int32_t duringTime);
    void SetLimitCount(const std::array<int32_t, 4>& limitCountArr) { mLimitCountArr = limitCountArr; }
    void SetMaxMuseumId(int32_t id) { mMaxMuseumId = id; }
    void SetAnchorPos(float x, float y) { mBeginPos = {x, y}; }
    void SetDelegate(engine::Component* museum) { delegate_ = museum; }
    // The start routine: the walk off the car into room 1. A fresh component runs it before its first
    // frame; the museum runs it for one reused from the pool.
    void StartVisit();
    // The dropped reward has landed.
    void OnRewardComplete();

    engine::Vector2 GetPosByIndex(int32_t idx) const { return GridPosition(mBeginPos, mRoomIndex, idx); }

    EM_STATE mCurState = EM_STATE::Enter;
    int32_t mRoomIndex = 1;
    engine::Ref<engine::Animator> mAni;
    float mSpeed = 0.06f;
    engine::Vector2 mArrivePos;
    engine::Vector2 mBeginPos;
    Neighbor mNeighbor;
    std::array<int32_t, 4> mLimitCountArr{};
    nlohmann::json mCfgJson;
    int32_t mProtoId = 0;
    int32_t mMaxMuseumId = 0;
    std::vector<TimeLineData> mTimeLine;
    std::array<int32_t, 4> mVipRewards{}, mRedRewards{}, mTimes{};

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    GameMuseumDelegate* Delegate() const;
    // Plans the current room's events.
    void InitTimeLine();
    void OnMoveLogic();
    void OnTimeLineLogic();
    // Turns towards a cell's point (its x, 0.8, its z) of the parent's space.
    void Face(engine::Vector2 cell);
    void WalkTo(int32_t cell);
    void Quit();
    void WalkIntoNextRoom();
    void Play(const char* state);

    engine::Ref<engine::Component> delegate_;
    bool visitStarted_ = false;
};

}  // namespace Scripts
