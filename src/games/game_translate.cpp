/*
 * Runs the card game, in which the player taps one of the dealt cards and a box opens to show what
 * it holds. NextGamePrepare rolls a box in, and StartGame deals the cards. A tap starts the role's
 * clip, whose event puts the reward model into the box and opens it; the box's own clip event then
 * reports success or failure after a short wait. mSelectObj, mCurBoxAni and boxOpening_ carry the
 * pick through these steps. Two boxes take turns, so one can leave while the other arrives, and a
 * mark on each tells whether it is in use.
 */
#include "games/game_translate.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "ecs/assist/assist.h"
#include "ecs/module_logs.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/text_mesh.h"
#include "engine/transform.h"
#include "games/config_json.h"
#include "games/scene_lookup.h"
#include "games/screen_pick.h"
#include "games/stage_services.h"
#include "lua/lua_components.h"
#include "services/game_obj_pool.h"
#include "services/sound_mgr.h"
#include "settings/app_const.h"
#include "tween/tween_shortcuts.h"

namespace Scripts {
namespace {

using engine::Ref;
using GameMain::ECS::Value;

constexpr float kReportDelay = 1.3f;
// The reward models and the explosion, registered with the pool under their own names.
const char* const kPooledModels[] = {"Cards_Boom", "Cards_xiubushi", "Cards_VIP", "Cards_Hongbao",
                                     "ZhaDan_bao_ef"};

void Play(const Ref<engine::Animator>& animator, const char* state) {
    if (engine::Animator* a = animator.get()) a->Play(state);
}

void SetBgSpeed(const Ref<engine::Animator>& bg, float speed) {
    if (engine::Animator* a = bg.get()) a->speed = speed;
}

// C#'s float text: the general format with up to 7 significant digits.
std::string FloatText(float v) {
    char buffer[32];
    // Seven digits hide the rounding of a float: 0.1f prints as 0.1 and not as 0.1000000015.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

}  // namespace

void GameTranslate::Awake() {
    Ref<GameTranslate> self(this);
    // Both events are ignored while the game is not active, and the Ref covers the case that the
    // component is gone.
    onRoleAniOpenbox_.Attach("GameTranslate", "Event_OnRoleAniOpenbox", [self] {
        if (GameTranslate* t = self.get(); t && t->mIsGameActive) t->OnRoleAniOpenbox();
    });
    onBoxAniOpen_.Attach("GameTranslate", "Event_OnBoxAniOpen", [self] {
        if (GameTranslate* t = self.get(); t && t->mIsGameActive) t->OnBoxAniOpen();
    });
}

void GameTranslate::OnDestroy() {
    onRoleAniOpenbox_.Detach();
    onBoxAniOpen_.Detach();
}

void GameTranslate::Start() {
    games::SceneLookup scene(gameObject(), "GameTranslate");
    engine::Transform* guide = scene.Node("NodeGuide");
    if (guide) {
        mBoxAni = scene.AnimatorIn(guide->GetChild(0), "the first child of 'NodeGuide'");
        mBoxAni2 = scene.AnimatorIn(guide->GetChild(1), "the second child of 'NodeGuide'");
        scene.Expect(guide->childCount() >= 2, "two boxes under 'NodeGuide'");
    }
    mRoleAni = scene.AnimatorIn(scene.Node("Role_1"), "'Role_1'");
    engine::Transform* host = scene.Node("NodeGame");
    mHost = host ? host->gameObject() : nullptr;
    mCardTemps.clear();
    mTransModulePoss.clear();
    for (int n = 1; n <= 4; ++n) {
        engine::Transform* card = scene.Node("Cards_" + std::to_string(n));
        // An entry is added even when the node is missing, so that index n - 1 always belongs to
        // card type n and slot n.
        mCardTemps.push_back(card ? card->gameObject() : nullptr);
        engine::Transform* slot = scene.Path("CardsPos/CardsPos_" + std::to_string(n));
        mTransModulePoss.push_back(slot ? slot->position() : engine::Vector3());
    }
    std::vector<engine::GameObject*> models;
    for (const char* name : kPooledModels) {
        engine::Transform* model = scene.Node(name);
        models.push_back(model ? model->gameObject() : nullptr);
    }
    for (engine::Animator* box : {mBoxAni.get(), mBoxAni2.get()})
        if (box) scene.Expect(box->transform()->parent() != nullptr, "a parent above each box");
    ready_ = scene.Complete();
    // Past this point all nodes are known to exist. If not, nothing is moved or registered, and
    // StartGame and NextGamePrepare refuse.
    if (!ready_) return;

    for (engine::Animator* box : {mBoxAni.get(), mBoxAni2.get()}) {
        box->transform()->parent()->gameObject()->SetActive(false);
        // Both boxes start hidden and free, so the first NextGamePrepare can take the first one.
        MarkInUse(box, false);
    }
    engine::Transform* boxParent = mBoxAni->transform()->parent();
    // Measured on the first box only: both boxes stop at this spot and start 3 units further along
    // x.
    centerVec3 = boxParent->position();
    disappearVec3 = centerVec3 + engine::Vector3(3, 0, 0);
    boxParent->set_position(disappearVec3);
    if (GameObjPool* pool = games::PoolOf("GameTranslate")) {
        // models was filled in the order of kPooledModels, so the same index fits both. A name the
        // pool already has keeps its template.
        for (size_t i = 0; i < models.size(); ++i)
            if (!pool->HasTemplate(kPooledModels[i])) pool->CacheTemplate(kPooledModels[i], models[i]);
    }
}

// Reads the card back from the data DealCard hung on the object, so the result follows the object
// tapped and not its place in mDatas. On false, out is left untouched; a missing type or value
// reads as 0.
bool GameTranslate::CardOf(const engine::GameObject* card, games::TranslateCard& out) {
    const auto* data = card ? card->GetComponent<lua::UserdataComponent>() : nullptr;
    auto json = data ? data->UserData().AsObjectOf<games::JsonData>() : nullptr;
    if (!json || !json->value().is_object()) return false;
    const nlohmann::json& o = json->value();
    out.object = o;
    out.type = o.value("type", 0);
    out.value = o.value("value", 0.0);
    return true;
}

engine::GameObject* GameTranslate::TemplateFor(int32_t type) const {
    // While the white-list setting is on, a red packet wears the VIP card.
    if (type == static_cast<int32_t>(EM_TRANSLATE_REWARD::RewardRedpacket) && settings::AppConst::isWhite)
        type = static_cast<int32_t>(EM_TRANSLATE_REWARD::RewardVip);
    // Type 1 uses the first template and type 4 the last; any other number gives null.
    if (type < 1 || type > static_cast<int32_t>(mCardTemps.size())) return nullptr;
    return mCardTemps[type - 1].get();
}

// Slot is an index into the positions stored by Start and must stay within them. Returns null when
// no copy could be made.
engine::GameObject* GameTranslate::DealCard(size_t slot, engine::GameObject* cardTemplate,
                                            const games::TranslateCard& card) {
    engine::GameObject* c = engine::Instantiate(cardTemplate, mHost->transform());
    if (!c) return nullptr;
    auto* data = c->GetComponent<lua::UserdataComponent>();
    if (!data) data = c->AddComponent<lua::UserdataComponent>();
    // Each copy gets its own data object, replacing whatever the template carried; the later steps
    // learn the type and value of the tapped card from it.
    data->SetUserData(Value(std::make_shared<games::JsonData>(card.object)));
    c->SetActive(true);
    c->transform()->set_position(mTransModulePoss[slot]);
    SetCardData(c->transform(), static_cast<float>(card.value));
    if (auto* animator = c->GetComponentInChildren<engine::Animator>(true)) animator->Play("Idle");
    return c;
}

// Writes the value as the card's label: 5 becomes "X5" and 2.5 becomes "X2.5". A card without a
// "Text" node or a text mesh is left as it is.
void GameTranslate::SetCardData(engine::Transform* transform, float val) {
    engine::Transform* text = transform ? GameMain::ECS::Assist::FindTransform(transform, "Text") : nullptr;
    if (auto* mesh = text ? text->gameObject()->GetComponent<engine::TextMesh>() : nullptr)
        mesh->text = "X" + FloatText(val);
}

void GameTranslate::SetBg(engine::Animator* ani) {
    mBgAni = ani;
}

bool GameTranslate::StartGame(const std::string& cfgData) {
    std::vector<games::TranslateCard> cards;
    games::ConfigFault fault;
    // The configuration is read into a local list, so a refused deal leaves the cards on the table
    // and their data alone.
    if (!games::ReadTranslateCards(cfgData, cards, fault)) {
        ScriptLog::Inst().Error(
            "{0}", {Value(games::FaultLine("GameTranslate.StartGame", fault, "no cards are dealt"))});
        return false;
    }
    if (!ready_) {
        ScriptLog::Inst().Error(
            "GameTranslate.StartGame: the Translate game did not start; no cards are dealt");
        return false;
    }
    mIsGameActive = true;
    mDatas = std::move(cards);
    // A second deal on a full table replaces it rather than piling cards on the slots.
    DestroyCards();
    // When the first card is a bomb, every slot gets that bomb, so the first pick hits it wherever
    // the player taps. The other entries stay in mDatas, and ReStartGame deals them afterwards.
    const bool bombDeal = mDatas[0].type == static_cast<int32_t>(EM_TRANSLATE_REWARD::Bobm);
    for (size_t i = 0; i < mDatas.size(); ++i) {
        const games::TranslateCard& card = bombDeal ? mDatas[0] : mDatas[i];
        engine::GameObject* dealt = DealCard(i, TemplateFor(bombDeal ? 1 : card.type), card);
        // A copy that failed is left out, which makes the list shorter; ReStartGame then refuses
        // to work on it.
        if (dealt) mCards.push_back(dealt);
    }
    isCanTouch = true;
    return true;
}

void GameTranslate::OnTouchStart(engine::Vector3) {
    if (!isCanTouch || !mIsGameActive) return;
    engine::GameObject* hit = games::PickAt(engine::Camera::main(), games::PointerPosition());
    if (!hit) return;
    ScriptLog::Inst().Log("click object = " + hit->name());
    for (const Ref<engine::GameObject>& card : mCards) {
        // The ray must hit the card object itself; a hit on anything else leaves the game waiting
        // for a tap.
        if (card.get() != hit) continue;
        if (auto* animator = hit->GetComponentInChildren<engine::Animator>(true)) animator->Play("Open");
        PlayRole("Openbox");
        mSelectObj = hit;
        // One pick for each deal: touch comes back with the next StartGame or ReStartGame.
        isCanTouch = false;
        return;
    }
}

// Second step of a pick, raised by the role's clip. It needs a box that NextGamePrepare has
// brought in; without one the role and the sound still play, but no box opens and nothing is
// reported.
void GameTranslate::OnRoleAniOpenbox() {
    games::TranslateCard card;
    if (!CardOf(mSelectObj.get(), card)) return;
    PlayRole("Getidle");
    const char* model = nullptr;
    switch (card.type) {
        case 1:
            model = "Cards_Boom";
            if (SoundMgr* sound = SoundMgr::Main()) sound->PlaySound("boom");
            break;
        case 2:
            model = "Cards_VIP";
            break;
        case 3:
            model = settings::AppConst::isWhite ? "Cards_VIP" : "Cards_Hongbao";
            break;
        case 4:
            model = "Cards_xiubushi";
            break;
        default:
            return;
    }
    engine::Transform* up = UpOf(mCurBoxAni.get());
    GameObjPool* pool = games::PoolOf("GameTranslate");
    if (!up || !pool) return;
    up->gameObject()->SetActive(true);
    if (engine::GameObject* copy = pool->GetPooledObject(model)) {
        copy->transform()->SetParent(up, false);
        // A pooled model may still have the pose of its last use, so it is set afresh relative to
        // "Up".
        copy->transform()->set_localPosition({0, 0, 0});
        copy->transform()->set_localEulerAngles({0, 0, 0});
        copy->transform()->set_localScale({1, 1, 1});
        copy->SetActive(true);
    }
    // Set before the clip starts, because OnBoxAniOpen ignores any event that comes without it.
    boxOpening_ = true;
    Play(mCurBoxAni, "Open");
}

void GameTranslate::OnBoxAniOpen() {
    // Any box's clip raises the event: only the opening of this game's pick is reported.
    if (!boxOpening_) return;
    games::TranslateCard card;
    engine::GameObject* selected = mSelectObj.get();
    if (!CardOf(selected, card)) return;
    // Cleared at once, so a repeated clip event cannot report the same pick twice.
    boxOpening_ = false;
    Ref<GameTranslate> self(this);
    if (card.type == static_cast<int32_t>(EM_TRANSLATE_REWARD::Bobm)) {
        PlayRole("Jingxia");
        engine::Transform* up = UpOf(mCurBoxAni.get());
        GameObjPool* pool = games::PoolOf("GameTranslate");
        if (up && pool) {
            // The bomb model goes back to the pool and the explosion takes its place under "Up".
            if (engine::Transform* model = up->GetChild(0)) pool->RecyclePooledObject(model->gameObject());
            if (engine::GameObject* effect = pool->GetPooledObject("ZhaDan_bao_ef")) {
                effect->SetActive(true);
                effect->transform()->SetParent(up, false);
                effect->transform()->set_localPosition({0, 0, 0});
                effect->transform()->set_localEulerAngles({0, 0, 0});
                effect->transform()->set_localScale({1, 1, 1});
            }
        }
        tween::DelayedCall(kReportDelay, [] {
            games::CallScripts("Global.GameMgr.onTranslateGameFail");
        })->SetTarget(static_cast<const engine::Object*>(this));
        return;
    }
    PlayRole("Huanhu");
    // Reported from where the card is when the wait is over (where it was, should it be gone by then).
    Ref<engine::GameObject> cardRef(selected);
    engine::Vector3 placed = selected->transform()->position();
    // The card's data is copied into the callback, since the object may be destroyed during the
    // 1.3 seconds. The reported count is a whole number: a value of 2.9 is sent as 2.
    tween::DelayedCall(kReportDelay, [cardRef, placed, card] {
        engine::Vector3 at = cardRef ? cardRef->transform()->position() : placed;
        nlohmann::ordered_json count = static_cast<int64_t>(card.value);
        games::CallScripts("Global.GameMgr.onTranslateGameSucc",
                           {Value(games::RewardReport(card.type, count, at))});
    })->SetTarget(static_cast<const engine::Object*>(this));
}

// Gives a second pick after the first: the tapped card leaves, and the other slots are dealt anew
// from mDatas[1] onwards. It works once for each deal, because it leaves one card fewer than the
// size check asks for.
void GameTranslate::ReStartGame() {
    int tapped = -1;
    for (size_t i = 0; i < mCards.size(); ++i)
        if (mSelectObj && mCards[i].get() == mSelectObj.get()) tapped = static_cast<int>(i);
    if (tapped < 0 || mCards.size() != games::kTranslateCards || mDatas.size() != games::kTranslateCards) {
        ScriptLog::Inst().Error(
            "GameTranslate.ReStartGame: the table holds no tapped card among four; nothing is dealt");
        return;
    }
    mIsGameActive = true;
    ScriptLog::Inst().Log("ReStartGame 11111");
    std::vector<Ref<engine::GameObject>> fresh;
    size_t next = 1;
    for (size_t i = 0; i < mCards.size(); ++i) {
        if (static_cast<int>(i) == tapped) continue;
        // Entry 0 was the first pick. With slot 2 tapped, slots 0, 1 and 3 receive entries 1, 2
        // and 3.
        const games::TranslateCard& card = mDatas[next++];
        engine::GameObject* dealt = DealCard(i, TemplateFor(card.type), card);
        if (engine::GameObject* old = mCards[i].get()) engine::Destroy(old);
        // Added even when null, because the choice of the partner below counts on the positions in
        // this list.
        fresh.push_back(dealt);
    }
    engine::GameObject* tappedCard = mCards[tapped].get();
    mCards = fresh;
    Ref<engine::GameObject> leaving(tappedCard);
    tween::MoveX(tappedCard->transform(), -5.0f, 0.5f)->SetRelative().OnComplete([leaving] {
        if (leaving) engine::Destroy(leaving.get());
    });
    // The slot's partner in its row moves to the middle.
    if (engine::GameObject* partner = mCards[tapped >= 2 ? 2 : 0].get())
        tween::MoveX(partner->transform(), 0.0f, 0.5f);
    if (engine::Transform* up = UpOf(mCurBoxAni.get()))
        if (engine::Transform* model = up->GetChild(0)) engine::Destroy(model->gameObject());
    PlayRole("Idle");
    Play(mCurBoxAni, "Idle");
    isCanTouch = true;
}

// The cards leave mCards at once, while each slide destroys its own card after 1.5 seconds. A deal
// made in the meantime therefore neither finds nor destroys the ones still leaving.
void GameTranslate::SendCardsAway() {
    for (const Ref<engine::GameObject>& card : mCards) {
        if (!card) continue;
        Ref<engine::GameObject> leaving = card;
        tween::MoveX(card->transform(), -5.0f, 1.5f)->SetRelative().OnComplete([leaving] {
            if (leaving) engine::Destroy(leaving.get());
        });
    }
    mCards.clear();
    // The tapped card has left the table with the others.
    mSelectObj = nullptr;
    boxOpening_ = false;
}

// Clears the table at once, without a slide. Dropping the selection also stops a pick halfway,
// since both event handlers need it.
void GameTranslate::DestroyCards() {
    for (const Ref<engine::GameObject>& card : mCards)
        if (card) engine::Destroy(card.get());
    mCards.clear();
    mSelectObj = nullptr;
    boxOpening_ = false;
}

// The mark is kept as user data on the box object; a box without that component counts as free.
bool GameTranslate::InUse(const engine::Animator* box) {
    const auto* data = box ? box->gameObject()->GetComponent<lua::UserdataComponent>() : nullptr;
    return data && data->UserData() == Value(true);
}

void GameTranslate::MarkInUse(engine::Animator* box, bool inUse) {
    if (!box) return;
    auto* data = box->gameObject()->GetComponent<lua::UserdataComponent>();
    if (!data) data = box->gameObject()->AddComponent<lua::UserdataComponent>();
    data->SetUserData(Value(inUse));
}

engine::Transform* GameTranslate::UpOf(const engine::Animator* box) {
    return box ? GameMain::ECS::Assist::FindTransform(box->gameObject(), "Up") : nullptr;
}

// Returns the first child of "Up" to the pool. An empty box, or none, is simply skipped.
void GameTranslate::RecycleModel(const engine::Animator* box) {
    engine::Transform* up = UpOf(box);
    engine::Transform* model = up ? up->GetChild(0) : nullptr;
    if (!model) return;
    if (GameObjPool* pool = games::PoolOf("GameTranslate")) pool->RecyclePooledObject(model->gameObject());
}

void GameTranslate::PlayRole(const char* state) {
    Play(mRoleAni, state);
}

void GameTranslate::NextGamePrepare() {
    if (!ready_) {
        ScriptLog::Inst().Error(
            "GameTranslate.NextGamePrepare: the Translate game did not start; no box comes");
        return;
    }
    // The table is cleared before a box is looked for, so the cards leave even when both boxes are
    // in use.
    SendCardsAway();
    engine::Animator* box =
        !InUse(mBoxAni.get()) ? mBoxAni.get() : (!InUse(mBoxAni2.get()) ? mBoxAni2.get() : nullptr);
    if (!box) {
        ScriptLog::Inst().Error(
            "GameTranslate.NextGamePrepare: both boxes are still on the road; no box comes");
        return;
    }
    engine::Transform* parent = box->transform()->parent();
    // The parent may still be on an earlier journey that changed its z as well as its x, so the
    // tween is stopped and the whole position set again.
    tween::KillTweensOf(parent);
    parent->set_position(disappearVec3);
    parent->gameObject()->SetActive(true);
    box->gameObject()->SetActive(true);
    mCurBoxAni = box;
    box->Play("Idle");
    // From here the other box is the one to be taken, until OnTorwardRight has finished or
    // OnTorwardRightSoon frees this one.
    MarkInUse(box, true);
    PlayRole("Run");
    SetBgSpeed(mBgAni, 1.0f);
    // A reward model left from the box's last round would otherwise roll in with it.
    RecycleModel(box);
    Ref<GameTranslate> self(this);
    tween::Move(parent, centerVec3, 1.5f)->SetEase(tween::Ease::Linear).OnComplete([self] {
        GameTranslate* t = self.get();
        if (!t) return;
        SetBgSpeed(t->mBgAni, 0.0f);
        t->PlayRole("Idle");
        // Done before the scripts are called, so that a game they start inside the call stays
        // active.
        t->mIsGameActive = false;
        games::CallScripts("Global.GameMgr.OnStartNewGame");
    });
}

// Sends the current box off in two legs: 0.5 seconds to z = 1, then 1.5 seconds to x = -4.5. The
// action runs between the two, not at the end, so whatever it starts overlaps with the box driving
// away.
void GameTranslate::OnTorwardRight(std::function<void()> action) {
    engine::Animator* box = mCurBoxAni.get();
    if (!box || !InUse(box)) {
        // Nothing stands on the road, so it is clear already.
        ScriptLog::Inst().Warn("GameTranslate.OnTorwardRight: no Translate box is on the road");
        if (action) action();
        return;
    }
    engine::Transform* parent = box->transform()->parent();
    Ref<GameTranslate> self(this);
    Ref<engine::Animator> leaving(box);
    tween::MoveZ(parent, 1.0f, 0.5f)
        ->SetEase(tween::Ease::Linear)
        .OnComplete([self, leaving, parent = Ref<engine::Transform>(parent), action = std::move(action)] {
            GameTranslate* t = self.get();
            if (!t || !parent) return;
            // The box stays marked for the whole second leg, so a NextGamePrepare called from the
            // action takes the other box.
            tween::MoveX(parent.get(), -4.5f, 1.5f)->SetEase(tween::Ease::Linear).OnComplete([leaving] {
                MarkInUse(leaving.get(), false);
                Play(leaving, "Idle");
                RecycleModel(leaving.get());
            });
            // Before the action, because cards dealt by the action would otherwise be sent away
            // too.
            t->SendCardsAway();
            if (action) action();
        });
}

// The same clearing without any movement: the tween is stopped, the box is put back at its
// starting place and freed, and the cards are destroyed on the spot. No callback is run.
void GameTranslate::OnTorwardRightSoon() {
    engine::Animator* box = mCurBoxAni.get();
    if (!box) return;
    engine::Transform* parent = box->transform()->parent();
    tween::KillTweensOf(parent);
    parent->set_position(disappearVec3);
    MarkInUse(box, false);
    box->Play("Idle");
    RecycleModel(box);
    DestroyCards();
}

}  // namespace Scripts
