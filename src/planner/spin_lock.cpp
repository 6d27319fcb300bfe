/*
 * Yields the processor only from a wait's 201st spin onwards.
 */
#include "planner/spin_lock.h"

#include <thread>

namespace Oruvel {

void SpinLock::Pause(int spins) {
    if (spins > 200) std::this_thread::yield();
}

}  // namespace Oruvel
