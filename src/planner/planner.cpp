#include "planner/planner.h"

#include "engine/trace.h"
#include "planner/oruvel_log.h"

namespace Oruvel {

using GameMain::ECS::Value;

Planner::Planner(const PlannerSetting& settings) : settings_(settings), astar_(settings.MaxIterations) {}

void Planner::SetCancelToken(const std::atomic<bool>* cancel) {
    cancel_ = cancel;
    astar_.SetCancelToken(cancel);
}

IGoal* Planner::Plan(IBrain* brain, IGoal* blackListGoal, const Oruvel::Plan* currentPlan,
                     const GoalCallback& callback) {
    engine::TraceSpan span("Planner.Plan");
    if (OruvelLog::Writes(DebugLevel::Full))
        OruvelLog::Inst().Log("Staring planning  calcuation for brain:{0}",
                              {Value(brain ? brain->ToString() : std::string("null"))});
    isPlanning_ = true;
    currentBrain_ = brain;
    currentGoal_ = nullptr;

    IMemory* memory = brain ? brain->GetMemory() : nullptr;
    Precondition* world = memory ? memory->GetWorldState() : nullptr;
    if (!world) {
        if (OruvelLog::Writes(DebugLevel::Error))
            OruvelLog::Inst().Error(
                "Planner: brain {0} has no memory with a world state; nothing to plan from",
                {Value(brain ? brain->ToString() : std::string("null"))});
        return Finish(nullptr, callback);
    }

    // Possible goals, lowest priority first; a stable insertion sort keeps equal priorities in list
    // order, so of two equal goals the later one is tried first.
    candidates_.clear();
    for (IGoal* goal : brain->GetGoalsSet()) {
        if (!goal || goal == blackListGoal) continue;
        goal->Precalcuation(this);
        if (!goal->IsGoalPossible()) continue;
        float priority = goal->GetPriority();
        size_t at = candidates_.size();
        candidates_.push_back(goal);
        while (at > 0 && candidates_[at - 1]->GetPriority() > priority) {
            candidates_[at] = candidates_[at - 1];
            --at;
        }
        candidates_[at] = goal;
    }

    for (size_t c = candidates_.size(); c-- > 0;) {
        if (Cancelled()) break;
        IGoal* goal = candidates_[c];
        currentGoal_ = goal;
        Precondition* goalState = goal->GetGoalState();
        if (!goalState) continue;
        if (!settings_.IsUsingDynamicAdtions && !CanReach(brain, world, goalState)) {
            if (OruvelLog::Writes(DebugLevel::Full)) OruvelLog::Inst().Log("无法验证目标");
            continue;
        }
        Node* start = Node::Instantiate(this, goalState, nullptr, nullptr, nullptr);
        Node* found =
            astar_.Run(start, start->Goal(), settings_.MaxIterations, settings_.IsPlanningEarlyExit);
        path_.Clear();
        if (found) found->CalculatePath(path_);
        if (!settings_.IsDebugPlan) astar_.ReleaseNodes();
        if (path_.IsEmpty()) continue;  // no plan, or the goal already holds
        goal->SetPlan(path_);
        path_.Clear();
        LogPlan(brain, world, goal);
        return Finish(goal, callback);
    }
    currentGoal_ = nullptr;
    if (!Cancelled() && OruvelLog::Writes(DebugLevel::Warn))
        OruvelLog::Inst().Warn("Error while calculating plan.");
    return Finish(nullptr, callback);
}

IGoal* Planner::Finish(IGoal* result, const GoalCallback& callback) {
    isPlanning_ = false;
    // Last: once the callback has run, another thread may already be using the goal and its plan.
    if (callback) callback(result);
    return result;
}

bool Planner::CanReach(IBrain* brain, Precondition* world, Precondition* goalState) {
    // A goal of booleans is followed as bits, as a search would; any other on a copy.
    ConditionBits goal;
    goalState->ReadBits(goal);
    const bool asBits = goal.AllBoolean();
    KeyBits remainingKeys = goal.keys;
    Precondition* remaining = asBits ? nullptr : goalState->Clone();
    ActuatorStack record;
    record.CurrentState = world;
    record.GoalState = goalState;
    record.Brain = brain;
    record.Next = nullptr;
    record.Settings = nullptr;
    ConditionBits effectBits;
    for (IActuator* action : brain->GetActionsSet()) {
        settingsScratch_.clear();
        action->GetSettings(record, settingsScratch_);
        if (settingsScratch_.empty() && OruvelLog::Writes(DebugLevel::Warn))
            OruvelLog::Inst().Warn("Action {0} offers no settings to plan with", {Value(action->GetName())});
        record.Settings = settingsScratch_.empty() ? nullptr : settingsScratch_.front();
        if (!action->CheckProceduralCondition(record)) continue;
        Precondition* effects = action->GetEffects(record);
        if (!effects) continue;
        if (!asBits) {
            remaining->ReplaceWithMissingDifference(*effects);
            continue;
        }
        effects->ReadSets(effectBits);
        remainingKeys = AndNot(remainingKeys, effectBits.bools & ~(goal.values ^ effectBits.values));
    }
    if (!asBits) {
        bool reachable = remaining->MissingDifference(*world, 0) == 0;
        remaining->Recycle();
        return reachable;
    }
    ConditionBits held;
    world->ReadSets(held);
    return !AndNot(remainingKeys, held.bools & ~(goal.values ^ held.values)).Any();
}

void Planner::LogPlan(IBrain* brain, Precondition* world, IGoal* goal) {
    if (!OruvelLog::Writes(DebugLevel::Full)) return;
    const Oruvel::Plan& plan = goal->GetPlan();
    OruvelLog::Inst().Log(" Calculated plan for goal '{0}', plan length: {1}",
                          {Value(goal->ToString()), Value(plan.Count())});
    ActuatorStack record;
    record.CurrentState = world;
    record.GoalState = goal->GetGoalState();
    record.Brain = brain;
    record.Next = nullptr;
    int i = 0;
    for (const ActuatorState& step : plan.Steps()) {
        record.Settings = step.Settings;
        OruvelLog::Inst().Log("Planner {0} {1}", {Value(i++), Value(step.Actuator->ToString(record))});
    }
}

}  // namespace Oruvel
