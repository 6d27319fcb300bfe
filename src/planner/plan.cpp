#include "planner/plan.h"

#include <algorithm>

namespace Oruvel {
namespace {

Precondition* CopyOf(const Precondition* settings) {
    // Most steps' settings are empty; a copy of those is a new empty state, which needs no lock on
    // the original.
    if (!settings) return nullptr;
    return settings->LooksEmpty() ? Precondition::Instantiate() : settings->Clone();
}

}  // namespace

void Plan::Enqueue(IActuator* action, const Precondition* settings) {
    if (borrows_) {
        steps_.emplace_back(action, const_cast<Precondition*>(settings));
        return;
    }
    steps_.emplace_back(action, CopyOf(settings));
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
    if (borrows_) {
        Clear();
        for (size_t i = other.head_; i < other.steps_.size(); ++i)
            Enqueue(other.steps_[i].Actuator, other.steps_[i].Settings);
        return;
    }
    // A goal's plan is refilled with plans much like the last one: the settings copies it holds are
    // refilled in place, and an empty copy of an empty variant, the usual step, is left as it is.
    // What is the same is not written again, so a plan that another worker planned last time is read
    // without moving its memory to this one.
    const size_t count = other.steps_.size() - other.head_;
    for (size_t i = count; i < steps_.size(); ++i)
        if (steps_[i].Settings) steps_[i].Settings->Recycle();
    steps_.resize(std::min(steps_.size(), count));
    if (head_) head_ = 0;
    for (size_t i = 0; i < count; ++i) {
        const ActuatorState& from = other.steps_[other.head_ + i];
        if (i == steps_.size()) {
            Enqueue(from.Actuator, from.Settings);
            continue;
        }
        ActuatorState& step = steps_[i];
        if (step.Actuator != from.Actuator) step.Actuator = from.Actuator;
        if (!from.Settings || !step.Settings) {
            if (step.Settings) step.Settings->Recycle();
            step.Settings = CopyOf(from.Settings);
        } else if (!from.Settings->LooksEmpty() || !step.Settings->LooksEmpty() ||
                   !step.Settings->Name().empty()) {
            step.Settings->CopyFrom(from.Settings->LooksEmpty() ? nullptr : from.Settings);
        }
    }
}

}  // namespace Oruvel
