// Planner: the goal loop. For one brain it picks the possible goals, tries them from the highest
// priority down, checks that the actions can reach each at all, and runs the search; the first goal
// that gets a plan of at least one step wins and receives the plan.
//
// A planner serves one request at a time and belongs to one planner thread (or to the main thread).
// Once its pools and lists are warm, a call allocates nothing unless the level asks for log lines.
#pragma once

#include <atomic>
#include <vector>

#include "planner/agent_interfaces.h"
#include "planner/astar.h"
#include "planner/plan.h"
#include "planner/planner_setting.h"

namespace Oruvel {

class Planner : public IPlanner {
public:
    explicit Planner(const PlannerSetting& settings = PlannerSetting());

    // The goal that got a plan (now in its GetPlan()), or none. callback, when given, gets the same
    // result before the call returns. currentPlan is carried and does not change the result.
    IGoal* Plan(IBrain* brain, IGoal* blackListGoal, const Oruvel::Plan* currentPlan,
                const GoalCallback& callback) override;
    IGoal* GetCurrentGoal() override { return currentGoal_; }
    IBrain* GetCurrentBrain() override { return currentBrain_; }
    // True from creation until the first Plan call ends, and during every later call.
    bool IsPlanning() override { return isPlanning_.load(); }
    const PlannerSetting& GetSettings() override { return settings_; }

    // While *cancel reads true, a running Plan call stops at its next search step and returns none.
    void SetCancelToken(const std::atomic<bool>* cancel);
    AStar& Engine() { return astar_; }

private:
    IGoal* Finish(IGoal* result, const GoalCallback& callback);
    bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
    // Whether the actions' effects, taken one after another, leave nothing of goalState that the
    // world does not already satisfy.
    bool CanReach(Precondition* world, Precondition* goalState);
    // The brain's table lets go of the plan's brain and world state.
    void EndPlan();
    static void WarnNoSettings(IActuator* action);
    void LogPlan(IBrain* brain, Precondition* world, IGoal* goal);

    PlannerSetting settings_;
    AStar astar_;
    IGoal* currentGoal_ = nullptr;
    IBrain* currentBrain_ = nullptr;
    std::atomic<bool> isPlanning_{true};
    const std::atomic<bool>* cancel_ = nullptr;
    std::vector<IGoal*> candidates_;
    ActionTables tables_;
    ActionTable* actions_ = nullptr;  // the brain's actions, taken at the first goal of a call
    SettingsList settingsScratch_;
    // The plan found, holding the nodes' settings until the goal has copied them.
    Oruvel::Plan path_{Oruvel::Plan::Borrowing{}};
};

}  // namespace Oruvel
