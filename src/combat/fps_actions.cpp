/*
 * Carries out the steps of a bot's plan: each kind answers whether it may run, then changes the
 * bot's navigation, firing, animation or world facts. Awake loads the fact tables and numbers, and
 * InitAction finds the world-state provider and the agent that the shared helpers use.
 * CheckPrecondition has to come before Perform, since in some kinds it stores what Perform needs,
 * such as the pursuit position. Apart from MoveAction, the kinds end Perform in Performed, which
 * records the step and marks it done.
 */
#include "combat/fps_actions.h"

#include <cmath>

#include "combat/blackboard.h"
#include "combat/bot_interfaces.h"
#include "combat/combat_data_reader.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "combat/fire_components.h"
#include "combat/fps_agent.h"
#include "combat/health_component.h"
#include "combat/object_value.h"
#include "ecs/value_box.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/navigation.h"
#include "engine/random.h"
#include "engine/transform.h"

namespace Scripts {

using namespace GameMain::ECS;

namespace {

engine::GameObject* TargetOf(BlackBoard* bb) {
    static const std::string kTarget = AICond::Data.TargetObject;
    return bb ? combat::ObjectOf<engine::GameObject>(bb->GetData(kTarget)) : nullptr;
}

// The cruise area, given as a transform or as its object; the key is made once (see Robot).
engine::Transform* CruiseAreaOf(BlackBoard* bb) {
    static const std::string kArea = AICond::Data.CruiseAreaTransform;
    if (!bb) return nullptr;
    Value v = bb->GetData(kArea);
    if (auto* t = combat::ObjectOf<engine::Transform>(v)) return t;
    auto* go = combat::ObjectOf<engine::GameObject>(v);
    return go ? go->transform() : nullptr;
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// ---- the base ----------------------------------------------------------------------------------------

void FPSAction::Awake() {
    EntityComponent::Awake();
    dataValid_ = ReadData();
}

// Both tables are read into local lists first, so a broken one leaves both dictionaries untouched.
// A number refused further down comes after they are filled, so IsDataValid, not their content,
// tells whether the action is usable.
bool FPSAction::ReadData() {
    auto refuse = [this](const char* field, const std::string& why) {
        combat::CombatLog().Error("{0} on '{1}': field {2} {3}; the action is left out",
                                  {Value(TypeName()), Value(name()), Value(field), Value(why)});
        return false;
    };
    std::vector<std::pair<std::string, bool>> pre, eff;
    std::string error;
    if (!combat::ReadFactTable(PreconditionData, pre, error)) return refuse("Preconditions", error);
    if (!combat::ReadFactTable(EffectData, eff, error)) return refuse("Effects", error);
    for (auto& [k, v] : pre) preconditions_.Set(k, v);
    for (auto& [k, v] : eff) effects_.Set(k, v);
    if (effects_.Count() == 0)
        return refuse("Effects", "is missing or empty (a step without effects reaches no goal)");
    // The finite test is needed besides the sign test: comparing NaN with 0 gives false, so NaN
    // would otherwise pass as a cost.
    if (!Finite(Cost) || Cost < 0) return refuse("Cost", "must be a number not below 0");
    // Neither number is limited to a range: Risk 0.25 and Return 2 give GetWeight (1 - 0.25) * 2 =
    // 1.5, and a Risk above 1 with a positive Return gives a negative weight.
    if (!Finite(Risk) || !Finite(Return)) return refuse("Risk", "and Return must be numbers");
    if (!Finite(ViewRadius) || ViewRadius < 0) return refuse("ViewRadius", "must be a number not below 0");
    return true;
}

// A live transform wins over the stored position, so a moving target is followed; after DoReset
// clears the transform, the last TargetPosition counts again.
engine::Vector3 FPSAction::GetTargetPos() {
    return TargetTransform ? TargetTransform->position() : TargetPosition;
}

// Takes the first component that implements IGoap. The old provider is cleared first, because the
// loop runs only while none is set.
void FPSAction::InitAction() {
    dataProvider_ = nullptr;
    engine::GameObject* go = gameObject();
    for (size_t i = 0; i < go->componentCount() && !dataProvider_; ++i)
        dataProvider_ = dynamic_cast<IGoap*>(go->componentAt(i));
    agent_ = go->GetComponent<FPSAgent>();
}

// TargetPosition is kept. IsDone is cleared through the virtual Reset, so a kind that overrides
// Reset must clear it too.
void FPSAction::DoReset() {
    IsAlreadyInRange = false;
    TargetTransform = nullptr;
    Reset();
}

// An existing key keeps its value: adding a key as true and then as false returns false and leaves
// true in place.
bool FPSAction::AddPrecondition(const std::string& key, bool value) {
    if (preconditions_.ContainsKey(key)) return false;
    preconditions_.Add(key, value);
    return true;
}
void FPSAction::RemovePrecondition(const std::string& key) {
    preconditions_.Remove(key);
}
bool FPSAction::AddEffect(const std::string& key, bool value) {
    if (effects_.ContainsKey(key)) return false;
    effects_.Add(key, value);
    return true;
}
void FPSAction::RemoveEffect(const std::string& key) {
    effects_.Remove(key);
}

// Returns true in every case, so a Perform can end with it. Without an FPSAgent the step still
// counts as done, and a null TargetTransform clears the agent's aim.
bool FPSAction::Performed() {
    if (auto* agent = dynamic_cast<FPSAgent*>(agent_)) {
        agent->RecordAction(TypeName());
        agent->AimTransform = TargetTransform;
    }
    IsDone = true;
    return true;
}

// The fallback dictionary is one static shared by all actions without a provider, so writes into
// it would leak between bots; SetFact tests the provider itself and drops the fact instead.
AIStringBoolDictionary& FPSAction::World() {
    static AIStringBoolDictionary none;
    return dataProvider_ ? dataProvider_->GetWorldState() : none;
}

void FPSAction::SetFact(const char* fact, bool value) {
    if (dataProvider_) dataProvider_->GetWorldState().Set(fact, value);
}

engine::NavMeshAgent* FPSAction::NavAgent() const {
    return gameObject()->GetComponent<engine::NavMeshAgent>();
}

// The obstacle goes off before the agent comes on, and comes back only after the agent is off. In
// any other order both would be active on one object, and the bot would block itself.
void FPSAction::SetNavigating(bool on) {
    auto* obstacle = gameObject()->GetComponent<engine::NavMeshObstacle>();
    if (on && obstacle) obstacle->set_enabled(false);
    if (auto* agent = NavAgent()) agent->set_enabled(on);
    if (!on && obstacle) obstacle->set_enabled(true);
}

// A bot without an animator simply shows nothing.
void FPSAction::CrossFade(const char* state) {
    if (IsHasMethod(EEVT::OnCrossFade)) Call(EEVT::OnCrossFade, {Value(state)});
}

// ---- the kinds ---------------------------------------------------------------------------------------

CeaseAction::CeaseAction() = default;
bool CeaseAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    return true;
}
bool CeaseAction::Perform(engine::GameObject*, BlackBoard*) {
    combat::CombatLog().Log("Perform:{0}", {Value(TypeName())});
    Call(EEVT::OnCeaseFire, {});
    // Firing stops and the target is dropped together, so a later FireAction has to name its
    // target again. ReloadAction stops only the firing and keeps the target.
    if (auto* fire = gameObject()->GetComponent<RobotFireComponent>()) {
        fire->IsFire = false;
        fire->FollowComponent = nullptr;
    }
    SetFact(AICond::IsCruising, false);
    return Performed();
}
bool CeaseAction::RequireInRange() {
    return false;
}
bool CeaseAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    return true;
}

CruiseAction::CruiseAction() = default;
// Never vetoes the step, only refreshes IsCruiseDone. With the area at (0,0,0), the bot at (3,0,4)
// and ViewRadius 6, the distance is 5 and the fact becomes true; without an area it becomes false.
bool CruiseAction::CheckPrecondition(engine::GameObject* agent, BlackBoard* bb) {
    World();
    engine::Transform* area = CruiseAreaOf(bb);
    bool done = area && engine::Vector3::Distance(area->position(), transform()->position()) <= ViewRadius;
    SetFact(AICond::IsCruiseDone, done);
    return true;
}
bool CruiseAction::Perform(engine::GameObject*, BlackBoard* bb) {
    SetNavigating(true);
    engine::Transform* area = CruiseAreaOf(bb);
    engine::Vector3 centre = area ? area->position() : transform()->position();
    // The point is drawn from a square, not a circle: with ViewRadius 10 a corner lies about 14.1
    // from the centre, outside the distance CheckPrecondition counts as arrived. The height is
    // that of the centre.
    TargetPosition = {centre.x + engine::Random::Range(-ViewRadius, ViewRadius), centre.y,
                      centre.z + engine::Random::Range(-ViewRadius, ViewRadius)};
    if (auto* nav = NavAgent()) nav->SetDestination(TargetPosition);
    CrossFade("Run_1");
    SetFact(AICond::IsCruising, true);
    return Performed();
}
bool CruiseAction::RequireInRange() {
    return false;
}
bool CruiseAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    return true;
}

DieAction::DieAction() = default;
bool DieAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    return true;
}
bool DieAction::Perform(engine::GameObject*, BlackBoard*) {
    SetFact(AICond::IsCruising, false);
    auto* health = gameObject()->GetComponent<HealthComponent>();
    engine::Vector3 direction = health ? health->DamageDirection : engine::Vector3();
    Call(EEVT::OnNpcDie, {Value(true), GameMain::ECS::Box(direction)});
    return Performed();
}
bool DieAction::RequireInRange() {
    return false;
}
bool DieAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    return true;
}

FireAction::FireAction() {
    ViewRadius = 18;
}
bool FireAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    return true;
}
bool FireAction::Perform(engine::GameObject*, BlackBoard* bb) {
    SetNavigating(false);
    CrossFade("Fire");
    if (auto* fire = gameObject()->GetComponent<RobotFireComponent>()) {
        fire->IsFire = true;
        fire->IsFireRandom = true;
        engine::GameObject* target = TargetOf(bb);
        fire->FollowComponent = target ? target->GetComponent<HealthComponent>() : nullptr;
    }
    SetFact(AICond::IsCruising, false);
    return Performed();
}
bool FireAction::RequireInRange() {
    return false;
}
bool FireAction::MoveAgent(engine::GameObject* agent, BlackBoard*) {
    if (!TargetTransform) return false;
    // At exactly 18, the default radius here and in PursuitAction, this holds while pursuit also
    // still applies, so no distance falls between the two.
    return engine::Vector3::Distance(TargetTransform->position(), transform()->position()) <= ViewRadius;
}

IdleAction::IdleAction() = default;
bool IdleAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    return true;
}
bool IdleAction::Perform(engine::GameObject*, BlackBoard*) {
    // Sending the agent to its own position ends its walk. The check is needed because FireAction
    // and ReloadAction leave the agent disabled.
    if (auto* nav = NavAgent(); nav && nav->isActiveAndEnabled())
        nav->SetDestination(transform()->position());
    CrossFade("Idle");
    SetFact(AICond::IsIdling, true);
    return Performed();
}
bool IdleAction::RequireInRange() {
    return false;
}
bool IdleAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    return true;
}

MoveAction::MoveAction() = default;
bool MoveAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    return true;
}
bool MoveAction::Perform(engine::GameObject*, BlackBoard*) {
    // Performed is not called, so IsDone stays as it was and the aim is unchanged; only the
    // running action's name is set on the agent.
    if (auto* agent = dynamic_cast<FPSAgent*>(agent_)) agent->RunningAction = TypeName();
    CrossFade("Run_1");
    return true;
}
bool MoveAction::RequireInRange() {
    return true;
}
bool MoveAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    if (!TargetTransform) return false;
    return engine::Vector3::Distance(TargetTransform->position(), transform()->position()) < ViewRadius;
}

PursuitAction::PursuitAction() {
    ViewRadius = 18;
}
// Chooses the goal that Perform later walks to, so it must run first. At distance 20 with radius
// 18 it stores the target's position and returns true; at 12 it stores the bot's own position and
// returns false.
bool PursuitAction::CheckPrecondition(engine::GameObject*, BlackBoard* bb) {
    World();
    engine::GameObject* target = TargetOf(bb);
    if (!target) return false;
    engine::Vector3 at = target->transform()->position();
    bool far = engine::Vector3::Distance(transform()->position(), at) >= ViewRadius;
    TargetPosition = far ? at : transform()->position();
    return far;
}
bool PursuitAction::Perform(engine::GameObject*, BlackBoard*) {
    SetNavigating(true);
    if (auto* nav = NavAgent()) nav->SetDestination(TargetPosition);
    CrossFade("Run_1");
    SetFact(AICond::IsCruising, false);
    return Performed();
}
bool PursuitAction::RequireInRange() {
    return false;
}
bool PursuitAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    return false;
}

ReliveAction::ReliveAction() = default;
bool ReliveAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    TargetPosition = transform()->position();
    auto* health = gameObject()->GetComponent<HealthComponent>();
    float now = engine::Time::time();
    if (health && health->CurrentHP > 0) {
        // Each check on a living bot moves this time forward, so the wait counts from the last
        // check that saw it alive. If that was at 40 s, revival is refused at 55 s and allowed
        // just after.
        CurrentDieTime = now;
        return false;
    }
    return now > CurrentDieTime + kReviveDelay;
}
bool ReliveAction::Perform(engine::GameObject*, BlackBoard*) {
    Call(EEVT::OnNpcDie, {Value(false)});
    if (auto* health = gameObject()->GetComponent<HealthComponent>()) {
        health->CurrentHP = health->MaxHP;
        SetFact(AICond::IsLiving, health->CurrentHP > 0);
    }
    return Performed();
}
bool ReliveAction::RequireInRange() {
    return false;
}
bool ReliveAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    return true;
}

ReloadAction::ReloadAction() = default;
bool ReloadAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    return true;
}
bool ReloadAction::Perform(engine::GameObject*, BlackBoard*) {
    SetNavigating(false);
    if (auto* fire = gameObject()->GetComponent<RobotFireComponent>()) fire->IsFire = false;
    SetFact(AICond::IsReloading, true);
    SetFact(AICond::IsCruising, false);
    CrossFade("Filling");
    return Performed();
}
bool ReloadAction::RequireInRange() {
    return false;
}
bool ReloadAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    return true;
}

WanderAction::WanderAction() {
    ViewRadius = 5;
}
void WanderAction::Load() {
    navAgent_ = gameObject()->GetComponent<engine::NavMeshAgent>();
    TargetPosition = transform()->position();
}
// When there is no mesh, or none within ViewRadius of the random point, wanderPos_ keeps its
// earlier value and Perform reuses it.
void WanderAction::PickDestination() {
    NewDest = engine::Random::insideUnitSphere() * ViewRadius + transform()->position();
    engine::NavMeshHit hit;
    if (engine::NavMesh::HasMesh() && engine::NavMesh::SamplePosition(NewDest, hit, ViewRadius))
        wanderPos_ = hit.position;
}
// Refuses while a walk is under way; the pending path is tested first, since the remaining
// distance means little until the path is computed. A passing check draws a new point, so checking
// again changes the destination.
bool WanderAction::CheckPrecondition(engine::GameObject*, BlackBoard*) {
    World();
    engine::NavMeshAgent* nav = navAgent_.get();
    if (nav) {
        if (nav->pathPending()) return false;
        if (nav->remainingDistance() > nav->stoppingDistance) return false;
        if (nav->hasPath() && nav->velocity().sqrMagnitude() > 0) return false;
    }
    PickDestination();
    return true;
}
bool WanderAction::Perform(engine::GameObject*, BlackBoard*) {
    TargetPosition = wanderPos_;
    return Performed();
}
bool WanderAction::RequireInRange() {
    return true;
}
bool WanderAction::MoveAgent(engine::GameObject*, BlackBoard*) {
    if (!TargetTransform) return false;
    return engine::Vector3::Distance(TargetTransform->position(), transform()->position()) < ViewRadius;
}

}  // namespace Scripts
