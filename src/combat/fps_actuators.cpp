/*
 * Connects the Oruvel planner to the bot: actuators state the settings and effects they offer for
 * a goal and then do the work, while the memory holds the world facts and runs the sensors.
 * GetSettings turns a goal into settings, CheckProceduralCondition rejects an actuator whose
 * needed key is absent, and OnExecute acts and reports the outcome. The overrides call the base
 * OnExecute before they report, because it is the base that receives the callbacks.
 */
#include "combat/fps_actuators.h"

#include "combat/ai_state_machine.h"
#include "combat/object_value.h"
#include "combat/weapon_component.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "planner/condition_vector.h"
#include "planner/oruvel_log.h"
#include "planner/precondition.h"

namespace Scripts {

using namespace GameMain::ECS;
using Oruvel::Precondition;

// ---- the shared scheme -------------------------------------------------------------------------------

void PositionActuator::GetSettings(Oruvel::ActuatorStack& stackData, Oruvel::SettingsList& out) {
    // A goal with isAtPosition gives the objective directly. A goal that asks for
    // reconcilePosition and nothing else sends the bot back to startPosition from the world state;
    // with further facts in the goal that branch is skipped. The start stays an empty Value when
    // brain, memory or world state is null.
    Precondition* goal = stackData.GoalState;
    if (goal && goal->IsHasKey("isAtPosition")) {
        Settings()->Set("objectivePosition", goal->GetValue("isAtPosition"));
    } else if (goal && goal->Count() == 1 && goal->IsHasKey("reconcilePosition")) {
        Value start;
        if (Oruvel::IBrain* brain = stackData.Brain)
            if (Oruvel::IMemory* memory = brain->GetMemory())
                if (Precondition* world = memory->GetWorldState()) start = world->GetValue("startPosition");
        Settings()->Set("objectivePosition", start);
        Settings()->Set("reconcilePosition", Value(true));
    }
    ActuatorComponent::GetSettings(stackData, out);
}

Precondition* PositionActuator::GetEffects(Oruvel::ActuatorStack& stackData) {
    // Promises the very position the settings ask for, so the effect matches the goal:
    // objectivePosition (4,0,2) becomes isAtPosition (4,0,2). Without an objective the effects are
    // cleared and the actuator offers nothing to the planner.
    Precondition* effects = Effects();
    Precondition* settings = stackData.Settings;
    if (settings && settings->IsHasKey("objectivePosition")) {
        effects->Set("isAtPosition", settings->GetValue("objectivePosition"));
        if (settings->IsHasKey("reconcilePosition")) effects->Set("reconcilePosition", Value(true));
    } else {
        effects->Clear();
    }
    return effects;
}

void PositionActuator::CrossFadeAnimator(const char* state) {
    if (Animator) Animator->CrossFade(state, 0, 0);
}

// The result tells only whether the key Weapon is there. A value under it that is not a
// WeaponComponent reloads nothing and still gives true; a null goal counts as a missing key.
bool PositionActuator::ReloadGoalWeapon(Precondition* goalState) {
    if (!goalState || !goalState->IsHasKey("Weapon")) {
        Oruvel::OruvelLog::Inst().Error("not found the key: Weapon");
        return false;
    }
    if (auto* weapon = combat::ObjectOf<WeaponComponent>(goalState->GetValue("Weapon"))) weapon->Reload();
    return true;
}

// ---- attack and go-to-enemy --------------------------------------------------------------------------

void AttackActuator::Awake() {
    ActuatorComponent::Awake();
    Preconditions()->Set("HurtEnemy", Value(true));
    Effects()->Set("GotoEnemy", Value("isAt"));
}

// The base check comes first, and the null test guards IsHasKey. The key's presence is enough; its
// value is not read.
bool AttackActuator::CheckProceduralCondition(Oruvel::ActuatorStack& stackData) {
    return ActuatorComponent::CheckProceduralCondition(stackData) && stackData.Settings &&
           stackData.Settings->IsHasKey("IsHasAmmo");
}

void AttackActuator::OnEnter(Oruvel::IActuator* previousAction, Oruvel::IActuator* nextAction,
                             Precondition* settings, Precondition* goalState) {
    ActuatorComponent::OnEnter(previousAction, nextAction, settings, goalState);
    CrossFadeAnimator("Filling");
    ReportDone();
}

void AttackActuator::OnExecute(Oruvel::IActuator* previous, Oruvel::IActuator* next, Precondition* settings,
                               Precondition* goalState, Oruvel::ActionCallback onEvtDone,
                               Oruvel::ActionCallback onEvtFail) {
    // The callbacks are moved into the base call, so the parameters must not be used below it; the
    // outcome goes out through ReportDone or ReportFailure.
    ActuatorComponent::OnExecute(previous, next, settings, goalState, std::move(onEvtDone),
                                 std::move(onEvtFail));
    if (ReloadGoalWeapon(goalState))
        ReportDone();
    else
        ReportFailure();
}

void GotoEnemyActuator::Awake() {
    ActuatorComponent::Awake();
    for (const char* p : {"IsCloseToEnemy", "IsCanMove", "IsHasEnemy"}) Preconditions()->Set(p, Value(true));
    Effects()->Set("Enemy", Value());
}

void GotoEnemyActuator::OnEnter(Oruvel::IActuator* previousAction, Oruvel::IActuator* nextAction,
                                Precondition* settings, Precondition* goalState) {
    ActuatorComponent::OnEnter(previousAction, nextAction, settings, goalState);
    ReportDone();
}

// ---- movement ----------------------------------------------------------------------------------------

void MovementActuator::Awake() {
    ActuatorComponent::Awake();
    goto_ = gameObject()->GetComponent<AiStateGoto>();
}

bool MovementActuator::CheckProceduralCondition(Oruvel::ActuatorStack& stackData) {
    return ActuatorComponent::CheckProceduralCondition(stackData) && stackData.Settings &&
           stackData.Settings->IsHasKey("objectivePosition");
}

// Distance to walk plus twice Cost: from (0,0,0) to (3,0,4) with Cost 1 gives 5 + 2 = 7. If either
// position is missing or cannot be read, the distance counts as 0 and the result is 2, so an
// unknown way looks cheap.
float MovementActuator::GetCost(Oruvel::ActuatorStack& stackData) {
    float distance = 0;
    engine::Vector3 objective, at;
    if (stackData.Settings && stackData.CurrentState &&
        Oruvel::ReadVector(stackData.Settings->GetValue("objectivePosition"), objective) &&
        Oruvel::ReadVector(stackData.CurrentState->GetValue("isAtPosition"), at))
        distance = engine::Vector3::Distance(objective, at);
    return distance + Cost * 2;
}

void MovementActuator::OnExecute(Oruvel::IActuator* previous, Oruvel::IActuator* next, Precondition* settings,
                                 Precondition* goalState, Oruvel::ActionCallback onEvtDone,
                                 Oruvel::ActionCallback onEvtFail) {
    ActuatorComponent::OnExecute(previous, next, settings, goalState, std::move(onEvtDone),
                                 std::move(onEvtFail));
    engine::Vector3 objective;
    if (!Settings()->IsHasKey("objectivePosition") ||
        !Oruvel::ReadVector(Settings()->GetValue("objectivePosition"), objective))
        return;
    if (!goto_) {
        ReportFailure();
        return;
    }
    // The walk can outlast this component, so the callbacks hold a Ref and test it before use; a
    // bare this could point to a destroyed object by then.
    engine::Ref<MovementActuator> self(this);
    goto_->GoTo(
        objective,
        [self] {
            if (!self) return;
            Oruvel::OruvelLog::Inst().Log("Success----------------------------------------------------");
            self->CrossFadeAnimator("Waik_1");
            self->ReportDone();
        },
        [self] {
            if (self) self->ReportFailure();
        });
}

// ---- reload ------------------------------------------------------------------------------------------

bool ReloadActuator::CheckProceduralCondition(Oruvel::ActuatorStack& stackData) {
    return ActuatorComponent::CheckProceduralCondition(stackData) && stackData.Settings &&
           stackData.Settings->IsHasKey("IsHasAmmo");
}

// Ammunition is promised only when the settings ask for it; otherwise the effects are cleared, so
// a reload is not offered for unrelated goals.
Precondition* ReloadActuator::GetEffects(Oruvel::ActuatorStack& stackData) {
    Precondition* effects = Effects();
    if (stackData.Settings && stackData.Settings->IsHasKey("IsHasAmmo"))
        effects->Set("IsHasAmmo", Value(true));
    else
        effects->Clear();
    return effects;
}

void ReloadActuator::OnEnter(Oruvel::IActuator* previousAction, Oruvel::IActuator* nextAction,
                             Precondition* settings, Precondition* goalState) {
    ActuatorComponent::OnEnter(previousAction, nextAction, settings, goalState);
    if (Animator) Animator->CrossFade("Filling", 0, 0);
    ReportDone();
}

void ReloadActuator::OnExecute(Oruvel::IActuator* previous, Oruvel::IActuator* next, Precondition* settings,
                               Precondition* goalState, Oruvel::ActionCallback onEvtDone,
                               Oruvel::ActionCallback onEvtFail) {
    ActuatorComponent::OnExecute(previous, next, settings, goalState, std::move(onEvtDone),
                                 std::move(onEvtFail));
    if (!goalState || !goalState->IsHasKey("Weapon")) {
        Oruvel::OruvelLog::Inst().Error("not found the key: Weapon");
        ReportFailure();
        return;
    }
    if (!Settings()->IsHasKey("IsHasAmmo")) return;
    if (auto* weapon = combat::ObjectOf<WeaponComponent>(goalState->GetValue("Weapon"))) weapon->Reload();
    ReportDone();
}

// ---- memory and goal ---------------------------------------------------------------------------------

void FPSMemory::Awake() {
    MemoryComponent::Awake();
    for (const char* f : {"IsHasAmmo", "IsUnderAttack", "IsHasEnemyAround", "IsHasGroup", "IsHasTask"})
        GetWorldState()->Set(f, Value(true));
}

void FPSMemory::Start() {
    // Clearing first keeps a second Start from listing sensors twice. The pointers are raw, so the
    // sensors must stay on the object as long as this memory updates.
    sensors_.clear();
    engine::GameObject* go = gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* s = dynamic_cast<Oruvel::ISensor*>(go->componentAt(i))) {
            s->SetMemory(this);
            sensors_.push_back(s);
        }
}

void FPSMemory::Update() {
    // With a SensorUpdateDelay of 0.5, sensors that run at 10.0 run again on the first frame after
    // 10.5. The next time is counted from now, so a long frame causes one update and no burst to
    // catch up.
    float now = engine::Time::time();
    if (now <= coolDown_) return;
    coolDown_ = now + SensorUpdateDelay;
    for (Oruvel::ISensor* s : sensors_) s->UpdateSensor();
}

void CollectResourceGoal::Awake() {
    GoalBehaviour::Awake();
    SetWarnDelay(2);
    SetName(TypeName());
    // While both facts are in the goal, PositionActuator does not take its reconcilePosition
    // branch, which wants that fact alone.
    GetGoalState()->Set("HurtEnemy", Value(true));
    GetGoalState()->Set("reconcilePosition", Value(true));
}

std::string CollectResourceGoal::ToString() const {
    return Format("FPS Goal('{0}', '{1}')", {Value(GetName()), Value(ResourceName)});
}

}  // namespace Scripts
