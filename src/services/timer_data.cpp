/*
 * Matches a callback to its timer by argument count: a timer with two arguments takes a count of 2
 * or kAnyArgs.
 */
#include "services/timer_data.h"

namespace Scripts {

bool TimerData::SetAction(TimerHandler action) {
    const bool fits = action && (action->ArgCount() == TimerAction::kAnyArgs ||
                                 action->ArgCount() == static_cast<int>(args_.size()));
    action_ = fits ? std::move(action) : nullptr;
    return fits;
}

}  // namespace Scripts
