// Plans: the steps a search found, first step first.
//
//   ActuatorState   one step: the action and the settings it was planned with
//   Plan            a first-in-first-out queue of steps that owns a copy of every step's settings
//
// Steps that were taken stay in the plan (Steps() still lists them) until it is cleared or
// refilled, so their settings stay valid while the step runs. Copying a plan copies the settings;
// a copy holds the steps not taken yet. Once the pools are warm neither copying nor refilling allocates.
#pragma once

#include <vector>

#include "planner/precondition.h"

namespace Oruvel {

class IActuator;

struct ActuatorState {
    ActuatorState() = default;
    ActuatorState(IActuator* action, Precondition* settings) : Actuator(action), Settings(settings) {}

    IActuator* Actuator = nullptr;
    Precondition* Settings = nullptr;
};

class Plan {
public:
    // A plan that holds its steps' settings without copies, for a holder that keeps them alive for as
    // long as the plan holds them: the planner's path on its way to the goal, which copies it.
    struct Borrowing {};

    Plan() = default;
    explicit Plan(Borrowing) : borrows_(true) {}
    // A copy owns its settings copies, whatever other does.
    Plan(const Plan& other) { CopyFrom(other); }
    Plan& operator=(const Plan& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    ~Plan() { Clear(); }

    // Appends a step holding a copy of settings (none stays none), or settings itself when borrowing.
    void Enqueue(IActuator* action, const Precondition* settings);
    // The next step, or a step without action when the plan is used up; it stays owned by the plan.
    ActuatorState Dequeue();
    // The step after the next one's offset (0: the next step), or a step without action.
    ActuatorState Peek(int offset = 0) const;
    // Steps not taken yet.
    int Count() const { return static_cast<int>(steps_.size() - head_); }
    bool IsEmpty() const { return Count() == 0; }
    // Every step, taken or not, in order.
    const std::vector<ActuatorState>& Steps() const { return steps_; }
    // Recycles the settings copies and forgets every step.
    void Clear();
    void CopyFrom(const Plan& other);

private:
    std::vector<ActuatorState> steps_;
    size_t head_ = 0;
    bool borrows_ = false;
};

}  // namespace Oruvel
