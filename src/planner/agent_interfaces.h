// What the search asks of the agent side: actions, goals, brains, memories, sensors and planners.
//
//   ActuatorStack   the record an action is judged with (current state, what is still wanted ...)
//   SettingsList    the variants an action offers for one expansion
//   IActuator       an action: settings, preconditions, effects, cost, and the execution protocol
//   IGoal           a wanted state with a priority and the plan found for it
//   IMemory         holds the agent's world state
//   IBrain          an agent: its goals, actions, memory and plan values
//   ISensor         writes into a memory
//   IPlanner        runs the goal loop and the search for one brain at a time
//
// The planner calls the planning operations (GetSettings, GetPrecondition, GetEffects,
// CheckProceduralCondition, GetCost, Precalculate, HasFixedPlanningData, ToString(stack), GetGoalsSet,
// GetActionsSet, GetMemory, GetWorldState) from a planner thread; everything else runs on the main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/value.h"
#include "planner/plan.h"
#include "planner/planner_setting.h"
#include "planner/precondition.h"

namespace Oruvel {

class IBrain;
class IGoal;
class IActuator;

// An action reporting that it is done or that it failed.
using ActionCallback = std::function<void(IActuator* action)>;
// A planning result: the goal that got a plan, or none.
using GoalCallback = std::function<void(IGoal* goal)>;
using SettingsList = std::vector<Precondition*>;

class Node;

// A state an action is judged with. Search nodes make their state (the world state with the effects
// of the actions from there to the goal) and, on boolean conditions, their goal only when an action
// reads them, which most never do; reading through get(), ->, or as a Precondition* makes them.
// Actions read these states, they do not change them.
class JudgedState {
public:
    JudgedState(Precondition* state = nullptr) : state_(state) {}
    // The full state of a search node, made when first read.
    static JudgedState OfNode(Node* node) {
        JudgedState s;
        s.node_ = node;
        return s;
    }
    // What is still wanted at a search node, made when first read.
    static JudgedState GoalOfNode(Node* node) {
        JudgedState s = OfNode(node);
        s.goal_ = true;
        return s;
    }
    Precondition* get() const;
    operator Precondition*() const { return get(); }
    Precondition* operator->() const { return get(); }

private:
    Precondition* state_ = nullptr;
    Node* node_ = nullptr;
    bool goal_ = false;
};

// The record an action is judged with; passed by reference and filled by the caller.
struct ActuatorStack {
    JudgedState CurrentState;          // the state the action is judged against
    JudgedState GoalState;             // what is still to be achieved
    IBrain* Brain = nullptr;           // the brain that plans
    IActuator* Next = nullptr;         // the action that runs after this one, or none
    Precondition* Settings = nullptr;  // the settings variant in question
};

class IActuator {
public:
    IActuator() : planningSerial_(NewPlanningSerial()) {}
    // A copy is another action: it gets its own serial.
    IActuator(const IActuator&) : planningSerial_(NewPlanningSerial()) {}
    IActuator& operator=(const IActuator&) { return *this; }
    virtual ~IActuator() = default;
    // Unique among all actions the process ever made, so that an action is told apart from a later
    // one made at the same address.
    uint64_t PlanningSerial() const { return planningSerial_; }
    virtual const std::string& GetName() const = 0;
    virtual void SetName(std::string name) = 0;
    // Appends the variants in which the action can be planned (at least one) to out.
    virtual void GetSettings(ActuatorStack& stackData, SettingsList& out) = 0;
    virtual bool IsActive() = 0;
    virtual bool IsInterruptable() = 0;
    virtual void AskForInterruption() = 0;
    // What must hold before the action; what holds after it. The action keeps ownership.
    virtual Precondition* GetPrecondition(ActuatorStack& stackData) = 0;
    virtual Precondition* GetEffects(ActuatorStack& stackData) = 0;
    // A run-time test beyond the preconditions.
    virtual bool CheckProceduralCondition(ActuatorStack& stackData) = 0;
    virtual float GetCost(ActuatorStack& stackData) = 0;
    // Called once per expansion before the settings are asked for.
    virtual void Precalculate(ActuatorStack& stackData) = 0;
    // A promise about the planning operations, whatever the record holds, for as long as the action
    // declares it: Precalculate does nothing, GetSettings always yields the same variant states,
    // GetPrecondition and GetEffects always return the same states, GetCost always gives the same
    // cost and CheckProceduralCondition always holds. The contents of those states may change between
    // plans, never during one, but an action that has declared once keeps the same state objects for
    // the rest of its life (a planner may look at them again after a pause in the declaration). The planner reads that data once and asks the action nothing more
    // until its precondition or effect states change (it sees their versions) or the declaration
    // ends; a variant's contents are read when a plan uses them. An action that cannot promise all of
    // it keeps the default and is asked at every search node.
    virtual bool HasFixedPlanningData() const { return false; }
    virtual std::string ToString(ActuatorStack& stackData) = 0;
    virtual std::string ToString() const = 0;
    // The plan holding this action was adopted / dropped.
    virtual void OnEnter(IActuator* previousAction, IActuator* nextAction, Precondition* settings,
                         Precondition* goalState) = 0;
    virtual void OnExit(IActuator* previousAction, IActuator* nextAction, Precondition* settings,
                        Precondition* goalState) = 0;
    // Execution of this action ends; next runs after it (or none).
    virtual void Exit(IActuator* next) = 0;
    // Start executing; the action later calls onEvtDone or onEvtFail with itself.
    virtual void OnExecute(IActuator* previous, IActuator* next, Precondition* settings,
                           Precondition* goalState, ActionCallback onEvtDone, ActionCallback onEvtFail) = 0;

private:
    static uint64_t NewPlanningSerial();
    uint64_t planningSerial_;
};

class IPlanner;

class IGoal {
public:
    virtual ~IGoal() = default;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(std::string name) = 0;
    // The goal starts; it may later report its end through callback.
    virtual void Run(GoalCallback callback) = 0;
    virtual Plan& GetPlan() = 0;
    virtual void SetPlan(const Plan& plan) = 0;
    // Called by the planner before the goal is considered.
    virtual void Precalcuation(IPlanner* planner) = 0;
    virtual bool IsGoalPossible() = 0;
    virtual Precondition* GetGoalState() = 0;
    virtual float GetPriority() = 0;
    // Seconds the goal stays black-listed after a failure.
    virtual float GetErrorDelay() = 0;
    virtual std::string ToString() const = 0;
};

class IMemory {
public:
    virtual ~IMemory() = default;
    virtual Precondition* GetWorldState() = 0;
};

class IBrain {
public:
    virtual ~IBrain() = default;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual IGoal* GetCurrentGoal() = 0;
    virtual IMemory* GetMemory() = 0;
    virtual bool IsActive() = 0;
    // The adopted plan as a whole.
    virtual const Plan& GetStartingPlan() = 0;
    virtual GameMain::ECS::Value GetPlanValue(std::string_view key) = 0;
    virtual void SetPlanValue(std::string_view key, const GameMain::ECS::Value& value) = 0;
    virtual bool IsHasPlanValue(std::string_view key) = 0;
    // The goals offered to the planner, and every action.
    virtual const std::vector<IGoal*>& GetGoalsSet() = 0;
    virtual const std::vector<IActuator*>& GetActionsSet() = 0;
    // A new empty state from the pool.
    virtual Precondition* InstantiateNewState() = 0;
    virtual void WarnActionEnd(IActuator* thisAct) = 0;
    virtual void WarnActionFailure(IActuator* thisAct) = 0;
    virtual void WarnPossibleGoal(IGoal* goal) = 0;
    virtual std::string ToString() const = 0;
};

class ISensor {
public:
    virtual ~ISensor() = default;
    virtual void SetMemory(IMemory* memory) = 0;
    virtual IMemory* GetMemory() = 0;
    virtual void UpdateSensor() = 0;
};

class IPlanner {
public:
    virtual ~IPlanner() = default;
    // The goal that got a plan, or none; callback (may be empty) gets the same before the return.
    virtual IGoal* Plan(IBrain* brain, IGoal* blackListGoal, const Oruvel::Plan* currentPlan,
                        const GoalCallback& callback) = 0;
    virtual IGoal* GetCurrentGoal() = 0;
    virtual IBrain* GetCurrentBrain() = 0;
    virtual bool IsPlanning() = 0;
    virtual const PlannerSetting& GetSettings() = 0;
};

}  // namespace Oruvel
