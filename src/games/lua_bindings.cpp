/*
 * Opens the road games to Lua scripts: enum values, classes, methods and fields.
 * RegisterGamesBindings takes the lua_State from the binding state and passes it through one Bind
 * step per subject. A member is bound directly where its own type serves; otherwise a small free
 * function first turns it into a list, a number or a JSON text. Such lists and texts are built
 * anew at the call, so a script that changes one does not change the game object behind it.
 * Scripts find things by the text name, which the compiler does not compare with the member beside
 * it.
 */
#include "games/lua_bindings.h"

#include "ecs/entity_component.h"
#include "ecs/lua/lua_value.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "games/animator_component.h"
#include "games/game_mgr.h"
#include "games/game_museum.h"
#include "games/game_paper.h"
#include "games/game_translate.h"
#include "games/museum_grid.h"
#include "games/overworld_types.h"
#include "games/visitor_com.h"
#include "luabind/luabind.h"

namespace Scripts {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// Turns a list of Refs into plain pointers for the getters below. Entries that test false are
// skipped, so the result can be shorter than the source and later entries move up: {a, null, c}
// gives {a, c}, with c at index 1 instead of 2. The result holds no Ref, so it does not share in
// the ownership of the objects.
template <class T>
std::vector<T*> Objects(const std::vector<Ref<T>>& refs) {
    std::vector<T*> out;
    for (const Ref<T>& r : refs)
        if (r) out.push_back(r.get());
    return out;
}

// ---- vocabulary -------------------------------------------------------------------------------------

void BindVocabulary(lua_State* L) {
    // In these tables the text repeats the enumerator's spelling letter for letter, odd ones such
    // as "Bobm" and "Gread" included. Scripts look the text up, so correcting it here alone would
    // break them. The values come from the enumerators, not from typed numbers, and so follow the
    // enums when those are renumbered.
    luabind::Constants(L, "EM_GAME_TYPE")
        .Value("Translate", EM_GAME_TYPE::Translate)
        .Value("Turn", EM_GAME_TYPE::Turn)
        .Value("Dig", EM_GAME_TYPE::Dig)
        .Value("Box", EM_GAME_TYPE::Box)
        .Value("Museum", EM_GAME_TYPE::Museum);
    luabind::Constants(L, "EM_TRANSLATE_REWARD")
        .Value("Bobm", EM_TRANSLATE_REWARD::Bobm)
        .Value("RewardVip", EM_TRANSLATE_REWARD::RewardVip)
        .Value("RewardRedpacket", EM_TRANSLATE_REWARD::RewardRedpacket)
        .Value("RewardStone", EM_TRANSLATE_REWARD::RewardStone);
    luabind::Constants(L, "EM_MUSEUM")
        .Value("China", EM_MUSEUM::China)
        .Value("Louvre", EM_MUSEUM::Louvre)
        .Value("Egypt", EM_MUSEUM::Egypt)
        .Value("History", EM_MUSEUM::History);
    luabind::Constants(L, "EM_RELIC_TYPE")
        .Value("Poor", EM_RELIC_TYPE::Poor)
        .Value("Flaw", EM_RELIC_TYPE::Flaw)
        .Value("Good", EM_RELIC_TYPE::Good)
        .Value("Gread", EM_RELIC_TYPE::Gread)
        .Value("Perfect", EM_RELIC_TYPE::Perfect);
    luabind::Constants(L, "EM_STATE")
        .Value("Enter", EM_STATE::Enter)
        .Value("RandWalk", EM_STATE::RandWalk)
        .Value("Reward", EM_STATE::Reward)
        .Value("FindExit", EM_STATE::FindExit)
        .Value("Quit", EM_STATE::Quit)
        .Value("WalkNext", EM_STATE::WalkNext);

    // A component bound among the constants, so it has no step of its own in
    // RegisterGamesBindings. It carries both animation events of the box game; the GameTranslate
    // binding leaves them out.
    luabind::Class<AnimatorComponent>(L, "AnimatorComponent")
        .Base<engine::Component>()
        .Method<&AnimatorComponent::OnRoleAniOpenbox>("OnRoleAniOpenbox")
        .Method<&AnimatorComponent::OnBoxAniOpen>("OnBoxAniOpen")
        .Method<&AnimatorComponent::OnCarEnter>("OnCarEnter")
        .Method<&AnimatorComponent::init>("init");
}

// ---- the stage --------------------------------------------------------------------------------------

engine::Component* CurGame(const GameMgr& m) {
    // Hands out the running game as a plain engine::Component pointer, whichever game it is,
    // without a Ref.
    return m.mCurGame.get();
}
// The null test comes first because museumId is reached through a pointer: with none set, the
// script reads an empty text instead of the call going through null.
std::string MuseumIdText(const GameMgr& m) {
    return m.museumId ? m.museumId->GetValue().ToString() : std::string();
}

void BindStage(lua_State* L) {
    // The methods and most fields are bound straight from the class. museumId and mCurGame go
    // through getters with no setter beside them, so changing the current game is left to methods
    // such as SetCurGameNull. The names from IsSurprizeBtnVisible to RotSpeed also stand in the
    // type registration; rename them in both places.
    luabind::Class<GameMgr>(L, "GameMgr")
        .Base<GlobalComponent>()
        .Method<&GameMgr::initTranslateModule>("initTranslateModule")
        .Method<&GameMgr::RestartTranslateModule>("RestartTranslateModule")
        .Method<&GameMgr::SetCurGameNull>("SetCurGameNull")
        .Method<&GameMgr::ResumeGame>("ResumeGame")
        .Method<&GameMgr::StartMuseum>("StartMuseum")
        .Method<&GameMgr::ExitMuseum>("ExitMuseum")
        .Method<&GameMgr::OnMoveMuseumRoom>("OnMoveMuseumRoom")
        .Method<&GameMgr::OnAddVisitors>("OnAddVisitors")
        .Method<&GameMgr::OnRecycleAllReward>("OnRecycleAllReward")
        .Method<&GameMgr::GetCurRoomIndex>("GetCurRoomIndex")
        .Method<&GameMgr::ChangeBg>("ChangeBg")
        .Method<&GameMgr::ChangeRoleAni>("ChangeRoleAni")
        .Method<&GameMgr::NextGamePrepare>("NextGamePrepare")
        .Method<&GameMgr::DisappearSymbols>("DisappearSymbols")
        .Method<&GameMgr::JoinSymbol>("JoinSymbol")
        .Method<&GameMgr::initPaperModule>("initPaperModule")
        .Method<&GameMgr::OnTouchStart>("OnTouchStart")
        .Method<&GameMgr::OnTouchMove>("OnTouchMove")
        .Method<&GameMgr::OnTouchEnd>("OnTouchEnd")
        .Field<&GameMgr::isTouch>("isTouch")
        .Property<&MuseumIdText>("museumId")
        .Field<&GameMgr::IsSurprizeBtnVisible>("IsSurprizeBtnVisible")
        .Field<&GameMgr::OpenPocket>("OpenPocket")
        .Field<&GameMgr::RealLevel>("RealLevel")
        .Field<&GameMgr::MaxTime>("MaxTime")
        .Field<&GameMgr::RotSpeed>("RotSpeed")
        .Field<&GameMgr::mGameTranslate>("mGameTranslate")
        .Field<&GameMgr::mMuseum>("mMuseum")
        .Field<&GameMgr::mRoleAni>("mRoleAni")
        .Field<&GameMgr::mBgAni>("mBgAni")
        .Property<&CurGame>("mCurGame")
        .Field<&GameMgr::mTurnTrans>("mTurnTrans")
        .Field<&GameMgr::mDigTrans>("mDigTrans")
        .Field<&GameMgr::mSecretBoxTrans>("mSecretBoxTrans")
        .Field<&GameMgr::centerTurnVec3>("centerTurnVec3")
        .Field<&GameMgr::centerDigVec3>("centerDigVec3")
        .Field<&GameMgr::centerSecretBoxVec3>("centerSecretBoxVec3")
        .Field<&GameMgr::disappearTurnVec3>("disappearTurnVec3")
        .Field<&GameMgr::disappearDigVec3>("disappearDigVec3")
        .Field<&GameMgr::disappearSecretBoxVec3>("disappearSecretBoxVec3");
}

// ---- Translate --------------------------------------------------------------------------------------

std::vector<GameObject*> Cards(const GameTranslate& t) {
    // Position in this list is not the slot number. If the second of four cards is gone, the
    // script gets three, and the card of the third slot stands second.
    return Objects(t.mCards);
}
std::vector<GameObject*> CardTemps(const GameTranslate& t) {
    return Objects(t.mCardTemps);
}
// The current deal's card objects, as the JSON texts they were given in.
std::vector<std::string> Datas(const GameTranslate& t) {
    std::vector<std::string> out;
    // dump() without an indent writes one compact line, so spacing and line breaks of the
    // configuration text are not kept; compare parsed values, not raw strings.
    for (const games::TranslateCard& c : t.mDatas) out.push_back(c.object.dump());
    return out;
}
// The callback has to outlive this call, since it runs when the road is clear. It is therefore
// taken by value and moved on, which spares a second copy of what it captured.
void OnTorwardRight(GameTranslate& t, std::function<void()> action) {
    t.OnTorwardRight(std::move(action));
}

void BindTranslate(lua_State* L) {
    // StartGame, ReStartGame, the three touch calls, Clear, GetGameType and SetGameActive carry
    // the same names in the Museum and Paper bindings, so a script can drive the three games
    // alike. That is why OnTouchMove, OnTouchEnd and Clear are bound although their bodies here
    // are empty. mType is read-only because GetGameType returns it: a write would change which
    // game this claims to be. SetGameActive just sets mIsGameActive, so assigning that field has
    // the same effect.
    luabind::Class<GameTranslate>(L, "GameTranslate")
        .Base<engine::Component>()
        .Method<&GameTranslate::StartGame>("StartGame")
        .Method<&GameTranslate::ReStartGame>("ReStartGame")
        .Method<&GameTranslate::NextGamePrepare>("NextGamePrepare")
        .Method<&OnTorwardRight>("OnTorwardRight")
        .Method<&GameTranslate::OnTorwardRightSoon>("OnTorwardRightSoon")
        .Method<&GameTranslate::OnTouchStart>("OnTouchStart")
        .Method<&GameTranslate::OnTouchMove>("OnTouchMove")
        .Method<&GameTranslate::OnTouchEnd>("OnTouchEnd")
        .Method<&GameTranslate::Clear>("Clear")
        .Method<&GameTranslate::SetCardData>("SetCardData")
        .Method<&GameTranslate::SetBg>("SetBg")
        .Method<&GameTranslate::GetGameType>("GetGameType")
        .Method<&GameTranslate::SetGameActive>("SetGameActive")
        .ReadOnlyField<&GameTranslate::mType>("mType")
        .Property<&Datas>("mDatas")
        .Property<&CardTemps>("mCardTemps")
        .ReadOnlyField<&GameTranslate::mTransModulePoss>("mTransModulePoss")
        .Property<&Cards>("mCards")
        .Field<&GameTranslate::mBoxAni>("mBoxAni")
        .Field<&GameTranslate::mBoxAni2>("mBoxAni2")
        .Field<&GameTranslate::mCurBoxAni>("mCurBoxAni")
        .Field<&GameTranslate::mRoleAni>("mRoleAni")
        .Field<&GameTranslate::mBgAni>("mBgAni")
        .Field<&GameTranslate::centerVec3>("centerVec3")
        .Field<&GameTranslate::disappearVec3>("disappearVec3")
        .Field<&GameTranslate::mHost>("mHost")
        .Field<&GameTranslate::mSelectObj>("mSelectObj")
        .Field<&GameTranslate::isCanTouch>("isCanTouch")
        .Field<&GameTranslate::mIsGameActive>("mIsGameActive");
}

// ---- Museum and its visitors ------------------------------------------------------------------------

std::vector<GameObject*> VipTrans(const GameMuseum& m) {
    return Objects(m.mVipTrans);
}
std::vector<GameObject*> RedTrans(const GameMuseum& m) {
    return Objects(m.mRedTrans);
}
// Visitors are handed over as pointers to the live components, so a method called on a list entry
// acts on the visitor itself; just the list around them is a copy.
std::vector<VisitorCom*> Visitors(const GameMuseum& m) {
    return Objects(m.mVisitorList);
}
// A room's showcase points (room 1 to 4).
std::vector<Transform*> Points(const GameMuseum& m, int32_t room) {
    // Rooms count from 1 for scripts and from 0 in the array: room 1 reads entry 0, room 4 reads
    // entry 3. The check has to come before the subtraction is used as an index; room 0 or 5 gives
    // an empty list instead of a read outside the array.
    if (room < 1 || room > 4) return {};
    return Objects(m.mPointPlaceList[room - 1]);
}
std::vector<Transform*> Segments(const GameMuseum& m, int32_t room) {
    // Same range rule as in Points; an unknown room looks to the script like a room without
    // segments.
    if (room < 1 || room > 4) return {};
    return Objects(m.mMidPalaceList[room - 1]);
}

void BindMuseum(lua_State* L) {
    // PointPlaceList and MidPalaceList are methods, not properties, because they need the room
    // number as an argument. Progress values such as mCurRoomIndex, mMoveFlag and mDuringTime are
    // read-only, while scene objects such as the cameras and mHost can be assigned.
    luabind::Class<GameMuseum>(L, "GameMuseum")
        .Base<engine::Component>()
        .Method<&GameMuseum::StartGame>("StartGame")
        .Method<&GameMuseum::OnBackUI>("OnBackUI")
        .Method<&GameMuseum::MoveRoom>("MoveRoom")
        .Method<&GameMuseum::OnAddVisitors>("OnAddVisitors")
        .Method<&GameMuseum::OnRecycleAllReward>("OnRecycleAllReward")
        .Method<&GameMuseum::GetCurRoomIndex>("GetCurRoomIndex")
        .Method<&GameMuseum::OnTouchStart>("OnTouchStart")
        .Method<&GameMuseum::OnTouchMove>("OnTouchMove")
        .Method<&GameMuseum::OnTouchEnd>("OnTouchEnd")
        .Method<&GameMuseum::ReStartGame>("ReStartGame")
        .Method<&GameMuseum::Clear>("Clear")
        .Method<&GameMuseum::GetMuseumReward>("GetMuseumReward")
        .Method<&GameMuseum::GetGameType>("GetGameType")
        .Method<&GameMuseum::SetGameActive>("SetGameActive")
        .Method<&GameMuseum::OnAddVipReward>("OnAddVipReward")
        .Method<&GameMuseum::OnAddRedReward>("OnAddRedReward")
        .Method<&GameMuseum::OnRecycleVisitor>("OnRecycleVisitor")
        .Method<&Points>("PointPlaceList")
        .Method<&Segments>("MidPalaceList")
        .Field<&GameMuseum::mNodeGame>("mNodeGame")
        .Field<&GameMuseum::mMainCamera>("mMainCamera")
        .Field<&GameMuseum::mBgCamera>("mBgCamera")
        .Field<&GameMuseum::mZZCamera>("mZZCamera")
        .Field<&GameMuseum::mMuseumCamera>("mMuseumCamera")
        .Field<&GameMuseum::mMuseumLight>("mMuseumLight")
        .Field<&GameMuseum::mDirLight>("mDirLight")
        .Field<&GameMuseum::mHost>("mHost")
        .Field<&GameMuseum::mRelicDesk>("mRelicDesk")
        .Field<&GameMuseum::mUnLockRelicDesk>("mUnLockRelicDesk")
        .Field<&GameMuseum::mNodeHuman>("mNodeHuman")
        .Field<&GameMuseum::mCarAni>("mCarAni")
        .ReadOnlyField<&GameMuseum::mType>("mType")
        .ReadOnlyField<&GameMuseum::mCurRoomIndex>("mCurRoomIndex")
        .ReadOnlyField<&GameMuseum::mMoveFlag>("mMoveFlag")
        .Field<&GameMuseum::mIsGameActive>("mIsGameActive")
        .ReadOnlyField<&GameMuseum::mCurVisitorStr>("mCurVisitorStr")
        .ReadOnlyField<&GameMuseum::mDuringTime>("mDuringTime")
        .Property<&Visitors>("mVisitorList")
        .Property<&VipTrans>("mVipTrans")
        .Property<&RedTrans>("mRedTrans")
        .ReadOnlyField<&GameMuseum::mProtoId>("mProtoId")
        .Field<&GameMuseum::mEndRoomOriginZ>("mEndRoomOriginZ")
        .ReadOnlyField<&GameMuseum::mBeginPos>("mBeginPos")
        .ReadOnlyField<&GameMuseum::mOriginCameraVec3>("mOriginCameraVec3")
        .Field<&GameMuseum::mScreenZVec3>("mScreenZVec3")
        .ReadOnlyField<&GameMuseum::mLastTouch>("mLastTouch");
}

// The three arguments have the same type, so swapping two of them here or in a script raises no
// error and just yields a wrong entry.
TimeLineData MakeTimeLineData(int32_t type, int32_t value, int32_t timeline) {
    return {type, value, timeline};
}
// Sets the limit on a default-built Neighbor; the other members keep the values the type itself
// gives them.
Neighbor MakeNeighbor(int32_t limitIndex) {
    Neighbor n;
    n.mLimitIndex = limitIndex;
    return n;
}
// The state goes out as the enumerator's number, and no setter is bound, so scripts can watch the
// state but not force it.
int32_t State(const VisitorCom& v) {
    return static_cast<int32_t>(v.mCurState);
}
// Returns a copy. A script that calls SetIndx or Reset on visitor.mNeighbor changes that copy, and
// the visitor goes on with its own.
Neighbor NeighborOf(const VisitorCom& v) {
    return v.mNeighbor;
}
// One getter for the visitor's four-entry arrays; the member pointer is a template argument, so
// each array gets its own function that can be bound as a property.
template <std::array<int32_t, 4> VisitorCom::*Member>
std::vector<int32_t> PerRoom(const VisitorCom& v) {
    // The braces hold two iterators, not two numbers, so the vector is built from the range and
    // has four entries.
    return {(v.*Member).begin(), (v.*Member).end()};
}
// Fits a script list of any length to the fixed four entries. The array starts zeroed and the loop
// stops at the shorter of the two: {5, 3} becomes {5, 3, 0, 0}, and the fifth number of a longer
// list is dropped. An empty list therefore sets all four limits to 0.
void SetLimitCount(VisitorCom& v, const std::vector<int32_t>& limits) {
    std::array<int32_t, 4> a{};
    for (size_t i = 0; i < a.size() && i < limits.size(); ++i) a[i] = limits[i];
    v.SetLimitCount(a);
}
// The scripts hand the visitor's object as its JSON text.
bool SetCfg(VisitorCom& v, const std::string& cfg, int32_t duringTime) {
    // With the last argument false, bad JSON gives a discarded value instead of an exception, so
    // none is thrown by the parse into the Lua call. The object test then refuses that value and
    // also well-formed JSON of another kind, such as [1, 2].
    nlohmann::json parsed = nlohmann::json::parse(cfg, nullptr, false);
    if (!parsed.is_object()) return false;
    // Reached with an object alone, so a refused text leaves the visitor as it was. True reports
    // that the text was an object, even an empty {}; it says nothing about the keys inside.
    v.SetCfg(parsed, duringTime);
    return true;
}
std::string CfgText(const VisitorCom& v) {
    return v.mCfgJson.dump();
}

void BindVisitors(lua_State* L) {
    // TimeLineData and Neighbor are marked as copied by value and have constructors, so scripts
    // can make their own. VisitorCom below has no constructor bound here, being a component.
    luabind::Class<TimeLineData>(L, "TimeLineData")
        .CopiedByValue()
        .Constructor<&MakeTimeLineData>()
        .Field<&TimeLineData::type>("type")
        .Field<&TimeLineData::value>("value")
        .Field<&TimeLineData::timeline>("timeline");
    luabind::Class<Neighbor>(L, "Neighbor")
        .CopiedByValue()
        .Constructor<&MakeNeighbor>()
        .Field<&Neighbor::mLimitIndex>("mLimitIndex")
        .Field<&Neighbor::mList>("mList")
        .Field<&Neighbor::mCurIdx>("mCurIdx")
        .Field<&Neighbor::mLastIndex>("mLastIndex")
        .Method<&Neighbor::SetIndx>("SetIndx")
        .Method<&Neighbor::GetRandNeighbor>("GetRandNeighbor")
        .Method<&Neighbor::GetMaxNeighbor>("GetMaxNeighbor")
        .Method<&Neighbor::Reset>("Reset");
    // SetCfg and SetLimitCount name the free functions above, which convert the script's text and
    // list before calling the members. mAni and mSpeed are the two members bound as writable; the
    // rest are read-only or getters, so a visit is steered through the methods.
    luabind::Class<VisitorCom>(L, "VisitorCom")
        .Base<engine::Component>()
        .Method<&SetCfg>("SetCfg")
        .Method<&SetLimitCount>("SetLimitCount")
        .Method<&VisitorCom::SetMaxMuseumId>("SetMaxMuseumId")
        .Method<&VisitorCom::SetAnchorPos>("SetAnchorPos")
        .Method<&VisitorCom::StartVisit>("StartVisit")
        .Method<&VisitorCom::OnRewardComplete>("OnRewardComplete")
        .Method<&VisitorCom::GetPosByIndex>("GetPosByIndex")
        .Property<&State>("mCurState")
        .ReadOnlyField<&VisitorCom::mRoomIndex>("mRoomIndex")
        .Field<&VisitorCom::mAni>("mAni")
        .Field<&VisitorCom::mSpeed>("mSpeed")
        .ReadOnlyField<&VisitorCom::mArrivePos>("mArrivePos")
        .ReadOnlyField<&VisitorCom::mBeginPos>("mBeginPos")
        .Property<&NeighborOf>("mNeighbor")
        .Property<&PerRoom<&VisitorCom::mLimitCountArr>>("mLimitCountArr")
        .Property<&CfgText>("mCfgJson")
        .ReadOnlyField<&VisitorCom::mProtoId>("mProtoId")
        .ReadOnlyField<&VisitorCom::mMaxMuseumId>("mMaxMuseumId")
        .ReadOnlyField<&VisitorCom::mTimeLine>("mTimeLine")
        .Property<&PerRoom<&VisitorCom::mVipRewards>>("mVipRewards")
        .Property<&PerRoom<&VisitorCom::mRedRewards>>("mRedRewards")
        .Property<&PerRoom<&VisitorCom::mTimes>>("mTimes");
}

// ---- Paper ------------------------------------------------------------------------------------------

std::string PieceConfig(const PlaneData& p) {
    return p.config.dump();
}
// Gives the piece itself, not a copy, so the script sees its present values. The pointer is passed
// on unchecked, whatever it holds.
PlaneData* CurPlaneData(const GamePaper& g) {
    return g.curPlaneData;
}

void BindPaper(lua_State* L) {
    // No method, constructor or writable field is bound, so scripts can inspect a piece but cannot
    // turn or move it through this class.
    luabind::Class<PlaneData>(L, "PlaneData")
        .ReadOnlyField<&PlaneData::type>("type")
        .ReadOnlyField<&PlaneData::index>("index")
        .ReadOnlyField<&PlaneData::isTurn>("isTurn")
        .ReadOnlyField<&PlaneData::originPos>("originPos")
        .ReadOnlyField<&PlaneData::originEuler>("originEuler")
        .ReadOnlyField<&PlaneData::turnPos>("turnPos")
        .ReadOnlyField<&PlaneData::turnEuler>("turnEuler")
        .ReadOnlyField<&PlaneData::originDir>("originDir")
        .ReadOnlyField<&PlaneData::originRotateDir>("originRotateDir")
        .ReadOnlyField<&PlaneData::originReverseRotateDir>("originReverseRotateDir")
        .ReadOnlyField<&PlaneData::hostTF>("hostTF")
        .ReadOnlyField<&PlaneData::dotTf>("dotTf")
        .Property<&PieceConfig>("config")
        .ReadOnlyField<&PlaneData::mainAttachIndex>("mainAttachIndex")
        .ReadOnlyField<&PlaneData::subAttachIndex>("subAttachIndex")
        .ReadOnlyField<&PlaneData::turnCount>("turnCount");
    // The puzzle's own state, from planeDatas to upStep, is open for reading alone; scripts may
    // assign the touch and active flags, the scene objects and the two positions. Unlike
    // GameTranslate, this class has its OnRoleAniOpenbox bound directly.
    luabind::Class<GamePaper>(L, "GamePaper")
        .Base<engine::Component>()
        .Method<&GamePaper::StartGame>("StartGame")
        .Method<&GamePaper::OnTouchStart>("OnTouchStart")
        .Method<&GamePaper::OnTouchMove>("OnTouchMove")
        .Method<&GamePaper::OnTouchEnd>("OnTouchEnd")
        .Method<&GamePaper::ReStartGame>("ReStartGame")
        .Method<&GamePaper::Clear>("Clear")
        .Method<&GamePaper::OnRoleAniOpenbox>("OnRoleAniOpenbox")
        .Method<&GamePaper::NextGamePrepare>("NextGamePrepare")
        .Method<&GamePaper::CheckResult>("CheckResult")
        .Method<&GamePaper::GetGameType>("GetGameType")
        .Method<&GamePaper::SetGameActive>("SetGameActive")
        .ReadOnlyField<&GamePaper::mType>("mType")
        .ReadOnlyField<&GamePaper::planeDatas>("planeDatas")
        .ReadOnlyField<&GamePaper::cornerDatas>("cornerDatas")
        .ReadOnlyField<&GamePaper::resultArr>("resultArr")
        .ReadOnlyField<&GamePaper::sortStack>("sortStack")
        .Property<&CurPlaneData>("curPlaneData")
        .ReadOnlyField<&GamePaper::isRotation>("isRotation")
        .ReadOnlyField<&GamePaper::autoSelectIndex>("autoSelectIndex")
        .ReadOnlyField<&GamePaper::upStep>("upStep")
        .Field<&GamePaper::isCanTouch>("isCanTouch")
        .Field<&GamePaper::mIsGameActive>("mIsGameActive")
        .Field<&GamePaper::mHost>("mHost")
        .Field<&GamePaper::mNodeParent>("mNodeParent")
        .Field<&GamePaper::mBoxAni>("mBoxAni")
        .Field<&GamePaper::mRoleAni>("mRoleAni")
        .Field<&GamePaper::mBgAni>("mBgAni")
        .Field<&GamePaper::centerVec3>("centerVec3")
        .Field<&GamePaper::disappearVec3>("disappearVec3");
}

}  // namespace

}  // namespace Scripts

namespace games {

// The steps share one lua_State. BindMuseum comes before BindVisitors although its mVisitorList
// returns VisitorCom pointers, so a getter here may name a class that a later step binds. A new
// Bind function has to be called here, or its names stay unknown to the scripts.
void RegisterGamesBindings(luabind::State& state) {
    using namespace Scripts;
    lua_State* L = state.L();
    BindVocabulary(L);
    BindStage(L);
    BindTranslate(L);
    BindMuseum(L);
    BindVisitors(L);
    BindPaper(L);
}

}  // namespace games
