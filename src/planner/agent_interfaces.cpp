/*
 * Hands each action a process-wide unique serial from one atomic counter starting at 1.
 */
#include "planner/agent_interfaces.h"

#include <atomic>

namespace Oruvel {

uint64_t IActuator::NewPlanningSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Oruvel
