// GameTranslate: "Scripts.GameTranslate", the pick-one-of-four game on the road (EM_GAME_TYPE Translate).
//
// A treasure box rolls in with the role (NextGamePrepare); StartGame deals four cards from the scripts'
// configuration into the slots "CardsPos/CardsPos_1..4"; a tap casts a ray from the main camera and the
// card hit plays "Open" while the role plays "Openbox". The role's clip event ("Event_OnRoleAniOpenbox")
// puts the card's reward model from the pool into the box's "Up" and opens the box; the box's clip event
// ("Event_OnBoxAniOpen") reports, 1.3 s later, "Global.GameMgr.onTranslateGameSucc" with the result
// JSON, or "Global.GameMgr.onTranslateGameFail" after a bomb. ReStartGame re-deals the three untouched
// slots after a failure. The two boxes under "NodeGuide" take turns on the road.
//
// Configuration texts are checked whole first: a refused one is one error line and changes nothing. A
// scene without one of the named objects refuses the game at start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "games/context_events.h"
#include "games/overworld_types.h"
#include "games/translate_config.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace Scripts {

class GameTranslate : public engine::Component, public GameInterface {
    ENGINE_COMPONENT("Scripts.GameTranslate")

public:
    GameTranslate() { SetCallbacks(0); }

    // Deals four cards; false (with the error line) when the configuration is refused or the scene is not
    // complete.
    bool StartGame(const std::string& cfgData);
    // After a failed pick: the three untouched slots get the second to fourth cards.
    void ReStartGame();
    // Clears the table and rolls the free box in; "Global.GameMgr.OnStartNewGame" when it stands.
    void NextGamePrepare();
    // The box and the cards leave the road; `action` runs when the road is clear.
    void OnTorwardRight(std::function<void()> action);
    // The box and the cards vanish at once.
    void OnTorwardRightSoon();
    void OnTouchStart(engine::Vector3 pos);
    void OnTouchMove(engine::Vector3 pos) {}
    void OnTouchEnd(engine::Vector3 pos) {}
    void Clear() {}
    // The card's text node "Text" shows "X" and the value (up to 7 significant digits: X2, X0.5).
    void SetCardData(engine::Transform* transform, float val);
    void SetBg(engine::Animator* ani);

    int32_t GetGameType() const override { return mType; }
    void SetGameActive(bool active) override { mIsGameActive = active; }

    // The animation events, while the game is active.
    void OnRoleAniOpenbox();
    void OnBoxAniOpen();

    int32_t mType = static_cast<int32_t>(EM_GAME_TYPE::Translate);
    std::vector<games::TranslateCard> mDatas;
    std::vector<engine::Ref<engine::GameObject>> mCardTemps;
    std::vector<engine::Vector3> mTransModulePoss;
    std::vector<engine::Ref<engine::GameObject>> mCards;
    engine::Ref<engine::Animator> mBoxAni, mBoxAni2, mCurBoxAni, mRoleAni, mBgAni;
    engine::Vector3 centerVec3, disappearVec3;
    engine::Ref<engine::GameObject> mHost;
    engine::Ref<engine::GameObject> mSelectObj;
    bool isCanTouch = false;
    bool mIsGameActive = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The card's configuration object, read back from its UserData; false for anything else.
    static bool CardOf(const engine::GameObject* card, games::TranslateCard& out);

private:
    engine::GameObject* TemplateFor(int32_t type) const;
    engine::GameObject* DealCard(size_t slot, engine::GameObject* cardTemplate,
                                 const games::TranslateCard& card);
    // Every card tweens its world x by -5 over 1.5 s and is destroyed; the table is empty at once.
    void SendCardsAway();
    void DestroyCards();
    static bool InUse(const engine::Animator* box);
    static void MarkInUse(engine::Animator* box, bool inUse);
    // The box's "Up" node, and the model under it back to the pool.
    static engine::Transform* UpOf(const engine::Animator* box);
    static void RecycleModel(const engine::Animator* box);
    void PlayRole(const char* state);

    bool ready_ = false;
    bool boxOpening_ = false;  // this game opened its box and waits for the box's clip event
    games::ContextHandler onRoleAniOpenbox_, onBoxAniOpen_;
};

}  // namespace Scripts
