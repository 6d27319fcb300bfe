#include "combat/fps_agent.h"

#include <algorithm>

#include "combat/blackboard.h"
#include "combat/combat_host.h"
#include "combat/combat_vocab.h"
#include "combat/fps_actions.h"
#include "ecs/method.h"
#include "engine/game_object.h"
#include "engine/game_time.h"

namespace Scripts {

using namespace GameMain::ECS;

void FPSAgent::Awake() {
    EntityComponent::Awake();
    if (Context* ctx = combat::GameCtx()) {
        ctx->AttatchP(GCP::Diffcult, Value(false));
        ctx->BindProperty(GCP::Diffcult, MakeListener([self = engine::Ref<FPSAgent>(this)](
                                                          std::string_view, const Value&, const Value& now) {
                              if (!self) return;
                              bool hard = now.kind() == ValueKind::Boolean && now.AsBoolean();
                              self->_ThinkingInterval =
                                  hard ? THINK_HARD_MODE_INTERVER : THINK_EASY_MODE_INTERVER;
                          }));
    }
    _ThinkingInterval = THINK_HARD_MODE_INTERVER;
}

void FPSAgent::MakeStates() {
    _IdleState = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        FPSPlan plan;
        if (!PlanForGoals(plan)) return;
        _CurrentActions = std::move(plan);
        fsm.PopState();
        fsm.PushState(_PerformActionState);
    });
    _PerformActionState = MakeState([this](FPSFsm& fsm, engine::GameObject* go) {
        if (_CurrentActions.empty()) {
            combat::CombatLog().Log("<color=red>Done actions</color>");
            fsm.PopState();
            fsm.PushState(_IdleState);
            return;
        }
        if (_CurrentActions.front()->IsHadDone()) _CurrentActions.pop_front();
        if (!_CurrentActions.empty()) {
            FPSAction* head = _CurrentActions.front();
            if (head->RequireInRange() && !head->IsInRange()) {
                if (IsHasMethod(EEVT::OnCrossFade)) Call(EEVT::OnCrossFade, {Value("Run_1")});
                fsm.PushState(_MoveToState);
                return;
            }
            BlackBoard* bb = _DataProvider ? _DataProvider->GetBlackBoard() : nullptr;
            if (head->Perform(go, bb)) return;
        }
        fsm.PopState();
        fsm.PushState(_IdleState);
    });
    _MoveToState = MakeState([this](FPSFsm& fsm, engine::GameObject* go) {
        if (_CurrentActions.empty() || !_DataProvider) {
            fsm.PopState();
            return;
        }
        if (_DataProvider->MoveAgent(_CurrentActions.front(), go, _DataProvider->GetBlackBoard()))
            fsm.PopState();
    });
}

void FPSAgent::Load() {
    _StateMachine = FPSFsm();
    _AvailableActions.clear();
    _CurrentActions.clear();
    _Planner = FPSPlanner();
    _DataProvider = nullptr;
    engine::GameObject* go = gameObject();
    for (size_t i = 0; i < go->componentCount() && !_DataProvider; ++i)
        _DataProvider = dynamic_cast<IGoap*>(go->componentAt(i));
    if (_DataProvider) _DataProvider->SetAgent(this);
    MakeStates();
    _StateMachine.PushState(_IdleState);
    if (IsHasMethod(EEVT::OnCrossFade)) Call(EEVT::OnCrossFade, {Value("Idle")});
    for (size_t i = 0; i < go->componentCount(); ++i) {
        auto* a = dynamic_cast<FPSAction*>(go->componentAt(i));
        if (!a) continue;
        a->InitAction();
        if (a->IsDataValid()) _AvailableActions.push_back(a);
    }
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* s = dynamic_cast<IFPSSensor*>(go->componentAt(i))) s->InitSensor();
    _CurrentTime = engine::Time::time();
    reportedNoProvider_ = false;
}

void FPSAgent::Update() {
    if (!Property().IsRunning) return;
    float now = engine::Time::time();
    if (now <= _CurrentTime + _ThinkingInterval) return;
    _CurrentTime = now;
    Think();
}

bool FPSAgent::PlanForGoals(FPSPlan& plan) {
    AIStringBoolDictionary& world = _DataProvider->GetWorldState();
    AIStringBoolDictionary& goals = _DataProvider->CreateGoalState();
    for (const auto& [name, value] : goals) {
        auto found = _Planner.MakePlan(gameObject(), _AvailableActions, world, {name, value}, _DataProvider);
        if (found) {
            plan = std::move(*found);
            return true;
        }
    }
    return false;
}

void FPSAgent::Think() {
    if (!_DataProvider) {
        if (!reportedNoProvider_) {
            combat::CombatLog().Error(
                "FPSAgent on '{0}': no data provider (an IGoap component such as Soldier) on "
                "the object; the bot does not think",
                {Value(name())});
            reportedNoProvider_ = true;
        }
        return;
    }
    FPSPlan plan;
    if (!PlanForGoals(plan)) return;
    ++PlanCount;
    _CurrentActions = std::move(plan);
    CurrentPeekAction = _CurrentActions.front()->TypeName();
    if (_CurrentActions.front()->IsHadDone()) _CurrentActions.pop_front();
    if (_CurrentActions.empty()) return;
    FPSAction* next = _CurrentActions.front();
    BlackBoard* bb = _DataProvider->GetBlackBoard();
    if (next->RequireInRange()) _DataProvider->MoveAgent(next, gameObject(), bb);
    if (!next->RequireInRange() || next->IsInRange()) next->Perform(gameObject(), bb);
}

void FPSAgent::AddAction(FPSAction* a) {
    if (a && std::find(_AvailableActions.begin(), _AvailableActions.end(), a) == _AvailableActions.end())
        _AvailableActions.push_back(a);
}

FPSAction* FPSAgent::GetAction(const std::string& typeName) {
    for (FPSAction* a : _AvailableActions)
        if (typeName == a->TypeName()) return a;
    return nullptr;
}

void FPSAgent::RemoveAction(FPSAction* a) {
    std::erase(_AvailableActions, a);
}

void FPSAgent::AbortFsm() {
    _StateMachine.ClearState();
    _StateMachine.PushState(_IdleState);
}

void FPSAgent::RecordAction(const std::string& typeName) {
    ListActionHistory.push_back(typeName);
    RunningAction = typeName;
}

}  // namespace Scripts
