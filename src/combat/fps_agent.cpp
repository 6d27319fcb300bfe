/*
 * Plans and acts for one bot. Load collects the data provider, actions and sensors from the
 * components on the bot's own object, and has to run before a think can plan. Update lets Think
 * through once per interval; Think passes the provider's world state and goals to the planner,
 * stores the plan in currentActions_ and moves for or performs its head. The state handlers from
 * MakeStates work on that same queue.
 */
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
                              self->thinkingInterval_ =
                                  hard ? THINK_HARD_MODE_INTERVER : THINK_EASY_MODE_INTERVER;
                          }));
    }
    thinkingInterval_ = THINK_HARD_MODE_INTERVER;
}

// Idle and performing replace each other by a pop and a push, while moving is pushed on top of
// performing, so its pop returns to the same action.
void FPSAgent::MakeStates() {
    idleState_ = MakeState([this](FPSFsm& fsm, engine::GameObject*) {
        FPSPlan plan;
        if (!PlanForGoals(plan)) return;
        currentActions_ = std::move(plan);
        fsm.PopState();
        fsm.PushState(performActionState_);
    });
    performActionState_ = MakeState([this](FPSFsm& fsm, engine::GameObject* go) {
        if (currentActions_.empty()) {
            combat::CombatLog().Log("<color=red>Done actions</color>");
            fsm.PopState();
            fsm.PushState(idleState_);
            return;
        }
        // Drops at most one finished action per call; if that empties the plan, control falls
        // through to the switch back to idle.
        if (currentActions_.front()->IsHadDone()) currentActions_.pop_front();
        if (!currentActions_.empty()) {
            FPSAction* head = currentActions_.front();
            if (head->RequireInRange() && !head->IsInRange()) {
                if (IsHasMethod(EEVT::OnCrossFade)) Call(EEVT::OnCrossFade, {Value("Run_1")});
                fsm.PushState(moveToState_);
                return;
            }
            BlackBoard* bb = dataProvider_ ? dataProvider_->GetBlackBoard() : nullptr;
            // True keeps this state for another call; false gives the plan up and returns to idle,
            // which plans afresh.
            if (head->Perform(go, bb)) return;
        }
        fsm.PopState();
        fsm.PushState(idleState_);
    });
    moveToState_ = MakeState([this](FPSFsm& fsm, engine::GameObject* go) {
        if (currentActions_.empty() || !dataProvider_) {
            fsm.PopState();
            return;
        }
        if (dataProvider_->MoveAgent(currentActions_.front(), go, dataProvider_->GetBlackBoard()))
            fsm.PopState();
    });
}

void FPSAgent::Load() {
    stateMachine_ = FPSFsm();
    availableActions_.clear();
    currentActions_.clear();
    planner_ = FPSPlanner();
    dataProvider_ = nullptr;
    engine::GameObject* go = gameObject();
    for (size_t i = 0; i < go->componentCount() && !dataProvider_; ++i)
        dataProvider_ = dynamic_cast<IGoap*>(go->componentAt(i));
    if (dataProvider_) dataProvider_->SetAgent(this);
    MakeStates();
    stateMachine_.PushState(idleState_);
    if (IsHasMethod(EEVT::OnCrossFade)) Call(EEVT::OnCrossFade, {Value("Idle")});
    for (size_t i = 0; i < go->componentCount(); ++i) {
        auto* a = dynamic_cast<FPSAction*>(go->componentAt(i));
        if (!a) continue;
        // InitAction comes first so that IsDataValid judges the initialised action; an invalid one
        // is left out of planning.
        a->InitAction();
        if (a->IsDataValid()) availableActions_.push_back(a);
    }
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (auto* s = dynamic_cast<IFPSSensor*>(go->componentAt(i))) s->InitSensor();
    // Starts the interval here: loaded at 10.0 with an interval of 0.5, the first think comes in a
    // frame later than 10.5.
    currentTime_ = engine::Time::time();
    reportedNoProvider_ = false;
}

void FPSAgent::Update() {
    if (!Property().IsRunning) return;
    float now = engine::Time::time();
    if (now <= currentTime_ + thinkingInterval_) return;
    // Counts from the frame that thought, so lateness is not made up: a think at 10.7 with an
    // interval of 0.5 puts the next one after 11.2.
    currentTime_ = now;
    Think();
}

// Tries the goals in the container's order and stops at the first with a plan, so a later goal is
// not weighed against it. The plan argument is untouched when the result is false.
bool FPSAgent::PlanForGoals(FPSPlan& plan) {
    AIStringBoolDictionary& world = dataProvider_->GetWorldState();
    AIStringBoolDictionary& goals = dataProvider_->CreateGoalState();
    for (const auto& [name, value] : goals) {
        auto found = planner_.MakePlan(gameObject(), availableActions_, world, {name, value}, dataProvider_);
        if (found) {
            plan = std::move(*found);
            return true;
        }
    }
    return false;
}

void FPSAgent::Think() {
    if (!dataProvider_) {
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
    currentActions_ = std::move(plan);
    // Taken before a finished head is dropped, so it names the plan's first action even when the
    // second is the one performed.
    CurrentPeekAction = currentActions_.front()->TypeName();
    if (currentActions_.front()->IsHadDone()) currentActions_.pop_front();
    if (currentActions_.empty()) return;
    FPSAction* next = currentActions_.front();
    BlackBoard* bb = dataProvider_->GetBlackBoard();
    // Moving first and reading the range afterwards lets an action whose range is reached by this
    // move be performed in the same think.
    if (next->RequireInRange()) dataProvider_->MoveAgent(next, gameObject(), bb);
    if (!next->RequireInRange() || next->IsInRange()) next->Perform(gameObject(), bb);
}

void FPSAgent::AddAction(FPSAction* a) {
    // Ignores null and duplicates. Unlike Load, it runs neither InitAction nor IsDataValid, so the
    // caller must pass an action that is ready.
    if (a && std::find(availableActions_.begin(), availableActions_.end(), a) == availableActions_.end())
        availableActions_.push_back(a);
}

FPSAction* FPSAgent::GetAction(const std::string& typeName) {
    for (FPSAction* a : availableActions_)
        if (typeName == a->TypeName()) return a;
    return nullptr;
}

void FPSAgent::RemoveAction(FPSAction* a) {
    std::erase(availableActions_, a);
}

// Resets the state stack to idle whatever its depth; currentActions_ is left as it is.
void FPSAgent::AbortFsm() {
    stateMachine_.ClearState();
    stateMachine_.PushState(idleState_);
}

void FPSAgent::RecordAction(const std::string& typeName) {
    ListActionHistory.push_back(typeName);
    RunningAction = typeName;
}

}  // namespace Scripts
