/*
 * Turns a bot's components into the boolean facts and ranked goals that a planner reads. Load
 * finds the blackboard and the brain and seeds the defaults, GetWorldState refreshes the facts at
 * each call, and Soldier's CreateGoalState asks the brain for goals. WorldData and the blackboard
 * carry state between calls, so Load has to come before the first query.
 */
#include "combat/robot.h"

#include <algorithm>
#include <cmath>

#include "combat/blackboard.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "combat/fire_components.h"
#include "combat/fps_actions.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "combat/weapon_component.h"
#include "ecs/method.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

namespace {

// Blackboard numbers may be stored in several kinds: an Int32 18 reads as 18.0, while a text or a
// boolean gives the fallback.
float FloatOf(const Value& v, float fallback) {
    switch (v.kind()) {
        case ValueKind::Single:
            return v.AsSingle();
        case ValueKind::Double:
            return static_cast<float>(v.AsDouble());
        case ValueKind::Int32:
            return static_cast<float>(v.AsInt32());
        default:
            return fallback;
    }
}

}  // namespace

// The blackboard is fetched first because Init writes defaults into it. A brain given earlier
// through SetBrain is kept and not initialised here. Init is virtual, so a Soldier runs its own
// override.
void Robot::Load() {
    blackBoard_ = gameObject()->GetComponent<BlackBoard>();
    if (!brain_) {
        if (auto* b = gameObject()->GetComponent<FPSBrain>()) {
            brain_ = b;
            b->Init();
        }
    }
    Init();
}

void Robot::Init() {
    for (const char* f : {AICond::IsTargetLiving, AICond::IsHasTarget}) AddData(f, false);
    AddData(AICond::IsLiving, true);
    for (const char* f : {AICond::IsFaceToTarget, AICond::IsCloseToTarget, AICond::IsCruising,
                          AICond::IsCruiseDone, AICond::IsIdling, AICond::IsReloading, AICond::IsAttacking})
        AddData(f, false);
    AddData(AICond::IsHasAmmo, true);
    if (blackBoard_) {
        blackBoard_->AddData(AICond::IsTargetLiving, Value(false));
        blackBoard_->AddData(AICond::Data.TargeInFireRange, Value(18.0f));
        blackBoard_->AddData(AICond::Data.FieldOfView, Value(30.0f));
    }
}

// Returns WorldData itself, so the next call changes what the caller holds. Without a health or
// fire component the facts drawn from it keep their last value, and the reloading, idling and
// cruising facts are not touched here.
AIStringBoolDictionary& Robot::GetWorldState() {
    engine::GameObject* go = gameObject();
    if (auto* health = go->GetComponent<HealthComponent>()) AddData(AICond::IsLiving, health->IsAlive());
    if (auto* fire = go->GetComponent<RobotFireComponent>()) {
        WeaponComponent* w = fire->Weapon();
        AddData(AICond::IsHasAmmo, w && w->CurrentBullets > 0);
        AddData(AICond::IsAttacking, fire->IsFire);
    }
    engine::GameObject* target = nullptr;
    if (blackBoard_) {
        static const std::string kLiving = AICond::IsTargetLiving, kTarget = AICond::Data.TargetObject;
        Value living = blackBoard_->GetData(kLiving);
        AddData(AICond::IsTargetLiving, living.kind() == ValueKind::Boolean && living.AsBoolean());
        target = combat::ObjectOf<engine::GameObject>(blackBoard_->GetData(kTarget));
    }
    AddData(AICond::IsHasTarget, target != nullptr);
    if (target) {
        engine::Vector3 me = transform()->position();
        engine::Vector3 to = target->transform()->position() - me;
        // Keys made once: a think must not allocate for a key longer than the short-string buffer.
        static const std::string kRange = AICond::Data.TargeInFireRange, kFov = AICond::Data.FieldOfView;
        float range = FloatOf(blackBoard_->GetData(kRange), 18.0f);
        float fov = FloatOf(blackBoard_->GetData(kFov), 30.0f);
        AddData(AICond::IsCloseToTarget, to.magnitude() <= range);
        // The limit applies to the angle off the forward axis, so 30 admits targets up to 30 to
        // either side. It is exclusive, while the range test above accepts a distance equal to the
        // range.
        AddData(AICond::IsFaceToTarget, engine::Vector3::Angle(transform()->forward(), to) < fov);
    } else {
        // Without this the facts would go on describing the last target as near and faced.
        AddData(AICond::IsCloseToTarget, false);
        AddData(AICond::IsFaceToTarget, false);
    }
    return WorldData;
}

bool Robot::MoveAgent(FPSAction* nextAction, engine::GameObject* agent, BlackBoard* bb) {
    if (!nextAction) return false;
    if (EnableLog) combat::CombatLog().Log("MoveAgent:{0}", {Value(nextAction->TypeName())});
    if (nextAction->MoveAgent(agent, bb)) {
        nextAction->SetInRange(true);
        return true;
    }
    return false;
}

void Robot::Tick() {
    if (brain_) brain_->Tick(this);
}

void Robot::Release() {
    if (brain_) brain_->Release();
}

void Soldier::Awake() {
    Robot::Awake();
    AttachMethod(EEVT::OnReloadFinished, MakeHandler([this](const ValueList&) {
                     AddData(AICond::IsReloading, false);
                     return Value();
                 }));
    // Clearing first also drops facts that Init does not seed.
    AttachMethod(EEVT::OnReBorn, MakeHandler([this](const ValueList&) {
                     ClearData();
                     Init();
                     return Value();
                 }));
}

void Soldier::Init() {
    Robot::Init();
}

AIStringBoolDictionary& Soldier::CreateGoalState() {
    // One empty set shared by all Soldiers without a brain, because a reference must be returned;
    // callers must not write to it.
    static AIStringBoolDictionary none;
    return Brain() ? Brain()->NextGoal() : none;
}

void Soldier::Tick() {
    Robot::Tick();
    // A one-shot request, handled after the brain's tick and cleared even when there is no agent
    // to abort.
    if (NeedAbort) {
        if (GetAgent()) GetAgent()->AbortFsm();
        NeedAbort = false;
    }
}

// ---- the brain ---------------------------------------------------------------------------------------

void FPSBrain::Init() {
    goalsWeight_.clear();
    for (const char* g : {Goals::KeepAlive, Goals::KillEnemy, Goals::OccupiedArea, Goals::DoOtherThing})
        goalsWeight_.emplace_back(g, 0);
}

void FPSBrain::SetWeight(const char* goal, int32_t w) {
    for (auto& [n, v] : goalsWeight_)
        if (n == goal) {
            v = w;
            return;
        }
    goalsWeight_.emplace_back(goal, w);
}

// The weights set here sort to 3, 3, 2, 1. Equal weights keep their places, so KeepAlive stays
// ahead of KillEnemy, as Init listed them. The returned member is refilled at each call.
AIStringBoolDictionary& FPSBrain::NextGoal() {
    SetWeight(Goals::KillEnemy, Height);
    SetWeight(Goals::KeepAlive, Height);
    SetWeight(Goals::OccupiedArea, Normal);
    SetWeight(Goals::DoOtherThing, Low);
    // An insertion sort: stable, and without the buffer a stable sort allocates at every think.
    for (size_t i = 1; i < goalsWeight_.size(); ++i)
        for (size_t j = i; j > 0 && goalsWeight_[j].second > goalsWeight_[j - 1].second; --j)
            std::swap(goalsWeight_[j], goalsWeight_[j - 1]);
    sortedTags_.Clear();
    for (const auto& [n, w] : goalsWeight_) sortedTags_.Set(n, true);
    return sortedTags_;
}

void FPSBrain::Tick(IGoap*) {
    _costTime += engine::Time::deltaTime();
    if (_costTime >= 1.0f) {
        // Time beyond the full second is dropped: a frame of 1.4 s takes 2 points once and carries
        // nothing over.
        _costTime = 0;
        Kills -= 2;
        Occupied -= 2;
    }
}

// Fewer Kills give more weight. Falling from 100 in steps of 2, 60 is still Low, 58 down to 30 is
// Normal, and 28 is Height.
int32_t FPSBrain::GetHungerWeight() const {
    return Kills <= 29 ? Height : Kills > 59 ? Low : Normal;
}
int32_t FPSBrain::GetMindWeight() const {
    return Occupied <= 29 ? Height : Occupied > 59 ? Low : Normal;
}

}  // namespace Scripts
