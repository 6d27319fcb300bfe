/*
 * Runs the folding puzzle around curPlaneData, the one piece that is turning. StartGame checks the
 * configuration, lays the sheet flat and measures where each face lies before and after its fold.
 * A tap goes through touchLogic, which settles which face turns, and Update turns it frame by
 * frame until FoldDone or UnfoldDone snaps it into place. These two keep sortStack, the order of
 * the folds, which CheckResult compares with the winning order. Touch is off while a face turns,
 * and Start must have found its nodes before a sheet can be laid out.
 */
#include "games/game_paper.h"

#include <algorithm>

#include "ecs/assist/assist.h"
#include "ecs/module_logs.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/mesh.h"
#include "engine/transform.h"
#include "games/config_json.h"
#include "games/paper_config.h"
#include "games/scene_lookup.h"
#include "games/screen_pick.h"
#include "games/stage_services.h"
#include "tween/tween_shortcuts.h"

namespace Scripts {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector3;
using GameMain::ECS::Assist;
using GameMain::ECS::Value;

constexpr float kTurnSpeed = 150.0f;  // degrees per second
constexpr float kLayerStep = 0.01f;   // each fold lies this much above the last

void Play(const Ref<engine::Animator>& animator, const char* state) {
    if (engine::Animator* a = animator.get()) a->Play(state);
}

void SetSpeed(const Ref<engine::Animator>& animator, float speed) {
    if (engine::Animator* a = animator.get()) a->speed = speed;
}

}  // namespace

// A missing name, or one that is not text, gives an empty string instead of a JSON exception.
std::string PlaneData::Name() const {
    auto it = config.find("name");
    return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void GamePaper::Awake() {
    // The callback asks the Ref for the game each time the event comes and does nothing when the
    // game is gone.
    Ref<GamePaper> self(this);
    onRoleAniOpenbox_.Attach("GamePaper", "Event_OnRoleAniOpenbox", [] {});
    onBoxAniOpen_.Attach("GamePaper", "Event_OnBoxAniOpen", [self] {
        GamePaper* paper = self.get();
        // Any box's clip raises the event: only the opening this game asked for is its success.
        if (!paper || !paper->mIsGameActive || !paper->boxOpening_) return;
        // Cleared before the scripts are called, so a further clip event is not reported as a
        // second success.
        paper->boxOpening_ = false;
        games::CallScripts("Global.GameMgr.onPaperGameSucc");
    });
}

void GamePaper::OnDestroy() {
    onRoleAniOpenbox_.Detach();
    onBoxAniOpen_.Detach();
}

void GamePaper::Start() {
    games::SceneLookup scene(gameObject(), "GamePaper");
    mHost = scene.Node("Origami_1");
    mNodeParent = scene.Node("NodePaper");
    mBoxAni = scene.AnimatorIn(scene.Node("Baoxiang_1"), "'Baoxiang_1'");
    mRoleAni = scene.AnimatorIn(scene.Node("Role_1"), "'Role_1'");
    mBgAni = scene.AnimatorIn(scene.Node("BG_1"), "'BG_1'");
    zzCamera_ = scene.Node("Camera_ZZ");
    scene.Expect(!zzCamera_ || zzCamera_->gameObject()->GetComponentInChildren<engine::Camera>(true),
                 "a camera in 'Camera_ZZ'");
    // It is the box's parent that slides in and out. It must not be this component's own
    // transform, or the whole stage object would move with the box.
    Transform* boxParent = mBoxAni ? mBoxAni->transform()->parent() : nullptr;
    scene.Expect(!mBoxAni || (boxParent && boxParent != transform()),
                 "a parent of the box below 'Baoxiang_1'");
    ready_ = scene.Complete();
    // With anything missing, no node is moved or switched on, and StartGame and NextGamePrepare
    // refuse with an error line.
    if (!ready_) return;
    mBgAni->gameObject()->SetActive(true);
    mRoleAni->gameObject()->SetActive(true);
    boxParent->gameObject()->SetActive(true);
    centerVec3 = boxParent->position();
    // The box's place in the scene is its goal; it waits 3 units further along x, so a box placed
    // at x = 1 waits at x = 4.
    disappearVec3 = centerVec3 + Vector3(3, 0, 0);
    boxParent->set_position(disappearVec3);
}

engine::Camera* GamePaper::TapCamera() const {
    return zzCamera_ ? zzCamera_->gameObject()->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

// Folds are measured from the mesh centre because a node's own position may lie on its hinge and
// give no direction. The node's position is only the fallback when there is no mesh.
Vector3 GamePaper::MeshCentre(const PlaneData& face) const {
    Transform* t = face.hostTF.get();
    const auto* mesh = t ? t->gameObject()->GetComponentInChildren<engine::MeshFilter>(true) : nullptr;
    return mesh ? mesh->WorldCentre() : (t ? t->position() : Vector3());
}

void GamePaper::LayOutAgain() {
    for (const Layout& l : layouts_) {
        Transform* node = l.node.get();
        if (!node) continue;
        tween::KillTweensOf(node);
        // The parent comes first, since the local position and rotation that follow are relative
        // to it. A corner may still hang from the face that last carried it.
        node->SetParent(l.parent.get(), false);
        node->set_localPosition(l.localPosition);
        node->set_localRotation(l.localRotation);
    }
    layouts_.clear();
}

bool GamePaper::StartGame(const std::string& cfgData, const std::string& relicData) {
    games::PaperConfig config;
    games::ConfigFault fault;
    auto refuse = [&fault] {
        ScriptLog::Inst().Error(
            "{0}", {Value(games::FaultLine("GamePaper.StartGame", fault, "no sheet is laid out"))});
        return false;
    };
    if (!games::ReadPaperConfig(cfgData, relicData, config, fault)) return refuse();
    if (!ready_) {
        ScriptLog::Inst().Error("GamePaper.StartGame: the Paper game did not start; no sheet is laid out");
        return false;
    }
    Transform* sheet = mHost.get();
    // Checks every piece before anything is changed, so a refusal at the last piece still leaves
    // the sheet on the table as it was. Only faces (type 1) need a hinge and a mesh.
    for (const games::PaperPiece& piece : config.pieces) {
        const std::string at = "cfgData[\"" + std::to_string(piece.index) + "\"]";
        Transform* node = Assist::FindTransform(sheet, piece.name);
        Transform* hinge = piece.type == 1 ? Assist::FindTransform(sheet, piece.rotatePoint) : nullptr;
        if (!node)
            fault = {at + ".name", "'" + piece.name + "' is not below 'Origami_1'"};
        else if (piece.type == 1 && !hinge)
            fault = {at + ".rotatePoint", "'" + piece.rotatePoint + "' is not below 'Origami_1'"};
        else if (piece.type == 1 && hinge->IsChildOf(node))
            fault = {at + ".rotatePoint", "'" + piece.rotatePoint + "' turns with its own face"};
        else if (piece.type == 1 && !node->gameObject()->GetComponentInChildren<engine::MeshFilter>(true))
            fault = {at + ".name", "'" + piece.name + "' has no mesh to fold"};
        if (!fault.key.empty()) return refuse();
    }

    // A sheet folded before is laid out flat again, and where the folds are measured is where it lies.
    LayOutAgain();
    isRotation = false;
    // Points into planeDatas or cornerDatas, so it has to be dropped before those lists are
    // cleared below.
    curPlaneData = nullptr;
    autoSelectIndex = 0;
    upStep = 0;
    boxOpening_ = false;
    tween::KillTweensOf(mNodeParent.get());
    // The positions recorded below are world positions, so the sheet must be back at the origin
    // first. After NextGamePrepare it stands 20 units away along x, and a slide still running
    // would carry it off again.
    mNodeParent->set_position({0, 0, 0});

    resultArr = config.winOrder;
    sheet->gameObject()->SetActive(true);
    planeDatas.clear();
    cornerDatas.clear();
    for (const games::PaperPiece& piece : config.pieces) {
        auto data = std::make_shared<PlaneData>();
        data->type = piece.type;
        data->index = piece.index;
        data->config = piece.config;
        data->hostTF = Assist::FindTransform(sheet, piece.name);
        Transform* node = data->hostTF.get();
        // Taken while the sheet is flat and before any corner is hung on a face; LayOutAgain
        // relies on both.
        layouts_.push_back({node, node->parent(), node->localPosition(), node->localRotation()});
        data->isTurn = false;
        data->originPos = node->position();
        data->originEuler = node->eulerAngles();
        data->mainAttachIndex = piece.mainAttach;
        data->subAttachIndex = piece.subAttach;
        if (piece.type == 2) {
            cornerDatas.push_back(std::move(data));
            continue;
        }
        data->dotTf = Assist::FindTransform(sheet, piece.rotatePoint);
        const Vector3 hinge = data->dotTf->position();
        data->originDir = (MeshCentre(*data) - hinge).normalized();
        // Crossing with up gives a horizontal axis at right angles to the face: for originDir (1,
        // 0, 0) it is (0, 0, 1). Crossing with down gives the opposite axis, which turns the face
        // back the same way.
        data->originRotateDir = Vector3::Cross(data->originDir, Vector3::up());
        data->originReverseRotateDir = Vector3::Cross(data->originDir, Vector3::down());
        // Turns the face over once to read its folded pose, then another 180 degrees about the
        // same axis to bring it back to flat.
        node->RotateAround(hinge, data->originRotateDir, 180);
        data->turnPos = node->position();
        data->turnEuler = node->eulerAngles();
        node->RotateAround(hinge, data->originRotateDir, 180);
        ScriptLog::Inst().Log("attachStr " + piece.attach);
        planeDatas.push_back(std::move(data));
    }
    sortStack.clear();
    mIsGameActive = true;
    isCanTouch = true;
    return true;
}

// The pointer belongs to planeDatas or cornerDatas and is good only until the next StartGame
// rebuilds them. Callers treat index 0 as "no piece attached" and do not look it up.
PlaneData* GamePaper::FindByIndex(int32_t index) {
    for (auto& p : planeDatas)
        if (p->index == index) return p.get();
    for (auto& p : cornerDatas)
        if (p->index == index) return p.get();
    return nullptr;
}

PlaneData* GamePaper::FindByName(const std::string& name) {
    for (auto& p : planeDatas)
        if (p->Name() == name) return p.get();
    for (auto& p : cornerDatas)
        if (p->Name() == name) return p.get();
    return nullptr;
}

// The position passed in is not used; the ray starts from the current pointer position. The object
// hit must bear the configured name of a piece, or the tap is dropped.
void GamePaper::OnTouchStart(Vector3) {
    if (!isCanTouch || !mIsGameActive) return;
    engine::GameObject* hit = games::PickAt(TapCamera(), games::PointerPosition());
    if (!hit) return;
    if (PlaneData* piece = FindByName(hit->name())) touchLogic(piece);
}

// Loops until the tap has arrived at a face, then returns with isRotation set so that Update
// starts turning it. Leaving the loop any other way, also with a null piece, undoes the selection
// and gives touch back.
void GamePaper::touchLogic(PlaneData* piece) {
    while (piece) {
        isCanTouch = false;
        isRotation = true;
        curPlaneData = piece;
        if (piece->type == 1) {
            // Faces unfold in reverse order: a folded face under others waits for those on top.
            if (piece->isTurn && sortStack.size() > 1 && sortStack.back() != piece->index) {
                // Remembers the face that was asked for while the top one unfolds in its place;
                // UnfoldDone comes back to it.
                autoSelectIndex = piece->index;
                piece = FindByIndex(sortStack.back());
                if (!piece) break;
                curPlaneData = piece;
            }
            // The attached corners are hung on the face with their world pose kept, so they turn
            // along with it without a jump.
            for (int32_t attached : {piece->mainAttachIndex, piece->subAttachIndex})
                if (PlaneData* carried = attached ? FindByIndex(attached) : nullptr)
                    if (carried->hostTF && piece->hostTF)
                        carried->hostTF->SetParent(piece->hostTF.get(), true);
            return;
        }
        // A corner that no fold has moved passes the tap to its main face. Once moved, it passes
        // it to the face it is not hanging from: under main it selects sub, under sub it selects
        // main.
        PlaneData* main = piece->mainAttachIndex ? FindByIndex(piece->mainAttachIndex) : nullptr;
        PlaneData* sub = piece->subAttachIndex ? FindByIndex(piece->subAttachIndex) : nullptr;
        if (piece->turnCount == 0) {
            if (!main || main->isTurn) break;
            piece = main;
            continue;
        }
        Transform* parent = piece->hostTF ? piece->hostTF->parent() : nullptr;
        const std::string hanging = parent ? parent->gameObject()->name() : std::string();
        if (main && hanging == main->Name()) {
            piece = sub;
        } else if (sub && hanging == sub->Name()) {
            piece = main;
        } else {
            break;
        }
    }
    isRotation = false;
    curPlaneData = nullptr;
    isCanTouch = true;
}

void GamePaper::Update() {
    if (!isRotation || !curPlaneData) return;
    PlaneData& face = *curPlaneData;
    Transform* node = face.hostTF.get();
    // Without its node or hinge the face cannot finish, so the turn is given up and touch comes
    // back instead of staying off for good.
    if (!node || !face.dotTf) {
        isRotation = false;
        curPlaneData = nullptr;
        isCanTouch = true;
        return;
    }
    const float step = kTurnSpeed * engine::Time::deltaTime();
    const Vector3 hinge = face.dotTf->position();
    node->RotateAround(hinge, face.isTurn ? face.originReverseRotateDir : face.originRotateDir, step);
    // The vector runs from centre to hinge, so the angle is 180 when flat and 0 when folded. At 60
    // frames per second a step is 2.5 degrees: a fold ends at 2.5 or less, an unfold at 177.5 or
    // more. Ending within one step keeps a face from swinging past its goal.
    const float angle = Vector3::Angle((hinge - MeshCentre(face)).normalized(), face.originDir);
    if (!face.isTurn && angle <= step)
        FoldDone(face);
    else if (face.isTurn && angle >= 180.0f - step)
        UnfoldDone(face);
}

void GamePaper::FoldDone(PlaneData& face) {
    Transform* node = face.hostTF.get();
    // Snaps to the measured pose, which removes the last partial step. The first fold lies 0.01 up
    // and the second 0.02, so stacked faces do not share a plane.
    node->set_eulerAngles(face.turnEuler);
    upStep += kLayerStep;
    node->set_position(face.turnPos + Vector3(0, upStep, 0));
    face.isTurn = true;
    // turnCount is the number of folded faces a corner belongs to; UnfoldDone counts it down
    // again.
    for (int32_t attached : {face.mainAttachIndex, face.subAttachIndex})
        if (PlaneData* carried = attached ? FindByIndex(attached) : nullptr) ++carried->turnCount;
    isRotation = false;
    sortStack.push_back(face.index);
    curPlaneData = nullptr;
    // After a win touch stays off, and only the next StartGame turns it on.
    if (CheckResult()) {
        boxOpening_ = true;
        Play(mBoxAni, "Open");
    } else if (sortStack.size() == resultArr.size()) {
        // Every fold the level asks for, in a wrong order: the stack unfolds from the top.
        touchLogic(FindByIndex(sortStack.front()));
    } else {
        isCanTouch = true;
    }
}

void GamePaper::UnfoldDone(PlaneData& face) {
    Transform* node = face.hostTF.get();
    node->set_eulerAngles(face.originEuler);
    node->set_position(face.originPos);
    face.isTurn = false;
    upStep -= kLayerStep;
    for (int32_t attached : {face.mainAttachIndex, face.subAttachIndex}) {
        PlaneData* carried = attached ? FindByIndex(attached) : nullptr;
        // A corner held by two folded faces has count 2; the first unfold leaves 1 and it stays
        // where it hangs. Only at 0 does it leave the face and return to its flat pose.
        if (!carried || --carried->turnCount > 0) continue;
        carried->turnCount = 0;
        if (Transform* t = carried->hostTF.get()) {
            t->SetParent(node->parent(), true);
            t->set_position(carried->originPos);
            t->set_eulerAngles(carried->originEuler);
        }
    }
    isRotation = false;
    if (!sortStack.empty()) sortStack.pop_back();
    curPlaneData = nullptr;
    // Carries on towards the remembered face. With the stack at 1, 2, 3 and face 1 wanted, 3 and 2
    // unfold first; once 1 is on top the memory is cleared and 1 itself unfolds, after which touch
    // returns.
    if (autoSelectIndex > 0) {
        PlaneData* target = FindByIndex(autoSelectIndex);
        if (target && target->isTurn) {
            if (!sortStack.empty() && sortStack.back() == target->index) autoSelectIndex = 0;
            // The unfolding goes on: touch stays off until it ends.
            touchLogic(target);
            return;
        }
        autoSelectIndex = 0;
    }
    isCanTouch = true;
}

// Compares face numbers as decimal text, in fold order: a stack of 2, 1 matches "2", "1" but not
// "1", "2".
bool GamePaper::CheckResult() const {
    if (sortStack.size() != resultArr.size()) return false;
    for (size_t i = 0; i < sortStack.size(); ++i)
        if (std::to_string(sortStack[i]) != resultArr[i]) return false;
    return true;
}

void GamePaper::NextGamePrepare() {
    if (!ready_) {
        ScriptLog::Inst().Error("GamePaper.NextGamePrepare: the Paper game did not start; no box comes");
        return;
    }
    Ref<GamePaper> self(this);
    // The box sets off only when the sheet has finished its slide of 20 units. Each callback looks
    // the game up again, as it may be gone by then.
    tween::MoveX(mNodeParent.get(), -20.0f, 1.5f)->SetRelative().OnComplete([self] {
        GamePaper* paper = self.get();
        Transform* boxParent = paper && paper->mBoxAni ? paper->mBoxAni->transform()->parent() : nullptr;
        if (!boxParent) return;
        boxParent->set_position(paper->disappearVec3);
        Play(paper->mRoleAni, "Run");
        Play(paper->mBoxAni, "Idle");
        SetSpeed(paper->mBgAni, 1.0f);
        tween::Move(boxParent, paper->centerVec3, 1.0f)->SetEase(tween::Ease::Linear).OnComplete([self] {
            GamePaper* p = self.get();
            if (!p) return;
            SetSpeed(p->mBgAni, 0.0f);
            Play(p->mRoleAni, "Idle");
            // Switched off before the scripts are called, so a game they start inside that call is
            // not switched off again.
            p->mIsGameActive = false;
            games::CallScripts("Global.GameMgr.OnStartNewGame");
        });
    });
}

}  // namespace Scripts
