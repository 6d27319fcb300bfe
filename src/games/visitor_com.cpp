/*
 * Drives a visitor through the museum's rooms as a state machine. SetCfg splits the rewards over
 * the rooms, and StartVisit walks the visitor in by tween. Update then moves it from cell to cell
 * in RandWalk and counts the room's planned events down, each taking effect on arrival at a cell.
 * The exit event switches to FindExit, and Quit leads either into the next room or back to the
 * museum for recycling. The tweens hand over to the next state in their callbacks.
 */
#include "games/visitor_com.h"

#include <algorithm>

#include "ecs/module_logs.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "games/visitor_plan.h"
#include "tween/tween_shortcuts.h"

namespace Scripts {
namespace {

using engine::Vector3;
using GameMain::ECS::Value;

constexpr float kArrived = 0.08f;  // closer than this in the x-z plane is at the cell
constexpr float kWalkHeight = 0.8f;

tween::TweenPtr Linear(tween::TweenerPtr t) {
    t->SetEase(tween::Ease::Linear);
    return t;
}

}  // namespace

void VisitorCom::Awake() {
    mAni = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

void VisitorCom::Start() {
    // A visit already begun through StartVisit is not begun again.
    if (!visitStarted_) StartVisit();
}

// Null when there is no delegate or when it does not implement GameMuseumDelegate, so callers test
// the result.
GameMuseumDelegate* VisitorCom::Delegate() const {
    return dynamic_cast<GameMuseumDelegate*>(delegate_.get());
}

void VisitorCom::Play(const char* state) {
    if (engine::Animator* a = mAni.get()) a->Play(state);
}

// mLimitCountArr and mMaxMuseumId must be set before this call, because the split reads them.
// `cfg` has to be a JSON object, as value() throws on other kinds; an absent amount counts as 0.
void VisitorCom::SetCfg(const nlohmann::json& cfg, int32_t duringTime) {
    mRoomIndex = 1;
    mCfgJson = cfg;
    const int32_t vip = cfg.value("vipValue", 0), red = cfg.value("redValue", 0);
    ScriptLog::Inst().Log("SetCfg   mVipReward = {0}  mRedReward = {1}", {Value(vip), Value(red)});
    VisitShares shares = SplitVisit(vip, red, duringTime, mLimitCountArr, mMaxMuseumId);
    mVipRewards = shares.vip;
    mRedRewards = shares.red;
    mTimes = shares.seconds;
    InitTimeLine();
}

void VisitorCom::InitTimeLine() {
    // Rooms count from 1 and arrays from 0; the clamp keeps the index within 0..3.
    const int32_t room = std::clamp(mRoomIndex, 1, 4) - 1;
    const int32_t vip = mVipRewards[room], red = mRedRewards[room];
    mTimeLine = PlanRoomEvents(mTimes[room], vip, red, RewardSlotCount(vip, red));
}

void VisitorCom::StartVisit() {
    visitStarted_ = true;
    ScriptLog::Inst().Log("VisitorCom Start");
    // Stops a walk still running from an earlier visit, whose callback would otherwise change the
    // state in the middle of this one.
    tween::KillTweensOf(transform());
    mCurState = EM_STATE::Enter;
    mNeighbor = Neighbor();
    // The limit must be set before SetIndx, which filters neighbours by it; a fresh Neighbor has 0
    // and would get an empty list.
    mNeighbor.mLimitIndex = mLimitCountArr[std::clamp(mRoomIndex, 1, 4) - 1];
    mNeighbor.SetIndx(2);
    mArrivePos = GetPosByIndex(2);
    Play("Run");
    transform()->set_eulerAngles({0, 180, 0});
    const Vector3 p = transform()->localPosition();
    // The callback may run after the visitor is gone, so it holds a Ref and tests it instead of
    // using `this`.
    engine::Ref<VisitorCom> self(this);
    tween::SequencePtr walk = tween::NewSequence();
    // The four legs take 0.5 + 0.75 + 3 + 0.75 = 5 seconds. The state stays Enter until then,
    // which keeps OnMoveLogic from pulling at the same transform.
    walk->Append(Linear(tween::LocalMoveZ(transform(), p.z - 1, 0.5f)))
        .Append(Linear(tween::LocalMove(transform(), {p.x, p.y + 1, p.z - 2.5f}, 0.75f)))
        .Append(Linear(tween::LocalMove(transform(), {p.x, p.y + 1, p.z - 15}, 3.0f)))
        .Append(Linear(tween::LocalMove(transform(), {p.x, p.y + kWalkHeight, p.z - 17}, 0.75f)))
        .AppendCallback([self] {
            if (self) self->mCurState = EM_STATE::RandWalk;
        });
    // Ties the sequence to the transform, the target that StartVisit passes to KillTweensOf.
    walk->SetTarget(static_cast<const engine::Object*>(transform()));
}

void VisitorCom::OnRewardComplete() {
    // The next cell was chosen before the reward began, so the walk simply goes on towards
    // mArrivePos.
    mCurState = EM_STATE::RandWalk;
    Play("Run");
}

void VisitorCom::Update() {
    OnMoveLogic();
    OnTimeLineLogic();
}

// Cells are local to the parent, with the Vector2's y as z, while LookAt takes a world point;
// hence the conversion when there is a parent.
void VisitorCom::Face(engine::Vector2 cell) {
    engine::Transform* parent = transform()->parent();
    Vector3 point{cell.x, kWalkHeight, cell.y};
    transform()->LookAt(parent ? parent->TransformPoint(point) : point);
}

void VisitorCom::WalkTo(int32_t cell) {
    // The cell becomes current on setting out, not on arrival, so mCurIdx names the destination
    // during the walk.
    mNeighbor.SetIndx(cell);
    mArrivePos = GetPosByIndex(cell);
    Face(mArrivePos);
}

void VisitorCom::OnMoveLogic() {
    if (mCurState != EM_STATE::RandWalk && mCurState != EM_STATE::FindExit) return;
    const Vector3 p = transform()->localPosition();
    const engine::Vector2 here{p.x, p.z};
    if (engine::Vector2::Distance(here, mArrivePos) >= kArrived) {
        Face(mArrivePos);
        const engine::Vector2 d = (mArrivePos - here).normalized() * mSpeed;
        transform()->set_localPosition({p.x + d.x, p.y, p.z + d.y});
        return;
    }
    if (mCurState == EM_STATE::FindExit) {
        // The way out ends at the cell before the last. With a limit of 12, a visitor at 4 goes to
        // 9, 10 and 11, and there 12 == 11 + 1 starts Quit. From 12 itself it steps back to 11.
        const int32_t e = mNeighbor.mLimitIndex, c = mNeighbor.mCurIdx;
        if (e == c + 1) {
            Quit();
            return;
        }
        WalkTo(e == c ? e - 1 : mNeighbor.GetMaxNeighbor());
        return;
    }
    // The next cell is chosen before the events are looked at, so a visitor that stops for a
    // reward or turns to the exit already has a destination.
    WalkTo(mNeighbor.GetRandNeighbor());
    auto due = std::find_if(mTimeLine.begin(), mTimeLine.end(),
                            [](const TimeLineData& t) { return t.timeline < 1; });
    if (due == mTimeLine.end()) return;
    // Copied because erase invalidates `due`.
    const TimeLineData event = *due;
    mTimeLine.erase(due);
    GameMuseumDelegate* museum = Delegate();
    switch (event.type) {
        case 0:
            mCurState = EM_STATE::FindExit;
            break;
        case 1:
            // State and animation are set before the museum is told: if it ends the reward within
            // the call, OnRewardComplete's RandWalk is not overwritten.
            mCurState = EM_STATE::Reward;
            Play("Show");
            if (museum) museum->OnAddVipReward(mProtoId, static_cast<float>(event.value));
            break;
        case 2:
            mCurState = EM_STATE::Reward;
            Play("Show");
            if (museum) museum->OnAddRedReward(mProtoId, static_cast<float>(event.value));
            break;
        default:
            break;
    }
}

void VisitorCom::OnTimeLineLogic() {
    // Only the passage between rooms stops the count. It runs on during a reward, so several
    // events can fall due together; they are then taken one per arrival, in list order.
    if (mCurState == EM_STATE::WalkNext) return;
    for (TimeLineData& t : mTimeLine) --t.timeline;
}

void VisitorCom::Quit() {
    mCurState = EM_STATE::Quit;
    transform()->set_eulerAngles({0, 180, 0});
    const Vector3 p = transform()->localPosition();
    engine::Ref<VisitorCom> self(this);
    tween::SequencePtr quit = tween::NewSequence();
    quit->Append(Linear(tween::LocalMoveZ(transform(), p.z - 3, 0.8f)))
        .Append(Linear(tween::LocalMove(transform(), {p.x, p.y + kWalkHeight, p.z - 6}, 1.0f)))
        .Append(Linear(tween::LocalMove(transform(), {p.x, p.y + kWalkHeight, p.z - 20}, 2.0f)))
        .AppendCallback([self] {
            VisitorCom* v = self.get();
            if (!v) return;
            // With mMaxMuseumId = 3 the visitor passes through rooms 1, 2 and 3, and is recycled
            // after the third.
            if (v->mRoomIndex < v->mMaxMuseumId) {
                v->mCurState = EM_STATE::WalkNext;
                ++v->mRoomIndex;
                v->WalkIntoNextRoom();
                return;
            }
            // Nothing after this call touches the visitor, so the museum is free to dispose of it
            // here.
            if (GameMuseumDelegate* museum = v->Delegate()) museum->OnRecycleVisitor(v->mProtoId);
            ScriptLog::Inst().Log("END ===================");
        });
    quit->SetTarget(static_cast<const engine::Object*>(transform()));
}

// Expects mRoomIndex to be raised already. For room 2 the visitor is placed at x = -12 and walks
// to x = -24, for room 3 from -36 to -48, the same spacing of 24 as in GridPosition.
void VisitorCom::WalkIntoNextRoom() {
    const float room = static_cast<float>(mRoomIndex);
    const Vector3 p = transform()->localPosition();
    transform()->set_localPosition({(room - 2) * -24 - 12, p.y, 2});
    transform()->set_eulerAngles({0, -90, 0});
    engine::Ref<VisitorCom> self(this);
    tween::SequencePtr walk = tween::NewSequence();
    walk->Append(Linear(tween::LocalMoveX(transform(), (room - 1) * -24, 2.0f)))
        .AppendCallback([self] {
            if (self) self->transform()->set_eulerAngles({0, 180, 0});
        })
        .Append(Linear(tween::LocalMove(transform(), {(room - 1) * -24, kWalkHeight, -10}, 2.0f)))
        .AppendCallback([self] {
            VisitorCom* v = self.get();
            if (!v) return;
            // The new plan is made at the end of the walk, while WalkNext still holds the count,
            // so the room's events start counting with RandWalk.
            v->InitTimeLine();
            v->mNeighbor.mLimitIndex = v->mLimitCountArr[std::clamp(v->mRoomIndex, 1, 4) - 1];
            v->mNeighbor.SetIndx(2);
            v->mArrivePos = v->GetPosByIndex(2);
            v->mCurState = EM_STATE::RandWalk;
        });
    walk->SetTarget(static_cast<const engine::Object*>(transform()));
}

}  // namespace Scripts
