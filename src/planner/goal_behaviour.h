// GoalBehaviour: a goal on the agent's object — a wanted state, a priority, and the plan the planner
// last found for it.
#pragma once

#include <string>

#include "ecs/entity_component.h"
#include "planner/agent_interfaces.h"
#include "planner/plan.h"

namespace Oruvel {

class GoalBehaviour : public GameMain::ECS::EntityComponent, public IGoal {
    ENGINE_COMPONENT("Oruvel.GoalBehaviour")
public:
    GoalBehaviour();
    ~GoalBehaviour() override;

    // "Plan(" + each action as "'{0}'" + ", " between them + ")".
    static std::string PlanToString(const Oruvel::Plan& plan);

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    // Does nothing: a derived goal may keep the callback and report its end through it.
    void Run(GoalCallback callback) override {}
    Oruvel::Plan& GetPlan() override { return plan_; }
    void SetPlan(const Oruvel::Plan& plan) override { plan_ = plan; }
    // Remembers the planner that considers the goal.
    void Precalcuation(IPlanner* planner) override { planner_ = planner; }
    bool IsGoalPossible() override { return IsWarnPossibleGoal; }
    Precondition* GetGoalState() override { return goal_; }
    float GetPriority() override { return Priority; }
    float GetErrorDelay() override { return ErrorDelay; }
    // "FPS Goal('{0}')" with the name.
    std::string ToString() const override;
    // Gives the wanted state back to the pool.
    void OnDispose();

    IPlanner* GetPlanner() const { return planner_; }

    // The goal is possible.
    bool IsWarnPossibleGoal = true;
    float Priority = 1;
    // Seconds of black-listing after a failure.
    float ErrorDelay = 0.5f;

    void Awake() override;
    void OnDestroy() override;

private:
    std::string name_;
    Precondition* goal_;
    IPlanner* planner_ = nullptr;
    Oruvel::Plan plan_;
};

}  // namespace Oruvel
