// GameMuseum: "Scripts.GameMuseum", the player's exhibition shown in place of the overworld
// (EM_GAME_TYPE Museum), on the stage's object.
//
// Up to four rooms ("Scene_1" .. "Scene_4" below "NodeMuseum", room r lying 24 × (r - 1) along -x) grow a
// middle segment ("Scene_mid" copies, 15 units each, four showcase points "Pos_1".."Pos_4") per four
// relics; StartGame builds them from the relic configuration, swaps the overworld's cameras and light
// for the museum's and opens the museum to drags (the camera follows the pointer along the corridor
// within limits) and taps (rewards on the floor). MoveRoom slides the museum a room along. A visitor
// group (OnAddVisitors) arrives by car; the car's clip event ("Event_OnCarEnter") unloads one visitor
// every 0.5 s; visitors drop VIP rewards and red packets (pooled "Cards_VIP" / "Cards_Hongbao") that a
// tap, or OnRecycleAllReward, collects: each one is "Global.GameMgr.OnAddMuseumReward" with the reward
// JSON. When the last visitor has left, "Global.GameMgr.OpenVisitStatistics" gets the group's text.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "games/context_events.h"
#include "games/museum_config.h"
#include "games/overworld_types.h"
#include "games/visitor_types.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace Scripts {

class VisitorCom;

class GameMuseum : public engine::Component, public GameInterface, public GameMuseumDelegate {
    ENGINE_COMPONENT("Scripts.GameMuseum")

public:
    GameMuseum() { SetCallbacks(engine::kCallUpdate); }

    // Opens the museum with these relics; false (with the error line) when the configuration is refused
    // or the scene is not complete, and the museum stays as it was.
    bool StartGame(const std::string& relicData);
    void OnBackUI();
    void MoveRoom(int32_t toward);
    void OnAddVisitors(const std::string& visitorCfg, int32_t duringTime);
    void OnRecycleAllReward();
    int32_t GetCurRoomIndex() const { return mCurRoomIndex; }
    void OnTouchStart(engine::Vector3 pos);
    void OnTouchMove(engine::Vector3 pos);
    void OnTouchEnd(engine::Vector3 pos) {}
    void ReStartGame() {}
    void Clear() {}
    // Collects a reward: the report to the scripts, then back to the pool.
    void GetMuseumReward(engine::GameObject* rewardTf, int32_t type, float value);
    // The car has driven in: one visitor every 0.5 s, then the car leaves.
    void OnCarEnterComplete();

    int32_t GetGameType() const override { return mType; }
    void SetGameActive(bool active) override { mIsGameActive = active; }

    void OnAddVipReward(int32_t protoId, float value) override;
    void OnAddRedReward(int32_t protoId, float value) override;
    void OnRecycleVisitor(int32_t protoId) override;

    engine::Ref<engine::GameObject> mNodeGame;
    engine::Ref<engine::Camera> mMainCamera, mBgCamera, mZZCamera, mMuseumCamera;
    engine::Ref<engine::GameObject> mMuseumLight, mDirLight;
    engine::Ref<engine::Transform> mHost;
    engine::Ref<engine::GameObject> mRelicDesk, mUnLockRelicDesk;
    engine::Ref<engine::Transform> mNodeHuman;
    engine::Ref<engine::Animator> mCarAni;

    int32_t mType = static_cast<int32_t>(EM_GAME_TYPE::Museum);
    int32_t mCurRoomIndex = 1;
    bool mMoveFlag = false;
    bool mIsGameActive = false;
    std::array<std::vector<engine::Ref<engine::Transform>>, 4> mPointPlaceList;
    std::array<std::vector<engine::Ref<engine::Transform>>, 4> mMidPalaceList;
    games::RelicRooms mRelicCfg;
    std::vector<games::VisitorEntry> mVisitorCfg;
    std::string mCurVisitorStr;
    int32_t mDuringTime = 0;
    std::vector<engine::Ref<VisitorCom>> mVisitorList;
    std::vector<engine::Ref<engine::GameObject>> mVipTrans, mRedTrans;
    int32_t mProtoId = 1;
    float mEndRoomOriginZ = -25;
    engine::Vector2 mBeginPos;
    engine::Vector3 mOriginCameraVec3;
    engine::Vector3 mScreenZVec3;
    engine::Vector3 mLastTouch;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void BuildRooms();
    void BuildRoom(int room, const std::vector<games::RelicEntry>& relics);
    // An active copy of a desk template under a showcase point, at the point.
    void PlaceDesk(engine::GameObject* desk, engine::Transform* point);
    // The highest walking-grid index of each room, and the last room the group walks through (rooms in a
    // row from room 1, each with showcases).
    void RoomLimits(int32_t unlocked, std::array<int32_t, 4>& limits, int32_t& lastRoom) const;
    void SpawnVisitor(size_t k, const std::array<int32_t, 4>& limits, int32_t lastRoom);
    void DropReward(int32_t protoId, float value, bool vip);
    VisitorCom* FindVisitor(int32_t protoId) const;
    // Every reward of a list, one each 0.1 s, in list order.
    void CollectInTurn(std::vector<engine::Ref<engine::GameObject>>& list, int32_t type);
    // The relic model "Collection_<id>_<quality - 1>" below the stage's object.
    engine::Transform* RelicModel(const games::RelicEntry& relic) const;

    engine::Ref<engine::Transform> carSeat_;  // "NpcPos" of the car, where visitors get off
    bool ready_ = false;
    bool visitUnderWay_ = false;  // from OnAddVisitors until the statistics call
    bool carUnloaded_ = false;
    games::ContextHandler onCarEnter_;
};

}  // namespace Scripts
