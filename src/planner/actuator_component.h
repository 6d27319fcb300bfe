// ActuatorComponent: an action on the agent's object — preconditions, effects, one settings variant,
// a cost, and the execution protocol. The component stays disabled until OnExecute enables it; a
// derived action does its work while enabled and ends by calling its done or fail callback with
// itself, after which the brain calls its Exit.
#pragma once

#include <string>

#include "ecs/entity_component.h"
#include "planner/agent_interfaces.h"

namespace Oruvel {

class ActuatorComponent : public GameMain::ECS::EntityComponent, public IActuator {
    ENGINE_COMPONENT("Oruvel.ActuatorComponent")
public:
    ActuatorComponent();
    ~ActuatorComponent() override;

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    // The one variant, the component's own settings state.
    void GetSettings(ActuatorStack& stackData, SettingsList& out) override { out.push_back(settings_); }
    bool IsActive() override { return enabled(); }
    bool IsInterruptable() override { return isInterruptWhenPossible_; }
    void AskForInterruption() override { isInterruptWhenPossible_ = true; }
    Precondition* GetPrecondition(ActuatorStack& stackData) override { return precondition_; }
    Precondition* GetEffects(ActuatorStack& stackData) override { return effects_; }
    bool CheckProceduralCondition(ActuatorStack& stackData) override { return true; }
    float GetCost(ActuatorStack& stackData) override { return Cost; }
    void Precalculate(ActuatorStack& stackData) override { brain_ = stackData.Brain; }
    void PostPlanCalculations(IBrain* brain) { brain_ = brain; }
    // "Action('{0}')", then " - " and "{0}='{1}' ; " per entry of the record's settings.
    std::string ToString(ActuatorStack& stackData) override;
    // "FPS Action('{0}')".
    std::string ToString() const override;
    void OnEnter(IActuator* previousAction, IActuator* nextAction, Precondition* settings,
                 Precondition* goalState) override {}
    void OnExit(IActuator* previousAction, IActuator* nextAction, Precondition* settings,
                Precondition* goalState) override {}
    void Exit(IActuator* next) override {}
    // Enables the component and keeps the callbacks, the neighbours and a copy of the settings.
    void OnExecute(IActuator* previous, IActuator* next, Precondition* settings, Precondition* goalState,
                   ActionCallback onEvtDone, ActionCallback onEvtFail) override;

    Precondition* Preconditions() const { return precondition_; }
    Precondition* Effects() const { return effects_; }
    Precondition* Settings() const { return settings_; }
    IBrain* GetBrain() const { return brain_; }
    IActuator* PreviousAction() const { return previousAction_; }
    IActuator* NextAction() const { return nextAction_; }

    float Cost = 1;

    void Awake() override;
    void OnDestroy() override;

protected:
    // For derived actions: report the outcome to the brain.
    void ReportDone();
    void ReportFailure();

private:
    std::string name_;
    Precondition* precondition_;
    Precondition* effects_;
    Precondition* settings_;
    ActionCallback doneCallback_, failCallback_;
    IActuator* previousAction_ = nullptr;
    IActuator* nextAction_ = nullptr;
    IBrain* brain_ = nullptr;
    bool isInterruptWhenPossible_ = false;
};

}  // namespace Oruvel
