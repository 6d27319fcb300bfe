/*
 * Drives an agent from planning to execution: it collects the goals and actions on its object,
 * asks the planner for a goal with a plan, and runs that plan one action at a time.
 * CalculateNewGoal starts a request and OnDonePlanning adopts its result. PushAction then moves to
 * the next step each time the running action reports its end, and asks for a new goal when the
 * steps run out. Failures, better goals and destroyed parts lead back to planning, at once or
 * through a due flag that Update serves after the delay.
 */
#include "planner/brain_behaviour.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "planner/oruvel_log.h"
#include "planner/planner_mgr.h"

namespace Oruvel {

using GameMain::ECS::Value;

BrainBehaviour::BrainBehaviour() {
    onActionDone_ = [this](IActuator* a) { WarnActionEnd(a); };
    onActionFail_ = [this](IActuator* a) { WarnActionFailure(a); };
    onGoalEnd_ = [this](IGoal* g) { WarnGoalEnd(g); };
    onDonePlanning_ = [this](IGoal* g) { OnDonePlanning(g); };
}

BrainBehaviour::~BrainBehaviour() {
    PlannerMgr::ForgetBrain(this);
}

float BrainBehaviour::Now() {
    return engine::Time::time();
}

void BrainBehaviour::Awake() {
    EntityComponent::Awake();
    if (name_.empty()) name_ = TypeName();
    // Far enough in the past that the first unforced calculation passes the delay: at time 0 with
    // a delay of 0.5, 100 seconds seem to have gone by.
    LastCalculationTime = -100;
    goalBlackList_.clear();
}

void BrainBehaviour::Start() {
    listGoals_ = gameObject()->GetComponents<IGoal>();
    listActions_ = gameObject()->GetComponents<IActuator>();
    memory_ = gameObject()->GetComponent<IMemory>();
    isPossibleGoalsDirty_ = true;
    if (IsCalculateNewGoalOnStart) CalculateNewGoal(true);
}

void BrainBehaviour::Update() {
    if (isCalculationDue_ && !IsPlanning() && Now() - LastCalculationTime > CalculationDelay) {
        isCalculationDue_ = false;
        CalculateNewGoal(false);
    }
}

// Unlike StopPlan this keeps startingPlan_, so the steps it lists still get OnExit when the next
// plan is adopted. Without a current goal, PushAction takes no further step from it.
void BrainBehaviour::OnDisable() {
    if (!currentActionState_.Actuator) return;
    currentActionState_.Actuator->Exit(nullptr);
    currentGoal_ = nullptr;
    currentActionState_ = ActuatorState();
}

void BrainBehaviour::OnDestroy() {
    PlannerMgr::ForgetBrain(this);
    isStartedPlanning_ = false;
    currentPlanWorker_ = Work();
}

// Returns whether a request was started. forceStart skips only the delay, never the check for
// planning under way. With a delay of 0.5 and the last calculation at 10.0, an unforced call at
// 10.3 is refused.
bool BrainBehaviour::CalculateNewGoal(bool forceStart) {
    if (IsPlanning()) return false;
    float now = Now();
    if (!forceStart && now - LastCalculationTime <= CalculationDelay) return false;
    LastCalculationTime = now;
    isInterruptOnNextTimeTransition_ = false;
    isCalculationDue_ = false;
    UpdatePossibleGoals();
    isStartedPlanning_ = true;
    if (PlannerMgr* mgr = PlannerMgr::Current())
        currentPlanWorker_ = mgr->Plan(this, nullptr, &startingPlan_, onDonePlanning_);
    return true;
}

// A request refused for the delay is remembered for Update; one made while planning is under way
// is dropped.
void BrainBehaviour::RequestNewGoal() {
    if (!CalculateNewGoal(false) && !IsPlanning()) isCalculationDue_ = true;
}

void BrainBehaviour::UpdatePossibleGoals() {
    isPossibleGoalsDirty_ = false;
    listPossibleGoals_.clear();
    float now = Now();
    for (IGoal* goal : listGoals_) {
        auto listed = goalBlackList_.find(goal);
        if (listed != goalBlackList_.end()) {
            // The entry holds the time the ban ends; a goal is offered again, and its entry
            // erased, once that time is reached.
            if (listed->second > now) continue;
            goalBlackList_.erase(listed);
        }
        listPossibleGoals_.push_back(goal);
    }
}

const std::vector<IGoal*>& BrainBehaviour::GetGoalsSet() {
    if (isPossibleGoalsDirty_) UpdatePossibleGoals();
    return listPossibleGoals_;
}

// Without a new goal the running action and its plan carry on untouched. Otherwise the old action
// exits, the old steps get OnExit, the new ones OnEnter, and only then do the goal and the first
// step start.
void BrainBehaviour::OnDonePlanning(IGoal* newGoal) {
    isStartedPlanning_ = false;
    currentPlanWorker_ = Work();
    if (!newGoal) {
        if (!currentGoal_ && OruvelLog::Writes(DebugLevel::Warn))
            OruvelLog::Inst().Warn("Brain " + ToString() + " could not find a plan");
        return;
    }
    if (currentActionState_.Actuator) currentActionState_.Actuator->Exit(nullptr);
    currentGoal_ = newGoal;
    // Cleared so that PushAction sees no previous action and does not call Exit on the old one a
    // second time.
    currentActionState_ = ActuatorState();
    Precondition* goalState = newGoal->GetGoalState();

    const std::vector<ActuatorState>& previous = startingPlan_.Steps();
    for (size_t i = 0; i < previous.size(); ++i)
        previous[i].Actuator->OnExit(i > 0 ? previous[i - 1].Actuator : nullptr,
                                     i + 1 < previous.size() ? previous[i + 1].Actuator : nullptr,
                                     previous[i].Settings, goalState);

    startingPlan_ = newGoal->GetPlan();
    // Cleared between the two loops: OnExit can still read the old plan's values, and values set
    // in OnEnter survive.
    ClearPlanValues();
    const std::vector<ActuatorState>& steps = startingPlan_.Steps();
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i].Actuator->OnEnter(i > 0 ? steps[i - 1].Actuator : nullptr,
                                   i + 1 < steps.size() ? steps[i + 1].Actuator : nullptr, steps[i].Settings,
                                   goalState);
    newGoal->Run(onGoalEnd_);
    PushAction();
}

// With an interruption pending, the remaining steps are left alone and a new goal is requested;
// the action just ended stays current until a plan replaces it. When no step is left, the last
// action gets Exit with itself as the next action.
void BrainBehaviour::PushAction() {
    if (!isInterruptOnNextTimeTransition_) {
        ActuatorState step = currentGoal_ ? startingPlan_.Dequeue() : ActuatorState();
        if (step.Actuator) {
            IActuator* previous = currentActionState_.Actuator;
            // Set before Exit and OnExecute run, so an action that reports done from within
            // OnExecute already counts as current and WarnActionEnd advances the plan.
            currentActionState_ = step;
            IActuator* next = startingPlan_.Peek().Actuator;
            if (previous) previous->Exit(step.Actuator);
            step.Actuator->OnExecute(previous, next, step.Settings, currentGoal_->GetGoalState(),
                                     onActionDone_, onActionFail_);
            return;
        }
        if (currentActionState_.Actuator) {
            currentActionState_.Actuator->Exit(currentActionState_.Actuator);
            currentActionState_ = ActuatorState();
        }
    }
    RequestNewGoal();
}

// Late reports from actions that are no longer current are ignored, so they cannot skip a step.
void BrainBehaviour::WarnActionEnd(IActuator* thisAct) {
    if (thisAct && thisAct == currentActionState_.Actuator) PushAction();
}

void BrainBehaviour::WarnActionFailure(IActuator* thisAct) {
    if (currentActionState_.Actuator && currentActionState_.Actuator != thisAct) {
        if (OruvelLog::Writes(DebugLevel::Full))
            OruvelLog::Inst().Log("Action {0} warned for failure but is not current action.",
                                  {Value(thisAct ? thisAct->ToString() : std::string("null"))});
        return;
    }
    // Listed before the new calculation, which rebuilds the possible goals from this list. A
    // failure at 20 with an error delay of 5 keeps the goal out until 25.
    if (IsBlackListGoalOnFailure && currentGoal_)
        goalBlackList_[currentGoal_] = Now() + currentGoal_->GetErrorDelay();
    CalculateNewGoal(true);
}

void BrainBehaviour::WarnPossibleGoal(IGoal* goal) {
    if (!goal) return;
    if (IActuator* running = currentActionState_.Actuator) {
        // Only a strictly higher priority disturbs a running action; an equal one changes nothing.
        if (currentGoal_ && !(goal->GetPriority() > currentGoal_->GetPriority())) return;
        if (!running->IsInterruptable()) {
            // The action is asked to yield and keeps running; the flag makes PushAction replan at
            // its end instead of taking the next step. Starting a calculation clears the flag.
            isInterruptOnNextTimeTransition_ = true;
            running->AskForInterruption();
            return;
        }
    }
    RequestNewGoal();
}

void BrainBehaviour::WarnGoalEnd(IGoal* goal) {
    if (goal && goal == currentGoal_) {
        RequestNewGoal();
        return;
    }
    if (OruvelLog::Writes(DebugLevel::Warn))
        OruvelLog::Inst().Warn("[GoapAgent] Goal {0} warned for end but is not current goal.",
                               {Value(goal ? goal->ToString() : std::string("null"))});
}

Value BrainBehaviour::GetPlanValue(std::string_view key) {
    auto it = planValues_.find(key);
    if (it != planValues_.end()) return it->second;
    if (OruvelLog::Writes(DebugLevel::Error))
        OruvelLog::Inst().Error("{0}: plan value '{1}' was never set", {Value(ToString()), Value(key)});
    return Value();
}

void BrainBehaviour::SetPlanValue(std::string_view key, const Value& value) {
    auto it = planValues_.find(key);
    if (it != planValues_.end())
        it->second = value;
    else
        planValues_.emplace(std::string(key), value);
}

bool BrainBehaviour::IsHasPlanValue(std::string_view key) {
    return planValues_.find(key) != planValues_.end();
}

std::string BrainBehaviour::ToString() const {
    return GameMain::ECS::Format("FPSBrain ('{0}')", {Value(name_)});
}

// Drops the plan without calling OnExit on its steps and without asking for a new goal.
void BrainBehaviour::StopPlan() {
    if (currentActionState_.Actuator) currentActionState_.Actuator->Exit(nullptr);
    currentActionState_ = ActuatorState();
    currentGoal_ = nullptr;
    startingPlan_.Clear();
}

// Called while the part is being destroyed, so every pointer the brain keeps to it must go. The
// planner side is let go first, before the lists it reads are changed. A part may be goal, action
// and memory at once, hence the separate tests.
void BrainBehaviour::ForgetPart(engine::Component* part) {
    PlannerMgr::ForgetBrain(this);
    if (isStartedPlanning_) {
        isStartedPlanning_ = false;
        currentPlanWorker_ = Work();
        isCalculationDue_ = true;  // plan again without the part once the delay allows
    }
    auto* goal = dynamic_cast<IGoal*>(part);
    auto* action = dynamic_cast<IActuator*>(part);
    if (goal) {
        listGoals_.erase(std::remove(listGoals_.begin(), listGoals_.end(), goal), listGoals_.end());
        goalBlackList_.erase(goal);
        isPossibleGoalsDirty_ = true;
        if (goal == currentGoal_) StopPlan();
    }
    if (action) {
        listActions_.erase(std::remove(listActions_.begin(), listActions_.end(), action), listActions_.end());
        const auto& steps = startingPlan_.Steps();
        // Any step counts, not just the running one, since a later step would lead PushAction to a
        // destroyed action.
        bool used = std::any_of(steps.begin(), steps.end(),
                                [action](const ActuatorState& s) { return s.Actuator == action; });
        if (used) {
            // Its Exit is not called: it is being destroyed.
            if (currentActionState_.Actuator == action) currentActionState_ = ActuatorState();
            StopPlan();
        }
    }
    // For a part that is no memory the cast gives null, which matches only when memory_ is already
    // null.
    if (dynamic_cast<IMemory*>(part) == memory_) memory_ = nullptr;
}

}  // namespace Oruvel
