#include "planner/planner.h"

#include <span>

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

    bool actionsRead = false;
    for (size_t c = candidates_.size(); c-- > 0;) {
        if (Cancelled()) break;
        IGoal* goal = candidates_[c];
        currentGoal_ = goal;
        Precondition* goalState = goal->GetGoalState();
        if (!goalState) continue;
        if (!actionsRead) {
            actions_ = &tables_.For(brain, world, goalState, settings_.IsDebugPlan);
            actionsRead = true;
        }
        if (!settings_.IsUsingDynamicAdtions && !CanReach(world, goalState)) {
            if (OruvelLog::Writes(DebugLevel::Full)) OruvelLog::Inst().Log("无法验证目标");
            continue;
        }
        Node* start = astar_.Start(this, goalState, actions_);
        // The goal node test does not read its argument.
        Node* found = astar_.Run(start, goalState, settings_.MaxIterations, settings_.IsPlanningEarlyExit);
        if (found) found->CalculatePath(path_);  // the path is empty between plans
        // Before the nodes go: the path holds their settings, and the goal's plan copies them.
        const bool planned = !path_.IsEmpty();  // else no plan, or the goal already holds
        if (planned) goal->SetPlan(path_);
        path_.Clear();
        if (settings_.IsDebugPlan)
            astar_.KeepNodesPastPlan();
        else
            astar_.ReleaseNodes();
        if (!planned) continue;
        LogPlan(brain, world, goal);
        EndPlan();
        return Finish(goal, callback);
    }
    EndPlan();
    currentGoal_ = nullptr;
    if (!Cancelled() && OruvelLog::Writes(DebugLevel::Warn))
        OruvelLog::Inst().Warn("Error while calculating plan.");
    return Finish(nullptr, callback);
}

void Planner::EndPlan() {
    if (actions_) actions_->EndPlan();
    actions_ = nullptr;
}

void Planner::WarnNoSettings(IActuator* action) {
    if (OruvelLog::Writes(DebugLevel::Warn))
        OruvelLog::Inst().Warn("Action {0} offers no settings to plan with", {Value(action->GetName())});
}

IGoal* Planner::Finish(IGoal* result, const GoalCallback& callback) {
    isPlanning_ = false;
    // Last: once the callback has run, another thread may already be using the goal and its plan.
    if (callback) callback(result);
    return result;
}

bool Planner::CanReach(Precondition* world, Precondition* goalState) {
    // A goal of booleans is followed as bits, as a search would; any other on a copy.
    ConditionBits goal;
    goalState->ReadBits(goal);
    const bool asBits = goal.AllBoolean();
    KeyBits remainingKeys = goal.keys;
    Precondition* remaining = asBits ? nullptr : goalState->Clone();
    ActuatorStack record;
    record.CurrentState = world;
    record.GoalState = goalState;
    record.Brain = actions_->Brain();
    record.Next = nullptr;
    record.Settings = nullptr;
    ConditionBits effectBits;
    // What the fixed actions achieve of a goal of booleans is known; the walk is then only for the
    // actions that are asked, and for the warning about an action without settings.
    if (asBits) remainingKeys = AndNot(remainingKeys, actions_->FixedAchieved(goal.keys, goal.values));
    std::span<const ActionTable::Entry> walked;
    if (!asBits || !actions_->AllFixed() || actions_->FixedWithoutVariants()) walked = actions_->Entries();
    for (const ActionTable::Entry& entry : walked) {
        IActuator* action = entry.action;
        if (entry.fixed >= 0) {
            // What the action would answer: its first variant, a procedural condition that holds.
            const ActionTable::Fixed& f = actions_->FixedAt(entry.fixed);
            if (!f.variantCount) WarnNoSettings(action);
            record.Settings = f.variantCount ? actions_->Variant(f.firstVariant) : nullptr;
            if (!asBits && f.effects) remaining->ReplaceWithMissingDifference(*f.effects);
            continue;
        }
        settingsScratch_.clear();
        action->GetSettings(record, settingsScratch_);
        if (settingsScratch_.empty()) WarnNoSettings(action);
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
