// TimerData: one pending timer — its id, repeat interval, due tick, callback and the zero to four
// arguments passed to the callback each time it fires.
//
// The argument count is the timer's shape: a callback is accepted only when it takes that many
// arguments (or any number); a timer without an accepted callback does nothing when due.
#pragma once

#include <cstdint>

#include "ecs/value.h"
#include "services/timer_action.h"

namespace Scripts {

class TimerData {
public:
    // The most arguments a timer carries.
    static constexpr int kMaxArgs = 4;

    TimerData(uint32_t id, int32_t interval, uint64_t nextTick, GameMain::ECS::ValueList args)
        : NTimerId(id), NInterval(interval), UnNextTick(nextTick), args_(std::move(args)) {}

    const uint32_t NTimerId;
    // <= 0: fires once.
    const int32_t NInterval;
    // Written only by the owning manager, under its lock.
    uint64_t UnNextTick;

    const TimerHandler& Action() const { return action_; }
    // Keeps the callback if it has this timer's shape, else keeps none; tells which.
    bool SetAction(TimerHandler action);
    const GameMain::ECS::ValueList& Args() const { return args_; }

    // Calls the callback with the arguments; nothing without a callback.
    void DoAction() const {
        if (action_) action_->Invoke(args_);
    }

private:
    TimerHandler action_;
    const GameMain::ECS::ValueList args_;
};

}  // namespace Scripts
