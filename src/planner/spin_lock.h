// SpinLock: the planner's lock for sections a few dozen instructions long (a state's map walk, a queue
// push or pop, a pool batch).
//
// Planner workers take such locks hundreds of thousands of times a second; a blocking mutex that meets
// a holder parks the waiter in the kernel and makes the holder wake it, which costs more than the
// section itself. Waiters spin instead and give up the processor only after a few hundred tries, when
// the holder is probably not running. Meets the standard Lockable requirements (std::lock_guard).
#pragma once

#include <atomic>

namespace Oruvel {

class SpinLock {
public:
    void lock() {
        int spins = 0;
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) Pause(++spins);
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    static void Pause(int spins);
    std::atomic<bool> held_{false};
};

}  // namespace Oruvel
