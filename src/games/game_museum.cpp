/*
 * Runs the museum: it opens the rooms, lets visitor groups walk through them and pays out the
 * rewards they drop. Start looks up the scene nodes and sets ready_, without which StartGame and
 * OnAddVisitors refuse. StartGame checks the relic text, switches cameras and fills
 * mPointPlaceList, which later bounds the camera drag and tells RoomLimits how far visitors may
 * walk, so rooms are built before a group arrives. A group goes from OnAddVisitors through the car
 * event to SpawnVisitor; its visitors report back by mProtoId, and recycling the last one ends the
 * visit. Rewards wait in mVipTrans and mRedTrans until tapped or collected.
 */
#include "games/game_museum.h"

#include <algorithm>
#include <cmath>

#include "ecs/assist/assist.h"
#include "ecs/context.h"
#include "ecs/module_logs.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "games/scene_lookup.h"
#include "games/screen_pick.h"
#include "games/stage_services.h"
#include "games/visitor_com.h"
#include "lua/lua_components.h"
#include "services/game_obj_pool.h"
#include "services/sound_mgr.h"
#include "tween/tween_shortcuts.h"

namespace Scripts {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector3;
using GameMain::ECS::Assist;
using GameMain::ECS::Value;

constexpr float kRoomWidth = 24;      // room r lies 24 × (r - 1) along -x
constexpr float kSegmentLength = 15;  // each middle segment, along -z
// Each segment has the nodes Pos_1 to Pos_4. OnTouchMove divides the point count by a plain 4 to
// get the segments back, so the two must change together.
constexpr int kPointsPerSegment = 4;
// Share of the remaining way the camera covers per Update: a gap of 10 units becomes 9, then 8.1.
constexpr float kCameraFollow = 0.1f;
constexpr int32_t kMaxStay = 3600;  // seconds a group may stay
// The codes choose the reward list and also go into the report handed to the scripts, so a changed
// number changes what the scripts receive.
constexpr int32_t kVipReward = 2, kRedReward = 3;

// A camera is switched by its whole game object; an empty reference is skipped, which lets
// OnBackUI run even when Start did not find everything.
void SetCameraActive(const Ref<engine::Camera>& camera, bool active) {
    if (engine::Camera* c = camera.get()) c->gameObject()->SetActive(active);
}

void SetActive(const Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.get()) g->SetActive(active);
}

// Gives back the base tween pointer, so an eased tween can be passed straight to Append or Join.
tween::TweenPtr Eased(tween::TweenerPtr t, tween::Ease ease) {
    t->SetEase(ease);
    return t;
}

// The parent of the first node of that name below the point, or null.
engine::GameObject* HolderOf(Transform* point, const char* name) {
    Transform* found = Assist::FindTransform(point, name);
    return found && found->parent() ? found->parent()->gameObject() : nullptr;
}

}  // namespace

// The handler holds a Ref and tests it before use, since the event can fire when the component is
// already gone.
void GameMuseum::Awake() {
    Ref<GameMuseum> self(this);
    // Unloading the car does not wait for the museum to be open.
    onCarEnter_.Declare("GameMuseum", "Event_OnCarEnter", [self] {
        if (self) self->OnCarEnterComplete();
    });
}

void GameMuseum::OnDestroy() {
    onCarEnter_.Detach();
}

// Looks up everything the other methods rely on and leaves ready_ false if something is missing.
// Later code uses mCarAni, mMuseumCamera and mHost without a null check on the strength of that
// flag.
void GameMuseum::Start() {
    games::SceneLookup scene(gameObject(), "GameMuseum");
    auto cameraAt = [&scene](const char* name) -> engine::Camera* {
        Transform* node = scene.Node(name);
        engine::Camera* c = node ? node->gameObject()->GetComponentInChildren<engine::Camera>(true) : nullptr;
        // A missing node is already covered by the lookup itself, so a camera is expected only
        // where the node exists; one gap does not count twice.
        scene.Expect(!node || c, std::string("a camera in '") + name + "'");
        return c;
    };
    Transform* game = scene.Node("NodeGame");
    mNodeGame = game ? game->gameObject() : nullptr;
    mMainCamera = cameraAt("Camera");
    mBgCamera = cameraAt("Camera_BG");
    mZZCamera = cameraAt("Camera_ZZ");
    mMuseumCamera = cameraAt("Camera_Museum");
    Transform* light = scene.Node("Light_Museum");
    mMuseumLight = light ? light->gameObject() : nullptr;
    light = scene.Node("Directional Light");
    mDirLight = light ? light->gameObject() : nullptr;
    mHost = scene.Node("NodeMuseum");
    if (Transform* host = mHost.get()) {
        Transform* desk = scene.Node("Showcase_1", host);
        mRelicDesk = desk ? desk->gameObject() : nullptr;
        desk = scene.Node("Showcase_2", host);
        mUnLockRelicDesk = desk ? desk->gameObject() : nullptr;
        mNodeHuman = scene.Node("NodeHuman", host);
        Transform* car = scene.Node("Car_1", host);
        mCarAni = scene.AnimatorIn(car, "'Car_1'");
        carSeat_ = car ? scene.Node("NpcPos", car) : nullptr;
        // The results are not kept: BuildRoom finds these nodes again by name. Looking them up
        // here makes a gap in a room keep the museum closed from the start, not halfway through
        // building.
        for (int r = 1; r <= games::kMuseumRooms; ++r) {
            Transform* room = scene.Node("Scene_" + std::to_string(r), host);
            if (!room) continue;
            Transform* mid = scene.Node("Scene_mid", room);
            scene.Node("Scene_" + std::to_string(r) + "_3", room);
            for (int j = 1; mid && j <= kPointsPerSegment; ++j) scene.Node("Pos_" + std::to_string(j), mid);
        }
        Transform* grid = scene.Node("NavigationPos", host);
        // The world x and z of the first navigation anchor; z sits in the second component, which
        // SpawnVisitor passes on as mBeginPos.y.
        if (Transform* anchor = grid ? scene.Node("NavigationPos_1", grid) : nullptr)
            mBeginPos = {anchor->position().x, anchor->position().z};
    }
    std::vector<engine::GameObject*> visitors;
    for (int n = 1; n <= 4; ++n) {
        Transform* npc = mHost ? scene.Node("Npc_" + std::to_string(n), mHost.get()) : nullptr;
        visitors.push_back(npc ? npc->gameObject() : nullptr);
    }
    // Nothing below may run before this check, as the camera and the visitor templates can be null
    // until then.
    ready_ = scene.Complete();
    if (!ready_) return;
    for (auto& list : mPointPlaceList) list.clear();
    for (auto& list : mMidPalaceList) list.clear();
    if (GameObjPool* pool = games::PoolOf("GameMuseum")) {
        for (int n = 1; n <= 4; ++n) {
            const std::string name = "Npc_" + std::to_string(n);
            // A template already in the pool under this name is kept. SpawnVisitor asks for
            // visitors by the same "Npc_" names.
            if (!pool->HasTemplate(name)) pool->CacheTemplate(name, visitors[n - 1]);
        }
    }
    // The resting place of the camera; its z is the upper limit for dragging in OnTouchMove.
    mOriginCameraVec3 = mMuseumCamera->transform()->position();
}

// The scene counts qualities from 0 and the relic text from 1: id 7 with type 3 is the model
// "Collection_7_2". Null if there is no such node.
engine::Transform* GameMuseum::RelicModel(const games::RelicEntry& relic) const {
    const std::string name = "Collection_" + std::to_string(relic.id) + "_" + std::to_string(relic.type - 1);
    return Assist::FindTransform(gameObject(), name);
}

// Makes all its checks before it changes anything, so a refused call leaves the cameras, the lists
// and the previous relics as they were. Returns true only once the rooms are built.
bool GameMuseum::StartGame(const std::string& relicData) {
    games::RelicRooms rooms;
    games::ConfigFault fault;
    // Holds fault by reference, so it reports whatever was last written there, by the reader or by
    // the model check below.
    auto refuse = [&fault] {
        ScriptLog::Inst().Error(
            "{0}", {Value(games::FaultLine("GameMuseum.StartGame", fault, "the museum stays closed"))});
        return false;
    };
    if (!games::ReadRelicConfig(relicData, rooms, fault)) return refuse();
    if (!ready_) {
        ScriptLog::Inst().Error("GameMuseum.StartGame: the museum did not start; it stays closed");
        return false;
    }
    // Each relic must have its model before the museum opens; the first one without ends the call,
    // named by its room and place, such as relicData[0][2].
    for (size_t r = 0; r < rooms.size(); ++r)
        for (size_t i = 0; i < rooms[r].size(); ++i)
            if (!RelicModel(rooms[r][i])) {
                fault = {"relicData[" + std::to_string(r) + "][" + std::to_string(i) + "]",
                         "relic " + std::to_string(rooms[r][i].id) + " of quality " +
                             std::to_string(rooms[r][i].type) + " has no model in the scene"};
                return refuse();
            }
    mRelicCfg = std::move(rooms);

    SetCameraActive(mMainCamera, false);
    SetCameraActive(mBgCamera, false);
    SetCameraActive(mZZCamera, false);
    SetActive(mDirLight, false);
    SetCameraActive(mMuseumCamera, true);
    mMuseumCamera->gameObject()->set_tag("MainCamera");
    SetActive(mMuseumLight, true);
    mHost->gameObject()->SetActive(true);
    SetActive(mNodeGame, false);

    // Read after the camera switch and the tag above, so that the drag target starts where the
    // view now is and Update has no way to cover at first.
    engine::Camera* main = engine::Camera::main();
    mScreenZVec3 = main ? main->transform()->position() : mOriginCameraVec3;
    mIsGameActive = true;
    // Rewards still on the floor stay where they are, out of the lists.
    for (auto& list : mPointPlaceList) list.clear();
    mVipTrans.clear();
    mRedTrans.clear();
    BuildRooms();
    return true;
}

// A room without relics is skipped and keeps an empty point list, which RoomLimits takes as the
// end of the visitors' walk.
void GameMuseum::BuildRooms() {
    for (int r = 0; r < games::kMuseumRooms; ++r)
        if (!mRelicCfg[r].empty()) BuildRoom(r, mRelicCfg[r]);
}

// Resets the copy's local place and angles so it stands exactly on its point, and switches it on
// whatever state the original is in.
void GameMuseum::PlaceDesk(engine::GameObject* desk, Transform* point) {
    if (engine::GameObject* copy = engine::Instantiate(desk, point)) {
        copy->transform()->set_localPosition({0, 0, 0});
        copy->transform()->set_localEulerAngles({0, 0, 0});
        copy->SetActive(true);
    }
}

// Lays out room r, counted from 0, from copies of its middle segment. Five relics need (5 + 3) / 4
// = 2 segments, which give 8 points: the first five get relics, the last three the Showcase_2
// desk. Segments from an earlier opening are reused, while the point list is filled anew, so it
// must be empty on entry.
void GameMuseum::BuildRoom(int r, const std::vector<games::RelicEntry>& relics) {
    const int n = static_cast<int>(relics.size());
    const int segments = (n + kPointsPerSegment - 1) / kPointsPerSegment;
    const std::string number = std::to_string(r + 1);
    Transform* room = Assist::FindTransform(mHost.get(), "Scene_" + number);
    Transform* mid = room ? Assist::FindTransform(room, "Scene_mid") : nullptr;
    Transform* end = room ? Assist::FindTransform(room, "Scene_" + number + "_3") : nullptr;
    if (!mid || !end) return;
    auto& built = mMidPalaceList[r];
    auto& points = mPointPlaceList[r];
    for (int i = 0; i < segments; ++i) {
        // Copies only where no segment exists yet or the old one is gone; a reopened room would
        // otherwise get a second set in the same place.
        if (i >= static_cast<int>(built.size()) || !built[i]) {
            engine::GameObject* copy = engine::Instantiate(mid->gameObject(), room);
            if (!copy) return;
            copy->SetActive(true);
            // Segment i lies 15 × i further along -z than the original: 0, -15, -30 and so on.
            copy->transform()->set_position(mid->position() + Vector3(0, 0, -kSegmentLength * i));
            if (i < static_cast<int>(built.size()))
                built[i] = copy->transform();
            else
                built.push_back(copy->transform());
        }
        for (int j = 1; j <= kPointsPerSegment; ++j) {
            Transform* point = Assist::FindTransform(built[i].get(), "Pos_" + std::to_string(j));
            if (!point) continue;
            points.push_back(point);
            // A point from an earlier opening has its relic desk already: shown again, not doubled.
            if (engine::GameObject* desk = HolderOf(point, "Showcase_1"))
                desk->SetActive(true);
            else
                PlaceDesk(mRelicDesk.get(), point);
        }
    }
    // Counted from the fixed mEndRoomOriginZ and not from the present position, so reopening does
    // not push the end further out. One segment leaves it at the origin, three move it by -(45 -
    // 15) = -30.
    Vector3 endAt = end->position();
    endAt.z = mEndRoomOriginZ - (segments * kSegmentLength - kSegmentLength);
    end->set_position(endAt);
    for (int p = 0; p < static_cast<int>(points.size()); ++p) {
        Transform* point = points[p].get();
        if (!point) continue;
        // Points past the last relic show Showcase_2 and hide the Showcase_1 desk they received
        // above. The other branch does the reverse, because a point locked at an earlier opening
        // may now hold a relic.
        if (p >= n) {
            if (engine::GameObject* locked = HolderOf(point, "Showcase_2"))
                locked->SetActive(true);
            else
                PlaceDesk(mUnLockRelicDesk.get(), point);
            if (engine::GameObject* desk = HolderOf(point, "Showcase_1")) desk->SetActive(false);
        } else {
            if (Transform* model = RelicModel(relics[p])) {
                // The scene's own model is moved under the point, not copied, and then set 2 units
                // above it.
                model->SetParent(point, false);
                model->set_localPosition({0, 2, 0});
                model->gameObject()->SetActive(true);
            }
            if (engine::GameObject* locked = HolderOf(point, "Showcase_2")) locked->SetActive(false);
        }
    }
}

// Undoes the camera, light and node switches of StartGame. Built segments, rewards and a visiting
// group are not cleared; clearing mIsGameActive stops the camera follow and the touches.
void GameMuseum::OnBackUI() {
    SetCameraActive(mMainCamera, true);
    if (engine::Camera* c = mMainCamera.get()) c->gameObject()->set_tag("MainCamera");
    SetCameraActive(mBgCamera, true);
    SetCameraActive(mZZCamera, true);
    SetActive(mDirLight, true);
    SetCameraActive(mMuseumCamera, false);
    SetActive(mMuseumLight, false);
    if (Transform* host = mHost.get()) host->gameObject()->SetActive(false);
    SetActive(mNodeGame, true);
    mIsGameActive = false;
}

void GameMuseum::Update() {
    if (!mIsGameActive) return;
    if (engine::Camera* camera = engine::Camera::main()) {
        Transform* t = camera->transform();
        // Only the target is set by dragging; the camera itself closes in on it here, frame by
        // frame.
        t->set_position(Vector3::Lerp(t->position(), mScreenZVec3, kCameraFollow));
    }
}

// Ignores the position passed in and works in screen pixels from PointerPosition: moving the
// pointer up by 40 raises the target z by 2.
void GameMuseum::OnTouchMove(Vector3) {
    if (!mIsGameActive) return;
    const Vector3 pointer = games::PointerPosition();
    // The number of segments in the room on view, as each adds four points.
    const int q = static_cast<int>(mPointPlaceList[std::clamp(mCurRoomIndex, 1, 4) - 1].size()) / 4;
    const float z = (pointer.y - mLastTouch.y) / 20.0f + mScreenZVec3.z;
    // The lowest z allowed, which falls with the length of the room: 10 for one segment, 10 - 12 ×
    // 1 = -2 for two, 10 - 13 × 2 = -16 for three.
    const float nearest = 10.0f - static_cast<float>((q + 10) * (q - 1));
    // A step past either end is refused whole: the camera does not stop at the limit.
    if (z >= nearest && z <= mOriginCameraVec3.z) {
        // Moved on only with an accepted step, so after a refused one the next distance is still
        // measured from the last accepted pointer.
        mLastTouch = pointer;
        mScreenZVec3.z = z;
    }
}

void GameMuseum::OnTouchStart(Vector3) {
    if (!mIsGameActive) return;
    // Set before the pick, because a drag may begin on empty floor and needs its starting point
    // too.
    mLastTouch = games::PointerPosition();
    engine::GameObject* hit = games::PickAt(engine::Camera::main(), mLastTouch);
    if (!hit) return;
    ScriptLog::Inst().Log("click object = " + hit->name());
    const auto* data = hit->GetComponent<lua::UserdataComponent>();
    if (!data) return;
    const float amount = static_cast<float>(Assist::ToDouble(data->UserData()));
    int32_t type = 0;
    // DropReward writes the kind into the second user value and the amount into the first; an
    // object with another kind is not a reward and the touch ends there.
    if (data->UserData2() == Value("Vip")) {
        type = kVipReward;
        ScriptLog::Inst().Log("Vip value = {0}", {Value(amount)});
    } else if (data->UserData2() == Value("Red")) {
        type = kRedReward;
        ScriptLog::Inst().Log("Red value = {0}", {Value(amount)});
    } else {
        return;
    }
    GetMuseumReward(hit, type, amount);
}

// Pays out one reward, by tap or by collection. It leaves its list first, so CollectInTurn no
// longer finds it, and goes back to the pool last, after its position has been read. Types other
// than kVipReward use the red list.
void GameMuseum::GetMuseumReward(engine::GameObject* rewardTf, int32_t type, float value) {
    if (!rewardTf) return;
    auto& list = type == kVipReward ? mVipTrans : mRedTrans;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [rewardTf](const Ref<engine::GameObject>& r) { return !r || r.get() == rewardTf; }),
        list.end());
    // A reward still flying lands at once, so its visitor walks on.
    tween::KillTweensOf(rewardTf->transform(), true);
    // Built after the flight has been completed, so the reported position is the landing place and
    // not a point in the air.
    const std::string report = games::RewardReport(type, value, rewardTf->transform()->position());
    games::CallScripts("Global.GameMgr.OnAddMuseumReward", {Value(report)});
    if (GameObjPool* pool = games::PoolOf("GameMuseum")) pool->RecyclePooledObject(rewardTf);
}

// Slides the whole museum instead of the camera: room 2 lies at -24, so toward = 1 moves the host
// by +24. Steps below room 1 or past the last room are ignored.
void GameMuseum::MoveRoom(int32_t toward) {
    if (mMoveFlag || !mHost) return;
    const int32_t target = mCurRoomIndex + toward;
    if (target < 1 || target > games::kMuseumRooms) return;
    // Blocks further steps for the 0.5 s of the slide. The move is relative, so a second one
    // started midway would leave the host between two rooms.
    mMoveFlag = true;
    Ref<GameMuseum> self(this);
    tween::MoveX(mHost.get(), toward * kRoomWidth, 0.5f)->SetRelative().OnComplete([self, target] {
        if (!self) return;
        // The index changes only on arrival; until then drags are still limited by the room being
        // left.
        self->mCurRoomIndex = target;
        self->mMoveFlag = false;
    });
}

// Checks the text, the stay, the museum and the running visit in that order, and only then stores
// the group and sends the car. The visitors themselves come later, from OnCarEnterComplete.
void GameMuseum::OnAddVisitors(const std::string& visitorCfg, int32_t duringTime) {
    std::vector<games::VisitorEntry> visitors;
    games::ConfigFault fault;
    if (!games::ReadVisitorConfig(visitorCfg, visitors, fault) || duringTime < 1 || duringTime > kMaxStay) {
        // An empty key means the visitor text was read without fault, so the stay is what failed.
        if (fault.key.empty())
            fault = {"duringTime", std::to_string(duringTime) + " is not a stay of 1 to " +
                                       std::to_string(kMaxStay) + " seconds"};
        ScriptLog::Inst().Error(
            "{0}", {Value(games::FaultLine("GameMuseum.OnAddVisitors", fault, "no group comes"))});
        return;
    }
    if (!ready_) {
        ScriptLog::Inst().Error("GameMuseum.OnAddVisitors: the museum did not start; no group comes");
        return;
    }
    // One group at a time: its statistics are the text it came with.
    if (visitUnderWay_) {
        ScriptLog::Inst().Error(
            "GameMuseum.OnAddVisitors: a group is still visiting; the new one does not come");
        return;
    }
    visitUnderWay_ = true;
    // Lets the next car event unload once; OnCarEnterComplete sets it again and so ignores
    // repeats.
    carUnloaded_ = false;
    mCurVisitorStr = visitorCfg;
    mDuringTime = duringTime;
    mVisitorCfg = std::move(visitors);
    mCarAni->transform()->parent()->gameObject()->SetActive(true);
    mCarAni->gameObject()->SetActive(true);
    mCarAni->Play("GetIn");
    if (SoundMgr* sound = SoundMgr::Main()) sound->PlaySound("souna");
}

// Derives each room's limit from its points: 4 give 4 / 2 × 3 + 3 = 9, and 8 give 15. With 4, 0
// and 8 points in three unlocked rooms, lastRoom is first 3 and then cut to 1 by the empty second
// room. unlocked must not exceed 4, the size of limits.
void GameMuseum::RoomLimits(int32_t unlocked, std::array<int32_t, 4>& limits, int32_t& lastRoom) const {
    limits = {};
    lastRoom = 0;
    for (int32_t i = 0; i < unlocked; ++i) {
        const int32_t points = static_cast<int32_t>(mPointPlaceList[i].size());
        if (points == 0) continue;
        limits[i] = (points / 2) * 3 + 3;
        lastRoom = i + 1;
    }
    // The walk needs showcases in every room it passes: it ends before the first room without them.
    for (int32_t i = 0; i < lastRoom; ++i)
        if (limits[i] == 0) {
            lastRoom = i;
            break;
        }
}

void GameMuseum::OnCarEnterComplete() {
    // The car drives in once per group.
    if (!visitUnderWay_ || carUnloaded_) return;
    carUnloaded_ = true;
    // Without a context only room 1 counts as unlocked.
    int32_t unlocked = 1;
    if (GameMain::ECS::Context* context = games::GameContextOf("GameMuseum.OnCarEnterComplete")) {
        const GameMain::ECS::VariablePtr& id = context->AttatchP("MuseumId", Value(int64_t{1}));
        unlocked = static_cast<int32_t>(Assist::ToLong(id->GetValue()));
    }
    if (unlocked < 1 || unlocked > games::kMuseumRooms) {
        ScriptLog::Inst().Error(
            "GameMuseum.OnCarEnterComplete: MuseumId {0} is not a count of 1 to 4 rooms; "
            "the visitors walk through {1}",
            {Value(unlocked), Value(std::clamp(unlocked, 1, 4))});
        // The count becomes an index bound in RoomLimits, so a value outside the rooms is brought
        // into range after it has been reported.
        unlocked = std::clamp(unlocked, 1, games::kMuseumRooms);
    }
    std::array<int32_t, 4> limits;
    int32_t lastRoom = 0;
    RoomLimits(unlocked, limits, lastRoom);
    Ref<GameMuseum> self(this);
    tween::SequencePtr unload = tween::NewSequence();
    if (lastRoom == 0) {
        // Nowhere to walk: the group turns back at the car, and the visit is over.
        ScriptLog::Inst().Error(
            "GameMuseum.OnCarEnterComplete: room 1 has no showcases; the visitors stay in the car");
        unload->AppendInterval(1.0f).AppendCallback([self] {
            if (!self) return;
            if (engine::Animator* car = self->mCarAni.get()) car->Play("leave");
            // No visitor will come back to OnRecycleVisitor in this case, so the visit is ended
            // here; otherwise later groups would be refused.
            self->visitUnderWay_ = false;
            games::CallScripts("Global.GameMgr.OpenVisitStatistics", {Value(self->mCurVisitorStr)});
        });
    } else {
        // Visitors step out 0.5 s apart and the car leaves 1 s after the last: with three they
        // come at 0.5, 1.0 and 1.5 s, and it drives off at 2.5 s. The limits are captured by
        // value, as the local array is gone by then.
        for (size_t k = 0; k < mVisitorCfg.size(); ++k)
            unload->AppendInterval(0.5f).AppendCallback([self, k, limits, lastRoom] {
                if (self) self->SpawnVisitor(k, limits, lastRoom);
            });
        unload->AppendInterval(1.0f).AppendCallback([self] {
            if (engine::Animator* car = self ? self->mCarAni.get() : nullptr) car->Play("leave");
        });
    }
    unload->SetTarget(static_cast<const engine::Object*>(this));
}

// Takes a visitor from the pool, seats it at the car and gives it its settings. With no pool, no
// pooled object or no NodeHuman, this visitor is left out.
void GameMuseum::SpawnVisitor(size_t k, const std::array<int32_t, 4>& limits, int32_t lastRoom) {
    if (k >= mVisitorCfg.size()) return;
    GameObjPool* pool = games::PoolOf("GameMuseum");
    engine::GameObject* npc =
        pool ? pool->GetPooledObject("Npc_" + std::to_string(mVisitorCfg[k].type)) : nullptr;
    if (!npc || !mNodeHuman) return;
    npc->transform()->SetParent(mNodeHuman.get(), true);
    if (Transform* seat = carSeat_.get()) npc->transform()->set_position(seat->position());
    VisitorCom* visitor = npc->GetComponent<VisitorCom>();
    const bool reused = visitor != nullptr;
    if (!visitor) visitor = npc->AddComponent<VisitorCom>();
    mVisitorList.push_back(visitor);
    visitor->SetLimitCount(limits);
    visitor->SetAnchorPos(mBeginPos.x, mBeginPos.y);
    visitor->SetMaxMuseumId(lastRoom);
    visitor->SetCfg(mVisitorCfg[k].object, mDuringTime);
    // A fresh number for each visit, even for a reused object, so the callbacks can find their
    // visitor through FindVisitor.
    visitor->mProtoId = mProtoId++;
    visitor->SetDelegate(this);
    // A component that came back from the pool is started by hand, and only after its new limits,
    // stay and number are in place. One just added is not started from here.
    if (reused) visitor->StartVisit();
}

VisitorCom* GameMuseum::FindVisitor(int32_t protoId) const {
    for (const Ref<VisitorCom>& v : mVisitorList)
        if (v && v->mProtoId == protoId) return v.get();
    return nullptr;
}

void GameMuseum::OnAddVipReward(int32_t protoId, float value) {
    DropReward(protoId, value, true);
}

void GameMuseum::OnAddRedReward(int32_t protoId, float value) {
    DropReward(protoId, value, false);
}

// Throws a pooled reward from the visitor to the floor and makes it tappable. The visitor waits
// for OnRewardComplete, which comes when the flight ends or at once if the pool has no reward.
void GameMuseum::DropReward(int32_t protoId, float value, bool vip) {
    VisitorCom* visitor = FindVisitor(protoId);
    GameObjPool* pool = games::PoolOf("GameMuseum");
    if (!visitor || !pool || !mHost) return;
    engine::GameObject* reward = pool->GetPooledObject(vip ? "Cards_VIP" : "Cards_Hongbao");
    if (!reward) {
        // Nothing to land: the visitor walks on rather than wait for it.
        visitor->OnRewardComplete();
        return;
    }
    reward->transform()->SetParent(mHost.get(), true);
    auto* data = reward->GetComponent<lua::UserdataComponent>();
    // Collider and data are added on first use only; a reward back from the pool keeps them and
    // just gets new values.
    if (!data) {
        reward->AddComponent<engine::BoxCollider>();
        data = reward->AddComponent<lua::UserdataComponent>();
    }
    data->SetUserData(Value(value));
    data->SetUserData2(Value(vip ? "Vip" : "Red"));
    Transform* t = reward->transform();
    const Vector3 from = visitor->transform()->localPosition();
    t->set_localPosition(from);
    const float tilt = mMuseumCamera ? mMuseumCamera->transform()->eulerAngles().x : 0.0f;
    t->set_eulerAngles({tilt, 180, visitor->transform()->eulerAngles().z});
    t->set_localScale({0.2f, 0.2f, 0.2f});
    reward->SetActive(true);
    (vip ? mVipTrans : mRedTrans).push_back(reward);

    // Range(0, 2) - 1 puts the landing up to 1 unit to either side of the visitor in x and z, at
    // height 1.5.
    const Vector3 landing{from.x + engine::Random::Range(0.0f, 2.0f) - 1, 1.5f,
                          from.z + engine::Random::Range(0.0f, 2.0f) - 1};
    Ref<VisitorCom> dropper(visitor);
    tween::SequencePtr fly = tween::NewSequence();
    // Two stages of 0.8 s: up to height 5 while growing from 0.2 to 1.2, then down to the landing
    // while shrinking to 1. The callback follows after 1.6 s in all.
    fly->Append(Eased(tween::Scale(t, {1.2f, 1.2f, 1.2f}, 0.8f), tween::Ease::InQuad))
        .Join(Eased(tween::LocalMoveY(t, 5.0f, 0.8f), tween::Ease::InQuad))
        .Append(Eased(tween::LocalMove(t, landing, 0.8f), tween::Ease::OutQuad))
        .Join(Eased(tween::Scale(t, {1, 1, 1}, 0.8f), tween::Ease::InQuad))
        .AppendCallback([dropper] {
            if (dropper) dropper->OnRewardComplete();
        });
    // The transform as target is what lets KillTweensOf in GetMuseumReward find this flight and
    // complete it.
    fly->SetTarget(static_cast<const engine::Object*>(t));
}

// Called with the number of a visitor whose walk is over; an unknown number is ignored.
void GameMuseum::OnRecycleVisitor(int32_t protoId) {
    VisitorCom* visitor = FindVisitor(protoId);
    if (!visitor) return;
    mVisitorList.erase(
        std::remove_if(mVisitorList.begin(), mVisitorList.end(),
                       [visitor](const Ref<VisitorCom>& v) { return !v || v.get() == visitor; }),
        mVisitorList.end());
    if (GameObjPool* pool = games::PoolOf("GameMuseum")) pool->RecyclePooledObject(visitor->gameObject());
    if (mVisitorList.empty()) {
        // Cleared before the scripts are called, so a new group they send from within that call is
        // not refused as overlapping.
        visitUnderWay_ = false;
        games::CallScripts("Global.GameMgr.OpenVisitStatistics", {Value(mCurVisitorStr)});
    }
}

void GameMuseum::CollectInTurn(std::vector<Ref<engine::GameObject>>& list, int32_t type) {
    // The copy is needed because each payout erases from the list itself. Rewards go 0.1 s apart,
    // so five take half a second; those dropped after this call are left lying.
    if (list.empty()) return;
    // The rewards lying now, in list order; one taken meanwhile (by a tap) is skipped, not paid twice.
    std::vector<Ref<engine::GameObject>> lying = list;
    Ref<GameMuseum> self(this);
    tween::SequencePtr collect = tween::NewSequence();
    for (const Ref<engine::GameObject>& reward : lying)
        collect->AppendInterval(0.1f).AppendCallback([self, reward, type] {
            GameMuseum* museum = self.get();
            if (!museum || !reward) return;
            const auto& current = type == kVipReward ? museum->mVipTrans : museum->mRedTrans;
            if (std::find(current.begin(), current.end(), reward) == current.end()) return;
            const auto* data = reward->GetComponent<lua::UserdataComponent>();
            const float value = data ? static_cast<float>(Assist::ToDouble(data->UserData())) : 0.0f;
            museum->GetMuseumReward(reward.get(), type, value);
        });
    collect->SetTarget(static_cast<const engine::Object*>(this));
}

// The two kinds run as separate sequences side by side, so the red rewards do not wait for the VIP
// ones.
void GameMuseum::OnRecycleAllReward() {
    CollectInTurn(mVipTrans, kVipReward);
    CollectInTurn(mRedTrans, kRedReward);
}

}  // namespace Scripts
