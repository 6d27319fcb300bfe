// BrainBehaviour: the agent's brain — it collects the goals, actions and memory of its object, asks
// the planner manager for a plan, adopts the result, and runs the plan action by action, planning
// again when an action fails, the plan ends, the goal ends or a more urgent goal comes up.
//
//   CalculateNewGoal(force)   starts planning (posts the request to PlannerMgr::Current(), if any)
//   OnDonePlanning(goal)      adopts a result; the callback of the request
//   WarnActionEnd / WarnActionFailure / WarnPossibleGoal / WarnGoalEnd   the reports that drive it
//   ForgetPart(component)     a goal, action or memory of the object is going away
//
// The brain runs its own copy of the adopted plan (with copies of the steps' settings), so a later
// search that gives the same goal a new plan on a worker thread never touches the running one.
// Planning that the protocol asks for while the calculation delay has not passed yet is not lost: the
// brain starts it in its update once the delay is over.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ecs/entity_component.h"
#include "planner/agent_interfaces.h"
#include "planner/plan.h"
#include "planner/planner_thread.h"

namespace Oruvel {

class BrainBehaviour : public GameMain::ECS::EntityComponent, public IBrain {
    ENGINE_COMPONENT("Oruvel.BrainBehaviour")
public:
    BrainBehaviour();
    ~BrainBehaviour() override;

    // A planning request is out and has no result yet.
    bool IsPlanning() const { return isStartedPlanning_ && !currentPlanWorker_.NewGoal; }
    // Starts planning unless a request is out or, without force, unless no more than CalculationDelay
    // seconds of game time passed since the last start. True when planning started.
    bool CalculateNewGoal(bool forceStart);
    // Adopts a planning result; none keeps a running plan.
    void OnDonePlanning(IGoal* newGoal);

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    IGoal* GetCurrentGoal() override { return currentGoal_; }
    IMemory* GetMemory() override { return memory_; }
    bool IsActive() override { return enabled(); }
    const Oruvel::Plan& GetStartingPlan() override { return startingPlan_; }
    // The value; none (with an error line) when the key was never set.
    GameMain::ECS::Value GetPlanValue(std::string_view key) override;
    void SetPlanValue(std::string_view key, const GameMain::ECS::Value& value) override;
    bool IsHasPlanValue(std::string_view key) override;
    void ClearPlanValues() { planValues_.clear(); }
    // The possible goals, recomputed first if marked dirty.
    const std::vector<IGoal*>& GetGoalsSet() override;
    const std::vector<IActuator*>& GetActionsSet() override { return listActions_; }
    Precondition* InstantiateNewState() override { return Precondition::Instantiate(); }
    void WarnActionEnd(IActuator* thisAct) override;
    void WarnActionFailure(IActuator* thisAct) override;
    void WarnPossibleGoal(IGoal* goal) override;
    void WarnGoalEnd(IGoal* goal);
    // "FPSBrain ('{0}')" with the name.
    std::string ToString() const override;

    // A goal, action or memory component of this object is being destroyed: no worker plans with it
    // any more when this returns, it leaves the brain's lists, and a plan that uses it stops.
    void ForgetPart(engine::Component* part);

    // The step that runs (no actuator when none), the request that is out, the black list.
    const ActuatorState& CurrentActionState() const { return currentActionState_; }
    const Work& CurrentPlanWorker() const { return currentPlanWorker_; }
    bool IsBlackListed(IGoal* goal) const { return goalBlackList_.count(goal) > 0; }
    bool IsInterruptOnNextTimeTransition() const { return isInterruptOnNextTimeTransition_; }

    // Minimum seconds of game time between two unforced planning starts.
    float CalculationDelay = 0.5f;
    // Black-list the current goal for its error delay when an action fails.
    bool IsBlackListGoalOnFailure = false;
    bool IsCalculateNewGoalOnStart = true;
    // Game time of the last planning start.
    float LastCalculationTime = -100;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdatePossibleGoals();
    void PushAction();
    // CalculateNewGoal(false) for the protocol; refused by the delay, it is kept for Update.
    void RequestNewGoal();
    // Drops the running plan: the running action exits, nothing is current.
    void StopPlan();
    static float Now();

    std::string name_;
    std::vector<IGoal*> listGoals_;
    std::vector<IActuator*> listActions_;
    IMemory* memory_ = nullptr;
    IGoal* currentGoal_ = nullptr;
    ActuatorState currentActionState_;
    std::map<IGoal*, float> goalBlackList_;
    std::vector<IGoal*> listPossibleGoals_;
    bool isPossibleGoalsDirty_ = true;
    Oruvel::Plan startingPlan_;
    std::map<std::string, GameMain::ECS::Value, std::less<>> planValues_;
    bool isInterruptOnNextTimeTransition_ = false;
    bool isStartedPlanning_ = false;
    bool isCalculationDue_ = false;
    Work currentPlanWorker_;
    ActionCallback onActionDone_, onActionFail_;
    GoalCallback onGoalEnd_, onDonePlanning_;
};

}  // namespace Oruvel
