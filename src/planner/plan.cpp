#include "planner/plan.h"

namespace Oruvel {

void Plan::Enqueue(IActuator* action, const Precondition* settings) {
    if (borrows_) {
        steps_.emplace_back(action, const_cast<Precondition*>(settings));
        return;
    }
    // Most steps' settings are empty; a copy of those is a new empty state, which needs no lock on
    // the original.
    Precondition* copy = nullptr;
    if (settings) copy = settings->LooksEmpty() ? Precondition::Instantiate() : settings->Clone();
    steps_.emplace_back(action, copy);
}

ActuatorState Plan::Dequeue() {
    if (head_ >= steps_.size()) return {};
    return steps_[head_++];
}

ActuatorState Plan::Peek(int offset) const {
    size_t at = head_ + static_cast<size_t>(offset);
    return offset >= 0 && at < steps_.size() ? steps_[at] : ActuatorState();
}

void Plan::Clear() {
    if (!borrows_)
        for (ActuatorState& step : steps_)
            if (step.Settings) step.Settings->Recycle();
    steps_.clear();
    head_ = 0;
}

void Plan::CopyFrom(const Plan& other) {
    Clear();
    for (size_t i = other.head_; i < other.steps_.size(); ++i)
        Enqueue(other.steps_[i].Actuator, other.steps_[i].Settings);
}

}  // namespace Oruvel
