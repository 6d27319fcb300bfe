/*
 * Runs the life of one tween: settings, clock, loops, callbacks and kill. Advance adds the frame
 * time and calls GotoTime, which sequences and Complete also call with times of their own.
 * GotoTime turns the time into finished loops and a position, ends the loops it passed, renders
 * the eased fraction and then fires the callbacks. Callbacks may kill or complete the tween, so
 * busy_ marks a running GotoTime and killed_ is tested again after them. Reaching the end only
 * sets complete_; Advance or Complete then does the kill.
 */
#include "tween/tween.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/log.h"

namespace tween {
namespace {

// Frame times are sums of floats; a loop boundary missed by less than this still counts as reached, so a
// 0.5 s loop ends on the 30th frame at 60 frames per second and not on the 31st.
constexpr double kTimeEpsilon = 1e-6;

// A big frame step over a tiny looping tween must not stall the frame calling back millions of times.
constexpr int kMaxLoopsPerStep = 100000;

bool WarnIfNested(const Tween& t, const char* what) {
    if (!t.inSequence()) return false;
    engine::Log::Warning(std::string("Tween.") + what +
                         ": a tween inside a sequence is played by its sequence");
    return true;
}

}  // namespace

LoopType LoopTypeFromCode(int code) {
    if (code >= 0 && code <= 2) return static_cast<LoopType>(code);
    engine::Log::Warning("Unknown loop type code " + std::to_string(code) + "; restart is used");
    return LoopType::Restart;
}

// A negative or NaN duration fails the comparison and becomes 0, a tween that ends as soon as it
// is reached.
Tween::Tween(float duration, Ease defaultEase) : duration_(duration > 0 ? duration : 0), ease_(defaultEase) {}

// ---- settings ---------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // Clears the shape an earlier SetEase may have left; NaN makes EvaluateEase use the curve's
    // defaults.
    easeParam_ = NAN;
    easePeriod_ = NAN;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
    ease_ = ease;
    easeParam_ = overshootOrAmplitude;
    easePeriod_ = NAN;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    ease_ = ease;
    easeParam_ = amplitude;
    easePeriod_ = period;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (started_) {
        engine::Log::Warning("Tween.SetDelay: the tween has already started; the delay is not changed");
        return *this;
    }
    // NaN fails the first test and infinity the second; both mean no delay.
    delay_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Endless is stored only as -1, and 0 becomes a single run, so loops_ is never 0 and loops_ -
    // 1 is a valid last loop.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetTarget(const engine::Object* target) {
    targetObject_ = engine::Ref<engine::Object>(target);
    targetKey_ = target;
    // A null object counts as no target, so TargetsAlive does not mistake it for a dead one.
    targetIsObject_ = target != nullptr;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    targetObject_ = nullptr;
    targetKey_ = key;
    targetIsObject_ = false;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
    onStepComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    onKill_ = std::move(fn);
    return *this;
}

// ---- state ------------------------------------------------------------------------------------------

double Tween::fullDuration() const {
    if (loops_ < 0) return -1.0;
    // The delay counts once, not per loop: a 0.5 s delay with 3 loops of 2 s gives 6.5 s.
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

bool Tween::HasTarget(const engine::Object* target) const {
    return target && targetIsObject_ && targetObject_ == engine::Ref<engine::Object>(target);
}

bool Tween::HasTarget(const void* key) const {
    return key && !targetIsObject_ && targetKey_ == key;
}

bool Tween::TargetsAlive() const {
    return (!targetIsObject_ || targetObject_.alive()) && BoundAlive();
}

// ---- control ----------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (killed_) return;
    // An endless tween has no end to jump to, and its fullDuration of -1 would read as a rewind.
    // While busy_ is set the jump is skipped, so GotoTime is not entered again from its own
    // callbacks.
    if (complete && loops_ >= 0 && !complete_ && !busy_ && TargetsAlive()) GotoTime(fullDuration(), true);
    if (killed_) return;  // a callback of the jump killed it already
    // Set before OnKill runs, so a Kill from inside that callback returns at once.
    killed_ = true;
    Invoke(onKill_, "OnKill");
}

void Tween::KillQuietly() {
    if (killed_) return;
    // OnKill still fires here; what is left out is the jump to the end.
    killed_ = true;
    Invoke(onKill_, "OnKill");
}

void Tween::Complete() {
    if (killed_ || WarnIfNested(*this, "Complete")) return;
    if (loops_ < 0) {
        engine::Log::Warning("Tween.Complete: a tween that loops forever cannot complete");
        return;
    }
    // Called from one of the tween's own callbacks: the request is only noted, and Advance carries
    // it out once GotoTime has returned.
    if (busy_) {
        completeRequested_ = true;
        return;
    }
    if (!complete_) GotoTime(fullDuration(), true);
    if (complete_) Kill();
}

void Tween::Pause() {
    if (!WarnIfNested(*this, "Pause")) playing_ = false;
}

void Tween::Play() {
    if (!WarnIfNested(*this, "Play")) playing_ = true;
}

// ---- the timeline -----------------------------------------------------------------------------------

void Tween::Invoke(const Callback& fn, const char* what) {
    if (!fn) return;
    // An exception that escaped would leave GotoTime halfway, with busy_ still set, so it is
    // logged and the step goes on.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("Tween ") + what + " callback failed: " + e.what());
    } catch (...) {
        engine::Log::Exception(std::string("Tween ") + what + " callback failed: unknown exception");
    }
}

void Tween::Advance(double dt) {
    if (killed_ || !playing_ || complete_) return;
    // Tested before moving, so that Render is not run for a target that has gone.
    if (!TargetsAlive()) {
        KillQuietly();
        return;
    }
    GotoTime(time_ + dt, true);
    if (killed_) return;
    if (completeRequested_) {
        completeRequested_ = false;
        Complete();
    } else if (complete_) {
        Kill();
    }
}

void Tween::GotoTime(double time, bool forward) {
    if (killed_) return;
    if (time < 0) {
        // Rewound to before the start (a sequence about to replay its children): the first frame again.
        time_ = 0;
        completedLoops_ = 0;
        complete_ = false;
        if (started_) Render(0.0f, 0);
        return;
    }
    // Kept before time_ is overwritten: a caller's forward flag holds only if time did not go
    // back.
    const double previous = time_;
    time_ = time;
    forward = forward && time_ >= previous;
    // A finished tween moving on stays finished: its end and its callbacks happened once.
    if (complete_ && forward) return;
    const double played = time_ - delay_;
    // Still inside the delay. A tween that had started was moved back here, so it shows its first
    // frame again and its loops count from zero.
    if (played < 0) {
        if (started_) {
            completedLoops_ = 0;
            complete_ = false;
            Render(0.0f, 0);
        }
        return;
    }

    busy_ = true;
    if (!started_) {
        // Rewinding does not clear this, so Startup and OnStart happen once even when a sequence
        // replays the tween.
        started_ = true;
        Startup();
        if (forward) Invoke(onStart_, "OnStart");
        if (killed_) {
            busy_ = false;
            return;
        }
    }

    // Where on the timeline: finished loops, the current loop and the position in it.
    int finished;
    int loop;
    double position;
    bool done = false;
    if (duration_ <= 0) {
        // Nothing to play: it ends at once (a zero-length tween cannot loop forever, it would spin).
        finished = loops_ < 0 ? 1 : loops_;
        loop = finished - 1;
        position = 0;
        done = true;
    } else {
        // Whole loops played: with loops of 0.5 s, 1.2 s gives 2 finished loops and position 0.2.
        double count = std::floor((played + kTimeEpsilon) / duration_);
        if (loops_ >= 0 && count >= loops_) {
            finished = loops_;
            loop = loops_ - 1;
            position = duration_;
            done = true;
        } else {
            // Capped before the cast, since a larger count would not fit an int.
            finished = count > 2e9 ? 2000000000 : static_cast<int>(count);
            loop = finished;
            position = played - static_cast<double>(finished) * duration_;
            // The epsilon can count a loop as finished slightly early, which puts the position
            // just below 0.
            if (position < 0) position = 0;
        }
    }
    if (done && loops_ < 0) {
        engine::Log::Warning("A tween of zero length cannot loop forever; it is completed once");
    }

    const int before = completedLoops_;
    if (forward && finished > before) {
        // Loops passed over in this step; the last one needs no separate end when the tween is done.
        int last = done ? finished - 1 : finished;
        // Beyond the cap the oldest loops are dropped: with before = 0 and last = 250000, the ends
        // run from 150000 on.
        int from = last - before > kMaxLoopsPerStep ? last - kMaxLoopsPerStep : before;
        for (int k = from; k < last && !killed_; ++k) OnLoopEnd(k);
    }
    if (killed_) {
        busy_ = false;
        return;
    }
    completedLoops_ = finished;
    complete_ = done;

    double fraction = duration_ > 0 ? position / duration_ : 1.0;
    // Odd yoyo loops mirror time before easing, so they retrace the same curve: 0.25 into the loop
    // shows the value of 0.75. With 2 loops the tween ends where it began.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1.0 - fraction;
    Render(EvaluateEase(ease_, static_cast<float>(fraction), easeParam_, easePeriod_), loop);

    if (forward && !killed_) {
        Invoke(onUpdate_, "OnUpdate");
        // One OnStepComplete for each loop finished in this step, including the last, all after
        // the single Render. OnComplete follows them, and a kill in between stops the rest.
        int steps = finished - before;
        if (steps > kMaxLoopsPerStep) steps = kMaxLoopsPerStep;
        for (int k = 0; k < steps && !killed_; ++k) Invoke(onStepComplete_, "OnStepComplete");
        if (done && !killed_) Invoke(onComplete_, "OnComplete");
    }
    busy_ = false;
}

}  // namespace tween
