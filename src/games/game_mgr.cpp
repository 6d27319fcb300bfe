/*
 * Passes script calls and touches on to the translate game and the museum, and moves stations,
 * role and background between games. Start collects the scene nodes and components the other
 * methods rely on; a node it cannot find stays null and its steps are skipped. A game change runs
 * through NextGamePrepare, which sends the last game away and has JoinSymbol bring in the next.
 * The background animator set by ChangeBg is the one JoinSymbol starts and stops.
 */
#include "games/game_mgr.h"

#include "ecs/assist/assist.h"
#include "ecs/context.h"
#include "ecs/module_logs.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "games/animator_component.h"
#include "games/game_museum.h"
#include "games/game_translate.h"
#include "games/scene_lookup.h"
#include "games/stage_services.h"
#include "services/game_obj_pool.h"
#include "services/sound_mgr.h"
#include "services/touch_screen.h"
#include "tween/tween_shortcuts.h"

namespace Scripts {
namespace {

using GameMain::ECS::Value;

constexpr float kArrival = 1.5f;    // a station rolls in
constexpr float kStepAside = 0.5f;  // a leaving station steps off the road ...
constexpr float kDriveOff = 1.5f;   // ... and drives away
// Added to a station's scene position to get its waiting place: one centred at x 1 waits at x 5
// and rolls back to 1.
const engine::Vector3 kWaitingOffset{4, 0, 0};

// An empty Ref is skipped, so a station can roll in before ChangeBg has chosen a background.
void SetSpeed(const engine::Ref<engine::Animator>& animator, float speed) {
    if (engine::Animator* a = animator.get()) a->speed = speed;
}

}  // namespace

void GameMgr::Awake() {
    engine::Log::Info("==================== GameMgr Awake ====================");
    GlobalComponent::Awake();
}

void GameMgr::Start() {
    engine::Log::Info("==================== GameMgr Start ====================");
    engine::Log::Info(std::string("OpenPocket:") + (OpenPocket ? "True" : "False"));

    auto* touch = gameObject()->AddComponent<TouchScreen>();
    // The touch callbacks capture a Ref instead of this, so a touch arriving after the manager is
    // destroyed is ignored.
    engine::Ref<GameMgr> self(this);
    touch->OnTouchStart = [self](engine::Vector3 pos) {
        if (self) self->OnTouchStart(pos);
    };
    touch->OnTouchMove = [self](engine::Vector3 pos) {
        if (self) self->OnTouchMove(pos);
    };
    touch->OnTouchEnd = [self](engine::Vector3 pos) {
        if (self) self->OnTouchEnd(pos);
    };

    // A component already on the object is reused, which keeps its state and avoids a second copy;
    // only a missing one is added.
    mGameTranslate = gameObject()->GetComponent<GameTranslate>();
    if (!mGameTranslate) mGameTranslate = gameObject()->AddComponent<GameTranslate>();
    mMuseum = gameObject()->GetComponent<GameMuseum>();
    if (!mMuseum) mMuseum = gameObject()->AddComponent<GameMuseum>();
    gameObject()->AddComponent<AnimatorComponent>()->init();

    games::SceneLookup scene(gameObject(), "GameMgr");
    if (engine::Animator* role = scene.AnimatorIn(scene.Node("Role_1"), "'Role_1'")) {
        mRoleAni = role;
        role->gameObject()->SetActive(true);
    }
    struct Station {
        const char* name;
        engine::Ref<engine::Transform>* node;
        engine::Vector3* centre;
        engine::Vector3* away;
    };
    for (const Station& s :
         {Station{"lubiao_1", &mTurnTrans, &centerTurnVec3, &disappearTurnVec3},
          Station{"Kuangshan_1", &mDigTrans, &centerDigVec3, &disappearDigVec3},
          Station{"Npc_laoren", &mSecretBoxTrans, &centerSecretBoxVec3, &disappearSecretBoxVec3}}) {
        // A missing node is stored as null, and StationOf then returns null for that game. For a
        // found one the centre must be read before the node is moved, or the waiting place would
        // become the centre.
        engine::Transform* node = scene.Node(s.name);
        *s.node = node;
        if (!node) continue;
        node->gameObject()->SetActive(true);
        *s.centre = node->position();
        *s.away = *s.centre + kWaitingOffset;
        node->set_position(*s.away);
    }
    engine::Transform* stone = scene.Node("Shitou_Sui_ef");
    if (stone)
        if (GameObjPool* pool = games::PoolOf("GameMgr"); pool && !pool->HasTemplate("Shitou_Sui_ef"))
            pool->CacheTemplate("Shitou_Sui_ef", stone->gameObject());
    scene.Complete();
}

GameInterface* GameMgr::CurrentGame() const {
    // Null until initTranslateModule has succeeded once, so the callers that pause or resume the
    // game check it first.
    return dynamic_cast<GameInterface*>(mCurGame.get());
}

void GameMgr::initTranslateModule(const std::string& cfgData) {
    if (!mGameTranslate) return;
    // A configuration that StartGame refuses leaves the current game as it was.
    if (mGameTranslate->StartGame(cfgData)) mCurGame = mGameTranslate.get();
}

void GameMgr::RestartTranslateModule() {
    if (mGameTranslate) mGameTranslate->ReStartGame();
}

void GameMgr::ResumeGame() {
    if (GameInterface* game = CurrentGame()) game->SetGameActive(true);
}

void GameMgr::StartMuseum(const std::string& relicInfo) {
    // The museum has to start before the current game is paused; if it refuses relicInfo, the game
    // stays active and the music does not change.
    if (!mMuseum || !mMuseum->StartGame(relicInfo)) return;
    if (GameInterface* game = CurrentGame()) game->SetGameActive(false);
    if (SoundMgr* sound = SoundMgr::Main()) sound->PlayBgMusic("museum");
}

void GameMgr::ExitMuseum() {
    if (!mMuseum) return;
    mMuseum->OnBackUI();
    if (GameInterface* game = CurrentGame()) game->SetGameActive(true);
}

void GameMgr::OnMoveMuseumRoom(int32_t toward) {
    if (mMuseum) mMuseum->MoveRoom(toward);
}

void GameMgr::OnAddVisitors(const std::string& visitorCfg, int32_t duringTime) {
    if (mMuseum) mMuseum->OnAddVisitors(visitorCfg, duringTime);
}

void GameMgr::OnRecycleAllReward() {
    if (mMuseum) mMuseum->OnRecycleAllReward();
}

int32_t GameMgr::GetCurRoomIndex() const {
    return mMuseum ? mMuseum->GetCurRoomIndex() : 1;
}

// Shows the background named by the context's MuseumId, so 3 selects the node "BG_3". Every lookup
// is done before any member or object changes, which is why the early returns can leave the old
// background showing.
void GameMgr::ChangeBg() {
    GameMain::ECS::Context* context = games::GameContextOf("GameMgr.ChangeBg");
    if (!context) return;
    const GameMain::ECS::VariablePtr& id = context->GP("MuseumId");
    if (!id) {
        ScriptLog::Inst().Error(
            "GameMgr.ChangeBg: the game context has no property MuseumId; the background stays");
        return;
    }
    const std::string name = "BG_" + std::to_string(GameMain::ECS::Assist::ToLong(id->GetValue()));
    engine::Transform* node = GameMain::ECS::Assist::FindTransform(gameObject(), name);
    engine::Animator* animator =
        node ? node->gameObject()->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (!animator) {
        ScriptLog::Inst().Error(
            "GameMgr.ChangeBg: MuseumId names '{0}', which the scene does not hold with an "
            "animator; the background stays",
            {Value(name)});
        return;
    }
    museumId = id;
    // When the same background is chosen again it is not switched off and on.
    if (engine::Animator* shown = mBgAni.get(); shown && shown != animator)
        shown->gameObject()->SetActive(false);
    mBgAni = animator;
    node->gameObject()->SetActive(true);
    // The animator may sit on a child of the node, and a switch hides the animator's own object,
    // so activating the node alone would not bring back a background hidden earlier.
    animator->gameObject()->SetActive(true);
    // The translate game keeps its own reference, which would otherwise still point at the hidden
    // background.
    if (mGameTranslate) mGameTranslate->mBgAni = animator;
}

void GameMgr::ChangeRoleAni(const std::string& name) {
    if (engine::Animator* role = mRoleAni.get()) role->Play(name);
}

// Maps a game type to its station. centre and away may be null when the caller does not need them;
// for a type without a station they are left untouched and the result is null.
engine::Transform* GameMgr::StationOf(int32_t type, engine::Vector3* centre, engine::Vector3* away) const {
    const engine::Ref<engine::Transform>* node = nullptr;
    const engine::Vector3 *c = nullptr, *a = nullptr;
    switch (static_cast<EM_GAME_TYPE>(type)) {
        case EM_GAME_TYPE::Turn:
            node = &mTurnTrans, c = &centerTurnVec3, a = &disappearTurnVec3;
            break;
        case EM_GAME_TYPE::Dig:
            node = &mDigTrans, c = &centerDigVec3, a = &disappearDigVec3;
            break;
        case EM_GAME_TYPE::Box:
            node = &mSecretBoxTrans, c = &centerSecretBoxVec3, a = &disappearSecretBoxVec3;
            break;
        default:
            return nullptr;
    }
    if (centre) *centre = *c;
    if (away) *away = *a;
    return node->get();
}

// Brings in the next game. Translate prepares itself; for the others the station rolls from its
// waiting place to its centre in 1.5 s while the role runs and the background plays. A type
// without a station returns before anything changes, and the scripts are not called.
void GameMgr::JoinSymbol(int32_t type) {
    if (type == static_cast<int32_t>(EM_GAME_TYPE::Translate)) {
        if (mGameTranslate) mGameTranslate->NextGamePrepare();
        return;
    }
    engine::Vector3 centre, away;
    engine::Transform* station = StationOf(type, &centre, &away);
    if (!station) return;
    // A station still driving off from its last visit starts over from its waiting place.
    tween::KillTweensOf(station);
    station->set_position(away);
    ChangeRoleAni("Run");
    SetSpeed(mBgAni, 1.0f);
    engine::Ref<GameMgr> self(this);
    tween::Move(station, centre, kArrival)->SetEase(tween::Ease::Linear).OnComplete([self] {
        if (!self) return;
        // mBgAni is read on arrival, not captured at the start, so a background changed during the
        // roll-in is the one that stops. Background and role come to rest before the scripts hear
        // that the game may start.
        SetSpeed(self->mBgAni, 0.0f);
        self->ChangeRoleAni("Idle");
        games::CallScripts("Global.GameMgr.OnStartNewGame");
    });
}

// Sends the last game away, then joins the next; a lastType of 0 or less means there is nothing to
// send away. Between two stations the next one starts after the 0.5 s sidestep, while the old one
// is still driving off, and arrives 2.0 s after the call.
void GameMgr::NextGamePrepare(int32_t lastType, int32_t type) {
    engine::Ref<GameMgr> self(this);
    if (lastType <= 0) {
        JoinSymbol(type);
    } else if (lastType == static_cast<int32_t>(EM_GAME_TYPE::Translate)) {
        if (mGameTranslate)
            mGameTranslate->OnTorwardRight([self, type] {
                if (self) self->JoinSymbol(type);
            });
    } else if (engine::Transform* leaving = StationOf(lastType)) {
        engine::Ref<engine::Transform> station(leaving);
        tween::MoveZ(leaving, 1.0f, kStepAside)
            ->SetEase(tween::Ease::Linear)
            .OnComplete([self, station, type] {
                if (!self || !station) return;
                // The drive-off must start before JoinSymbol. When lastType and type are the same
                // station, JoinSymbol kills this tween and rolls the station in afresh; in the
                // other order both tweens would move it at once.
                tween::MoveX(station.get(), -5.5f, kDriveOff)->SetEase(tween::Ease::Linear);
                self->JoinSymbol(type);
            });
    }
}

// Clears the stage without the drive-off. lastType only separates Translate from the rest: any
// other value, 0 included, puts back every station found, not just the last one used.
void GameMgr::DisappearSymbols(int32_t lastType) {
    if (lastType == static_cast<int32_t>(EM_GAME_TYPE::Translate)) {
        if (mGameTranslate) mGameTranslate->OnTorwardRightSoon();
        return;
    }
    for (int32_t type : {2, 3, 4}) {
        engine::Vector3 away;
        if (engine::Transform* station = StationOf(type, nullptr, &away)) {
            // A tween still running would move the station away from its waiting place again on
            // later frames.
            tween::KillTweensOf(station);
            station->set_position(away);
        }
    }
}

void GameMgr::OnTouchStart(engine::Vector3 pos) {
    isTouch = true;
    if (mGameTranslate) mGameTranslate->OnTouchStart(pos);
    if (mMuseum) mMuseum->OnTouchStart(pos);
}

void GameMgr::OnTouchMove(engine::Vector3 pos) {
    // Only the museum follows drags, and only between a touch's start and its end.
    if (isTouch && mMuseum) mMuseum->OnTouchMove(pos);
}

void GameMgr::OnTouchEnd(engine::Vector3) {
    isTouch = false;
}

}  // namespace Scripts
