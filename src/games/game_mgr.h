// GameMgr: "Scripts.GameMgr", the overworld stage the scripts drive, on the start-up object (Entry.GameMgr).
//
// The role ("Role_1") runs along an endless road whose background ("BG_<MuseumId>") scrolls while it
// runs. Stations come and go with tweens: the signpost "lubiao_1" (Turn), the mine "Kuangshan_1" (Dig)
// and the old man "Npc_laoren" (Box) wait 4 units to the right of where they stand, roll in over 1.5 s
// and call "Global.GameMgr.OnStartNewGame" when they stand; a leaving one steps aside (z to 1, 0.5 s)
// and drives off (x to -5.5, 1.5 s) while the next arrives. Translate (1) brings the Translate game's
// own box, Museum (5) has no road station. The stage adds the touch input and routes it to the
// Translate and Museum games it creates on its own object, and hands the scripts' calls on to them.
//
// Bad calls (a missing property, an unknown type) are error lines; a scene missing a named object is
// an error line at start and the stage leaves out what it could not find.
#pragma once

#include <string>

#include "ecs/entity_component.h"
#include "ecs/variable.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace Scripts {

class GameInterface;
class GameMuseum;
class GameTranslate;

class GameMgr : public GlobalComponent {
    ENGINE_COMPONENT("Scripts.GameMgr")

public:
    GameMgr() { SetCallbacks(0); }

    // ---- what the scripts call ---------------------------------------------------------------------
    void initTranslateModule(const std::string& cfgData);
    void RestartTranslateModule();
    void SetCurGameNull() { mCurGame = nullptr; }
    void ResumeGame();
    void StartMuseum(const std::string& relicInfo);
    void ExitMuseum();
    void OnMoveMuseumRoom(int32_t toward);
    void OnAddVisitors(const std::string& visitorCfg, int32_t duringTime);
    void OnRecycleAllReward();
    int32_t GetCurRoomIndex() const;
    // Shows the background "BG_<MuseumId>" and hides the one shown before.
    void ChangeBg();
    void ChangeRoleAni(const std::string& name);
    // The station of lastType leaves, the one of type comes.
    void NextGamePrepare(int32_t lastType, int32_t type);
    // Every station off the road at once (or the Translate box, for lastType 1).
    void DisappearSymbols(int32_t lastType);
    // Brings the station of `type` (1: the Translate box; 2, 3, 4: the road stations).
    void JoinSymbol(int32_t type);
    void initPaperModule(const std::string& cfgData, const std::string& relicCfg) {}
    void OnTouchStart(engine::Vector3 pos);
    void OnTouchMove(engine::Vector3 pos);
    void OnTouchEnd(engine::Vector3 pos);

    // ---- fields ------------------------------------------------------------------------------------
    bool isTouch = false;
    GameMain::ECS::VariablePtr museumId;
    // Read and written by the scripts only.
    bool IsSurprizeBtnVisible = false;
    bool OpenPocket = true;
    int32_t RealLevel = 0;
    float MaxTime = 3;
    engine::Vector3 RotSpeed{0, 0, 5};

    engine::Ref<GameTranslate> mGameTranslate;
    engine::Ref<GameMuseum> mMuseum;
    engine::Ref<engine::Animator> mRoleAni;
    engine::Ref<engine::Animator> mBgAni;
    // The game open on the road (set by initTranslateModule); a component implementing GameInterface.
    engine::Ref<engine::Component> mCurGame;
    engine::Ref<engine::Transform> mTurnTrans, mDigTrans, mSecretBoxTrans;
    engine::Vector3 centerTurnVec3, centerDigVec3, centerSecretBoxVec3;
    engine::Vector3 disappearTurnVec3, disappearDigVec3, disappearSecretBoxVec3;

    void Awake() override;
    void Start() override;

private:
    // The station of a road type, its resting and its waiting place; null for 1, 5 and others.
    engine::Transform* StationOf(int32_t type, engine::Vector3* centre = nullptr,
                                 engine::Vector3* away = nullptr) const;
    GameInterface* CurrentGame() const;
};

}  // namespace Scripts
