/*
 * Runs a character's behaviour as a set of state components of which the machine makes one
 * current. Each physics step, Check asks the transitions for a state type and Switch leaves the
 * old state and enters the new one. AiStateGoto plugs into this with its own status: GoTo marks a
 * request, a transition placed on the idle state sees it and switches over, Tick moves the
 * character until it arrives or is stuck, and a second transition leads back to idle. The caller's
 * report runs on the way out, in OnExit.
 */
#include "combat/ai_state_machine.h"

#include <algorithm>

#include "combat/combat_host.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/navigation.h"
#include "engine/transform.h"
#include "planner/oruvel_log.h"

namespace Scripts {

using namespace GameMain::ECS;

std::map<std::string, Value> StateMachine::GlobalValues;

void AiState::Awake() {
    EntityComponent::Awake();
    // Transitions added before Awake are lost here, so SetSM has to come after it.
    transitions_.clear();
}

// The result is the key of dictState_. A null state, or one that is not a component, gives an
// empty string.
const char* StateMachine::TypeOf(IAiState* s) {
    auto* c = dynamic_cast<engine::Component*>(s);
    return c ? c->TypeName() : "";
}

void StateMachine::Enable(IAiState* s, bool on) {
    if (auto* c = dynamic_cast<engine::Component*>(s)) c->set_enabled(on);
}

IAiState* StateMachine::CurrentState() const {
    if (EnableStackedState) return CurrentStateStack.empty() ? nullptr : CurrentStateStack.back();
    return currentState_;
}

void StateMachine::Awake() {
    EntityComponent::Awake();
    set_enabled(true);
}

void StateMachine::Start() {
    engine::GameObject* go = gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* s = dynamic_cast<IAiState*>(go->componentAt(i))) {
            // One state is kept per type name: a second component of the same type replaces the
            // first in the map, though both are disabled.
            dictState_[TypeOf(s)] = s;
            Enable(s, false);
        }
    // Comes after the loop, because Switch can only find states that are already in the map, and
    // the loop would disable the initial state again.
    Switch(InitialState);
}

void StateMachine::AddState(IAiState* state) {
    if (state) dictState_[TypeOf(state)] = state;
}

IAiState* StateMachine::GetState(const StateType& typ) const {
    auto it = dictState_.find(typ);
    return it == dictState_.end() ? nullptr : it->second;
}

void StateMachine::AddGenericTransition(AiTransition::Check func, int32_t priority) {
    GenericTransitions.push_back(std::make_shared<AiTransition>(priority, std::move(func)));
}

void StateMachine::SortTransitions(IAiState* s) {
    // A stable sort, so transitions of equal priority keep the order in which they were added.
    std::stable_sort(s->ListTransition().begin(), s->ListTransition().end(),
                     [](const AiTransitionPtr& a, const AiTransitionPtr& b) {
                         return a->GetPriority() > b->GetPriority();
                     });
}

void StateMachine::Switch(const StateType& typ) {
    IAiState* next = GetState(typ);
    if (!next) {
        Oruvel::OruvelLog::Inst().Error(
            "[StateMachine] Error: there is no state of the type {0} to switch to.", {Value(typ)});
        return;
    }
    if (IAiState* cur = CurrentState()) {
        // With permitLoopTransition set, switching to the current type is a real restart: the
        // state gets OnExit and then OnEnter.
        if (!permitLoopTransition && TypeOf(cur) == typ) return;
        Enable(cur, false);
        cur->OnExit();
    }
    if (EnableStackedState)
        CurrentStateStack.push_back(next);
    else
        currentState_ = next;
    Enable(next, true);
    next->OnEnter();
    // Done after OnEnter, so transitions that OnEnter adds to its own list are sorted too.
    if (IsOrderTransitions) SortTransitions(next);
}

// Generic transitions go before the current state's own and are asked even when there is no
// current state, so their checks must accept null. Both lists are walked from the last entry to
// the first, and the first answer wins.
void StateMachine::Check() {
    IAiState* cur = CurrentState();
    for (size_t i = GenericTransitions.size(); i-- > 0;)
        if (auto typ = GenericTransitions[i]->CheckTransition(cur)) {
            Switch(*typ);
            // At most one switch is made per call. Going on would use cur and its list after the
            // state has already changed.
            return;
        }
    if (!cur) return;
    auto& list = cur->ListTransition();
    for (size_t i = list.size(); i-- > 0;)
        if (auto typ = list[i]->CheckTransition(cur)) {
            Switch(*typ);
            return;
        }
}

void StateMachine::PopState() {
    if (!EnableStackedState) {
        Oruvel::OruvelLog::Inst().Error(
            "[StateMachine] Error: Trying to pop a state from a state machine with disable stacked states.");
        return;
    }
    // The bottom state must stay, or the machine would have no current state. With idle below
    // go-to, a pop leaves idle, which is enabled and gets OnEnter again.
    if (CurrentStateStack.size() < 2) {
        Oruvel::OruvelLog::Inst().Error(
            "[StateMachine] Error: Trying to pop the last state of a state machine.");
        return;
    }
    IAiState* top = CurrentStateStack.back();
    top->OnExit();
    CurrentStateStack.pop_back();
    Enable(top, false);
    IAiState* now = CurrentStateStack.back();
    Enable(now, true);
    now->OnEnter();
}

void StateMachine::OnDisable() {
    if (IAiState* cur = CurrentState()) cur->OnExit();
}

// A missing key gives an empty Value, just as a stored empty one does; IsHasValue tells them
// apart.
Value StateMachine::GetValue(const std::string& key) const {
    auto it = dictValues_.find(key);
    return it == dictValues_.end() ? Value() : it->second;
}

Value StateMachine::GetGlobalValue(const std::string& key) {
    auto it = GlobalValues.find(key);
    return it == GlobalValues.end() ? Value() : it->second;
}

// ---- go-to -------------------------------------------------------------------------------------------

void AiStateGoto::Awake() {
    AiState::Awake();
    // Looked up only here, so IsUseRigidbody must be set before Awake. MoveTo tests the pointer as
    // well as the flag.
    rigidBody_ = IsUseRigidbody ? gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    navAgent_ = gameObject()->GetComponent<engine::NavMeshAgent>();
}

void AiStateGoto::GoTo(std::optional<engine::Vector3> position, Report onMovement, Report onFailure) {
    objectiveVec3_ = position;
    // Tick prefers the transform, so an old one has to be cleared or the new position would be
    // ignored.
    objectiveTransform_ = nullptr;
    GoToStoredTarget(std::move(onMovement), std::move(onFailure));
}

void AiStateGoto::GoTo(engine::Transform* t, Report onDoneMovement, Report onFailure) {
    objectiveTransform_ = t;
    GoToStoredTarget(std::move(onDoneMovement), std::move(onFailure));
}

// Replaces a running request as well: reports not yet made are dropped without being called, and
// since Tick also accepts Pulsed, the walk goes on to the new target without leaving the state.
void AiStateGoto::GoToStoredTarget(Report onDoneMovement, Report onFailure) {
    currentState_ = EM_GOTO_STATE::Pulsed;
    stuckPositionKept_ = false;
    OnEvtDoneMovement = std::move(onDoneMovement);
    onEvtFailureMovment_ = std::move(onFailure);
}

// The idle state must already be known to the machine, through Start or AddState, or nothing will
// lead from idle to this state. Each call with a machine adds the transitions again.
void AiStateGoto::SetSM(StateMachine* sm) {
    AiState::SetSM(sm);
    if (!sm) return;
    if (auto* idle = dynamic_cast<AiStateIdle*>(sm->GetState(AiStateIdle::kTypeName)))
        idle->ListTransition().push_back(
            std::make_shared<AiTransition>(priority_, [this](IAiState* s) { return GetTransition(s); }));
    ListTransition().push_back(
        std::make_shared<AiTransition>(priority_, [this](IAiState* s) { return DoneTransition(s); }));
}

std::optional<StateType> AiStateGoto::GetTransition(IAiState*) {
    if (currentState_ == EM_GOTO_STATE::Pulsed) return StateType(kTypeName);
    return std::nullopt;
}

std::optional<StateType> AiStateGoto::DoneTransition(IAiState*) {
    if (currentState_ == EM_GOTO_STATE::Success || currentState_ == EM_GOTO_STATE::Failure)
        return StateType(AiStateIdle::kTypeName);
    return std::nullopt;
}

void AiStateGoto::OnEnter() {
    currentState_ = EM_GOTO_STATE::Active;
}

void AiStateGoto::OnExit() {
    // Each report once: a later exit without a new request says nothing.
    Report report = currentState_ == EM_GOTO_STATE::Success ? std::move(OnEvtDoneMovement)
                                                            : std::move(onEvtFailureMovment_);
    // Both are emptied before the call, so a report that calls GoTo itself can store new reports
    // without losing them. An exit in any status but Success, such as a switch made halfway, runs
    // the failure report.
    OnEvtDoneMovement = nullptr;
    onEvtFailureMovment_ = nullptr;
    if (report) report();
}

void AiStateGoto::Update() {
    if (!IsWorkInPhysicsStep) Tick();
}
void AiStateGoto::FixedUpdate() {
    if (IsWorkInPhysicsStep) Tick();
}

void AiStateGoto::Tick() {
    if (currentState_ != EM_GOTO_STATE::Active && currentState_ != EM_GOTO_STATE::Pulsed) return;
    if (objectiveTransform_)
        MoveTo(objectiveTransform_->position());
    else if (objectiveVec3_)
        MoveTo(*objectiveVec3_);
}

void AiStateGoto::MoveTo(engine::Vector3 position) {
    engine::Vector3 me = transform()->position();
    engine::Vector3 d = position - me;
    engine::Vector3 v = d.normalized() * GetSpeed();
    if (IsUseRigidbody && rigidBody_) {
        if (IsUseRigidbodyVelocity)
            rigidBody_->set_velocity(v);
        else
            rigidBody_->MovePosition(me + v * engine::Time::deltaTime());
        if (navAgent_ && navAgent_->isActiveAndEnabled())
            navAgent_->SetDestination(me + v * engine::Time::deltaTime());
    }
    if (navAgent_ && navAgent_->isActiveAndEnabled() && navAgent_->destination() != position)
        navAgent_->SetDestination(position);
    // Compares squared distances: the default 0.5 means arrival within about 0.71 units. Arrival
    // is tested first, so it wins over being stuck in the same tick.
    if (d.sqrMagnitude() <= MinPowDistanceToObjective)
        currentState_ = EM_GOTO_STATE::Success;
    else if (IsCheckForStruct && CheckForStruct())
        currentState_ = EM_GOTO_STATE::Failure;
}

bool AiStateGoto::CheckForStruct() {
    float now = engine::Time::time();
    if (now < stuckCheckCoolDown_) return false;
    // With the defaults, a place noted at 5 s is compared at 6 s: having moved 0.05 counts as
    // stuck, while 0.3 makes the new place the one to compare with. The time is not reset by a new
    // request, so its first check may have to wait.
    stuckCheckCoolDown_ = now + StructCheckDeley;
    engine::Vector3 here = transform()->position();
    if (stuckPositionKept_ &&
        engine::Vector3::Distance(lastStuckCheckUpdatePosition_, here) < MaxStuckDistance) {
        Oruvel::OruvelLog::Inst().Log("CheckForStruct() ");
        return true;
    }
    lastStuckCheckUpdatePosition_ = here;
    stuckPositionKept_ = true;
    return false;
}

}  // namespace Scripts
