// The frame loop's side of routines: starts them, resumes the ones whose wait is over, stops them.
#pragma once

#include <memory>
#include <vector>

#include "engine/routine.h"

namespace engine {

class RoutineScheduler {
public:
    struct Clock {
        long long frame = 0;
        double time = 0;      // game time, scaled
        double realTime = 0;  // unscaled
    };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. owner may be null for a routine that belongs to no one.
    RoutineHandle Start(Routine routine, Component* owner);

    void SetClock(const Clock& clock) { clock_ = clock; }
    const Clock& clock() const { return clock_; }

    // One pass: resumes every routine whose wait is over. endOfFrame selects the routines waiting for
    // the end of the frame; the other pass serves every other kind of wait.
    void Resume(bool endOfFrame);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    // Routines still running.
    size_t count() const;

private:
    static void Destroy(detail::RoutineState& state);
    bool IsReady(const detail::Wait& wait, bool endOfFrame) const;
    void Step(const std::shared_ptr<detail::RoutineState>& state);
    void Prune();

    std::vector<std::shared_ptr<detail::RoutineState>> entries_;
    Clock clock_;
    int passDepth_ = 0;
};

}  // namespace engine
