/*
 * Names a goal, prints plans, and returns the goal's wanted state to the pool when the component
 * goes away.
 */
#include "planner/goal_behaviour.h"

#include "ecs/value.h"
#include "engine/game_object.h"
#include "planner/brain_behaviour.h"

namespace Oruvel {

GoalBehaviour::GoalBehaviour() : goal_(Precondition::Instantiate()) {}

GoalBehaviour::~GoalBehaviour() {
    OnDispose();
}

void GoalBehaviour::Awake() {
    EntityComponent::Awake();
    if (name_.empty()) name_ = TypeName();
}

void GoalBehaviour::OnDestroy() {
    // The brain stops planning with this goal before its state goes back to the pool.
    if (auto* brain = gameObject()->GetComponent<BrainBehaviour>()) brain->ForgetPart(this);
    // Dropped while the actions it names have not been touched by this goal's teardown.
    plan_.Clear();
    OnDispose();
}

void GoalBehaviour::OnDispose() {
    if (goal_) goal_->Recycle();
    // Cleared because the destructor runs OnDispose again after OnDestroy; the state must not be
    // recycled twice.
    goal_ = nullptr;
}

std::string GoalBehaviour::ToString() const {
    return GameMain::ECS::Format("FPS Goal('{0}')", {GameMain::ECS::Value(name_)});
}

std::string GoalBehaviour::PlanToString(const Oruvel::Plan& plan) {
    std::string out = "Plan(";
    const auto& steps = plan.Steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        // A step without an actuator prints as ''.
        out += "'" + (steps[i].Actuator ? steps[i].Actuator->ToString() : std::string()) + "'";
        if (i + 1 < steps.size()) out += ", ";
    }
    return out + ")";
}

}  // namespace Oruvel
