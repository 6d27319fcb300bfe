// TimerAction: the callable a timer runs when it is due — native code, or a script function wrapped by
// the Lua bridge. A timer hands it the timer's arguments (zero to four values) on every firing.
//
//   TimerAction        the shared callable: ArgCount() (its shape) and Invoke(args)
//   TimerHandler       a shared reference to one; timers keep it until they fire for the last time
//   MakeTimerAction    wraps a native function of no arguments, or of a fixed number of arguments
#pragma once

#include <functional>
#include <memory>

#include "ecs/value.h"

namespace Scripts {

class TimerAction {
public:
    // The shape of callables that take any number of arguments (script functions).
    static constexpr int kAnyArgs = -1;

    virtual ~TimerAction() = default;
    // How many arguments the callable takes, or kAnyArgs.
    virtual int ArgCount() const = 0;
    // Called on the thread that ticks the manager, without its lock held; may throw.
    virtual void Invoke(const GameMain::ECS::ValueList& args) = 0;
};

using TimerHandler = std::shared_ptr<TimerAction>;

// A native callback of no arguments.
TimerHandler MakeTimerAction(std::function<void()> fn);
// A native callback of argCount arguments (0 to 4, or TimerAction::kAnyArgs).
TimerHandler MakeTimerAction(int argCount, std::function<void(const GameMain::ECS::ValueList&)> fn);

}  // namespace Scripts
