// GamePaper: "Scripts.GamePaper", the folding puzzle (EM_GAME_TYPE Box). The stage does not make it:
// the scripts add it to the stage's object and feed it taps (src/games/README.md says how).
//
// The sheet "Origami_1" (in "NodePaper") is made of faces that fold 180° about their hinge nodes and of
// corners that ride along with the faces they belong to. A tap casts a ray from the camera in
// "Camera_ZZ"; the face hit (or the face a corner passes the tap to) turns at 150° per second until it
// lies on the other side, each fold a further 0.01 up. Folded in the winning order, the box in
// "Baoxiang_1" opens and its clip event ("Event_OnBoxAniOpen") reports "Global.GameMgr.onPaperGameSucc";
// all faces folded in a wrong order unfold again one by one from the top. NextGamePrepare sends the
// sheet away and rolls the box in ("Global.GameMgr.OnStartNewGame" when it stands).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "games/context_events.h"
#include "games/overworld_types.h"

namespace engine {
class Animator;
class Camera;
class Transform;
}  // namespace engine

namespace Scripts {

// One face or corner of the sheet.
class PlaneData {
public:
    int32_t type = 0;  // 1 a face that folds, 2 a corner
    int32_t index = 0;
    bool isTurn = false;
    engine::Vector3 originPos, originEuler;
    engine::Vector3 turnPos, turnEuler;
    engine::Vector3 originDir;               // hinge -> mesh centre, unfolded
    engine::Vector3 originRotateDir;         // fold axis: originDir × up
    engine::Vector3 originReverseRotateDir;  // unfold axis: originDir × down
    engine::Ref<engine::Transform> hostTF;
    engine::Ref<engine::Transform> dotTf;
    nlohmann::ordered_json config;
    int32_t mainAttachIndex = 0, subAttachIndex = 0;
    int32_t turnCount = 0;

    std::string Name() const;
};

class GamePaper : public engine::Component, public GameInterface {
    ENGINE_COMPONENT("Scripts.GamePaper")

public:
    GamePaper() { SetCallbacks(engine::kCallUpdate); }

    // Lays out a sheet; false (with the error line) when a configuration is refused, and the sheet is
    // left as it was.
    bool StartGame(const std::string& cfgData, const std::string& relicData);
    void OnTouchStart(engine::Vector3 pos);
    void OnTouchMove(engine::Vector3 pos) {}
    void OnTouchEnd(engine::Vector3 pos) {}
    void ReStartGame() {}
    void Clear() {}
    void OnRoleAniOpenbox() {}
    void NextGamePrepare();
    bool CheckResult() const;
    int32_t GetGameType() const override { return mType; }
    void SetGameActive(bool active) override { mIsGameActive = active; }

    // The piece with that number (faces first), or with that configured name; null when none.
    PlaneData* FindByIndex(int32_t index);
    PlaneData* FindByName(const std::string& name);
    // Selects a piece as a tap would: a face turns, a corner passes on to one of its faces.
    void touchLogic(PlaneData* piece);

    int32_t mType = static_cast<int32_t>(EM_GAME_TYPE::Box);
    std::vector<std::shared_ptr<PlaneData>> planeDatas;
    std::vector<std::shared_ptr<PlaneData>> cornerDatas;
    std::vector<std::string> resultArr;
    std::vector<int32_t> sortStack;  // folded faces, the last folded at the back
    PlaneData* curPlaneData = nullptr;
    bool isRotation = false;
    int32_t autoSelectIndex = 0;
    float upStep = 0;
    bool isCanTouch = true;
    bool mIsGameActive = false;
    engine::Ref<engine::Transform> mHost, mNodeParent;
    engine::Ref<engine::Animator> mBoxAni, mRoleAni, mBgAni;
    engine::Vector3 centerVec3, disappearVec3;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Where a piece lay in the sheet before a sheet was set up on it, to lay it out so again.
    struct Layout {
        engine::Ref<engine::Transform> node;
        engine::Ref<engine::Transform> parent;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
    };

    engine::Vector3 MeshCentre(const PlaneData& face) const;
    void FoldDone(PlaneData& face);
    void UnfoldDone(PlaneData& face);
    void LayOutAgain();
    engine::Camera* TapCamera() const;

    bool ready_ = false;
    bool boxOpening_ = false;  // this game opened its box and waits for the box's clip event
    engine::Ref<engine::Transform> zzCamera_;
    std::vector<Layout> layouts_;
    games::ContextHandler onRoleAniOpenbox_, onBoxAniOpen_;
};

}  // namespace Scripts
