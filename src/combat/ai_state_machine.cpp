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
    transitions_.clear();
}

const char* StateMachine::TypeOf(IAiState* s) {
    auto* c = dynamic_cast<engine::Component*>(s);
    return c ? c->TypeName() : "";
}

void StateMachine::Enable(IAiState* s, bool on) {
    if (auto* c = dynamic_cast<engine::Component*>(s)) c->set_enabled(on);
}

IAiState* StateMachine::CurrentState() const {
    if (EnableStackedState) return CurrentStateStack.empty() ? nullptr : CurrentStateStack.back();
    return _CurrentState;
}

void StateMachine::Awake() {
    EntityComponent::Awake();
    set_enabled(true);
}

void StateMachine::Start() {
    engine::GameObject* go = gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* s = dynamic_cast<IAiState*>(go->componentAt(i))) {
            _DictState[TypeOf(s)] = s;
            Enable(s, false);
        }
    Switch(InitialState);
}

void StateMachine::AddState(IAiState* state) {
    if (state) _DictState[TypeOf(state)] = state;
}

IAiState* StateMachine::GetState(const StateType& typ) const {
    auto it = _DictState.find(typ);
    return it == _DictState.end() ? nullptr : it->second;
}

void StateMachine::AddGenericTransition(AiTransition::Check func, int32_t priority) {
    GenericTransitions.push_back(std::make_shared<AiTransition>(priority, std::move(func)));
}

void StateMachine::SortTransitions(IAiState* s) {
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
        if (!permitLoopTransition && TypeOf(cur) == typ) return;
        Enable(cur, false);
        cur->OnExit();
    }
    if (EnableStackedState)
        CurrentStateStack.push_back(next);
    else
        _CurrentState = next;
    Enable(next, true);
    next->OnEnter();
    if (IsOrderTransitions) SortTransitions(next);
}

void StateMachine::Check() {
    IAiState* cur = CurrentState();
    for (size_t i = GenericTransitions.size(); i-- > 0;)
        if (auto typ = GenericTransitions[i]->CheckTransition(cur)) {
            Switch(*typ);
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

Value StateMachine::GetValue(const std::string& key) const {
    auto it = _DictValues.find(key);
    return it == _DictValues.end() ? Value() : it->second;
}

Value StateMachine::GetGlobalValue(const std::string& key) {
    auto it = GlobalValues.find(key);
    return it == GlobalValues.end() ? Value() : it->second;
}

// ---- go-to -------------------------------------------------------------------------------------------

void AiStateGoto::Awake() {
    AiState::Awake();
    _RigidBody = IsUseRigidbody ? gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    _NavAgent = gameObject()->GetComponent<engine::NavMeshAgent>();
}

void AiStateGoto::GoTo(std::optional<engine::Vector3> position, Report onMovement, Report onFailure) {
    _ObjectiveVec3 = position;
    _ObjectiveTransform = nullptr;
    _GoTo(std::move(onMovement), std::move(onFailure));
}

void AiStateGoto::GoTo(engine::Transform* t, Report onDoneMovement, Report onFailure) {
    _ObjectiveTransform = t;
    _GoTo(std::move(onDoneMovement), std::move(onFailure));
}

void AiStateGoto::_GoTo(Report onDoneMovement, Report onFailure) {
    _CurrentState = EM_GOTO_STATE::Pulsed;
    stuckPositionKept_ = false;
    _OnEvtDoneMovement = std::move(onDoneMovement);
    _OnEvtFailureMovment = std::move(onFailure);
}

void AiStateGoto::SetSM(StateMachine* sm) {
    AiState::SetSM(sm);
    if (!sm) return;
    if (auto* idle = dynamic_cast<AiStateIdle*>(sm->GetState(AiStateIdle::kTypeName)))
        idle->ListTransition().push_back(
            std::make_shared<AiTransition>(_Priority, [this](IAiState* s) { return GetTransition(s); }));
    ListTransition().push_back(
        std::make_shared<AiTransition>(_Priority, [this](IAiState* s) { return DoneTransition(s); }));
}

std::optional<StateType> AiStateGoto::GetTransition(IAiState*) {
    if (_CurrentState == EM_GOTO_STATE::Pulsed) return StateType(kTypeName);
    return std::nullopt;
}

std::optional<StateType> AiStateGoto::DoneTransition(IAiState*) {
    if (_CurrentState == EM_GOTO_STATE::Success || _CurrentState == EM_GOTO_STATE::Failure)
        return StateType(AiStateIdle::kTypeName);
    return std::nullopt;
}

void AiStateGoto::OnEnter() {
    _CurrentState = EM_GOTO_STATE::Active;
}

void AiStateGoto::OnExit() {
    // Each report once: a later exit without a new request says nothing.
    Report report = _CurrentState == EM_GOTO_STATE::Success ? std::move(_OnEvtDoneMovement)
                                                            : std::move(_OnEvtFailureMovment);
    _OnEvtDoneMovement = nullptr;
    _OnEvtFailureMovment = nullptr;
    if (report) report();
}

void AiStateGoto::Update() {
    if (!IsWorkInPhysicsStep) Tick();
}
void AiStateGoto::FixedUpdate() {
    if (IsWorkInPhysicsStep) Tick();
}

void AiStateGoto::Tick() {
    if (_CurrentState != EM_GOTO_STATE::Active && _CurrentState != EM_GOTO_STATE::Pulsed) return;
    if (_ObjectiveTransform)
        MoveTo(_ObjectiveTransform->position());
    else if (_ObjectiveVec3)
        MoveTo(*_ObjectiveVec3);
}

void AiStateGoto::MoveTo(engine::Vector3 position) {
    engine::Vector3 me = transform()->position();
    engine::Vector3 d = position - me;
    engine::Vector3 v = d.normalized() * GetSpeed();
    if (IsUseRigidbody && _RigidBody) {
        if (IsUseRigidbodyVelocity)
            _RigidBody->set_velocity(v);
        else
            _RigidBody->MovePosition(me + v * engine::Time::deltaTime());
        if (_NavAgent && _NavAgent->isActiveAndEnabled())
            _NavAgent->SetDestination(me + v * engine::Time::deltaTime());
    }
    if (_NavAgent && _NavAgent->isActiveAndEnabled() && _NavAgent->destination() != position)
        _NavAgent->SetDestination(position);
    if (d.sqrMagnitude() <= MinPowDistanceToObjective)
        _CurrentState = EM_GOTO_STATE::Success;
    else if (IsCheckForStruct && CheckForStruct())
        _CurrentState = EM_GOTO_STATE::Failure;
}

bool AiStateGoto::CheckForStruct() {
    float now = engine::Time::time();
    if (now < _StuckCheckCoolDown) return false;
    _StuckCheckCoolDown = now + StructCheckDeley;
    engine::Vector3 here = transform()->position();
    if (stuckPositionKept_ &&
        engine::Vector3::Distance(_LastStuckCheckUpdatePosition, here) < MaxStuckDistance) {
        Oruvel::OruvelLog::Inst().Log("CheckForStruct() ");
        return true;
    }
    _LastStuckCheckUpdatePosition = here;
    stuckPositionKept_ = true;
    return false;
}

}  // namespace Scripts
