#include "planner/actuator_component.h"

#include "engine/game_object.h"
#include "planner/brain_behaviour.h"

namespace Oruvel {

using GameMain::ECS::Value;

ActuatorComponent::ActuatorComponent()
    : precondition_(Precondition::Instantiate()),
      effects_(Precondition::Instantiate()),
      settings_(Precondition::Instantiate()) {}

ActuatorComponent::~ActuatorComponent() {
    for (Precondition* s : {precondition_, effects_, settings_}) s->Recycle();
}

void ActuatorComponent::Awake() {
    EntityComponent::Awake();
    if (name_.empty()) name_ = TypeName();
    set_enabled(false);
}

void ActuatorComponent::OnDestroy() {
    // The brain stops planning with this action before its states go back to the pool.
    if (auto* brain = gameObject()->GetComponent<BrainBehaviour>()) brain->ForgetPart(this);
}

std::string ActuatorComponent::ToString(ActuatorStack& stackData) {
    std::string out = GameMain::ECS::Format("Action('{0}')", {Value(name_)});
    if (stackData.Settings && stackData.Settings->Count() > 0) {
        out += " - ";
        for (const ConditionEntry& e : stackData.Settings->GetValues())
            out += GameMain::ECS::Format("{0}='{1}' ; ", {Value(e.Key), e.Val});
    }
    return out;
}

std::string ActuatorComponent::ToString() const {
    return GameMain::ECS::Format("FPS Action('{0}')", {Value(name_)});
}

void ActuatorComponent::OnExecute(IActuator* previous, IActuator* next, Precondition* settings,
                                  Precondition* goalState, ActionCallback onEvtDone,
                                  ActionCallback onEvtFail) {
    isInterruptWhenPossible_ = false;
    set_enabled(true);
    doneCallback_ = std::move(onEvtDone);
    failCallback_ = std::move(onEvtFail);
    // A copy: the step's settings belong to the brain's plan and go back to the pool with it.
    if (settings != settings_) {
        settings_->Clear();
        if (settings) settings_->AddFromOther(*settings);
    }
    previousAction_ = previous;
    nextAction_ = next;
}

// Through a copy: the report may start this same action again, which replaces the callbacks.
void ActuatorComponent::ReportDone() {
    if (ActionCallback report = doneCallback_) report(this);
}

void ActuatorComponent::ReportFailure() {
    if (ActionCallback report = failCallback_) report(this);
}

}  // namespace Oruvel
