// Tween: the timeline every tween shares — delay, duration, loops, ease, target, callbacks, kill.
//
//   LoopType            Restart, Yoyo (back and forth), Incremental (each loop goes on from the last end)
//   LoopTypeFromCode    the scripts' codes 0, 1, 2
//   Callback            what a tween calls back: std::function<void()>
//   Tween               the shared timeline; Tweener (tweener.h) moves values, Sequence (sequence.h)
//                       plays other tweens on one timeline
//
// A tween plays on its own once created: the TweenService (tween_service.h) advances it once per frame,
// from the frame after the one it was made in, by game time (or unscaled time). It waits out its delay,
// starts (reads its start values, OnStart), then each frame shows its eased position and calls OnUpdate;
// OnStepComplete follows every finished loop, OnComplete the last one; then it is killed (OnKill).
// Loops -1 repeat forever. A tween filed under an engine object (SetTarget) stops quietly, without
// OnComplete, once that object is destroyed. Callbacks that throw are logged and the tween goes on.
#pragma once

#include <functional>
#include <memory>

#include "engine/object.h"
#include "tween/ease.h"

namespace tween {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// 0 restart, 1 yoyo, 2 incremental; other codes are logged and restart.
LoopType LoopTypeFromCode(int code);

using Callback = std::function<void()>;

class Sequence;
class TweenService;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings ------------------------------------------------------------------------------------
    Tween& SetEase(Ease ease);
    // Back: overshoot; Elastic: amplitude; flash curves: number of flashes.
    Tween& SetEase(Ease ease, float overshootOrAmplitude);
    // Elastic: amplitude and period.
    Tween& SetEase(Ease ease, float amplitude, float period);
    // Seconds before the first loop starts (not repeated between loops).
    Tween& SetDelay(float seconds);
    // Number of runs; -1 forever; 0 is taken as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The object the tween is filed under: KillTweensOf(object) finds it, and its destruction stops it.
    Tween& SetTarget(const engine::Object* target);
    // Any other key to file it under (a script table, a manager ...); no lifetime is watched.
    Tween& SetTarget(const void* key);
    // Advance by real frame time, unaffected by the time scale.
    Tween& SetIgnoreTimeScale(bool ignore = true);

    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);

    // ---- control -------------------------------------------------------------------------------------
    // Stops the tween for good; with complete, it first jumps to its end and calls OnComplete (a tween
    // that loops forever cannot complete and is only killed).
    void Kill(bool complete = false);
    // Jumps to the end (calling what is passed on the way) and kills the tween.
    void Complete();
    void Pause();
    void Play();

    // ---- state ---------------------------------------------------------------------------------------
    bool active() const { return !killed_; }
    bool playing() const { return !killed_ && playing_ && !complete_; }
    bool complete() const { return complete_; }
    bool started() const { return started_; }
    bool inSequence() const { return parent_ != nullptr; }
    // One loop, in seconds.
    float duration() const { return duration_; }
    // Delay plus every loop; negative for a tween that loops forever.
    double fullDuration() const;
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    int completedLoops() const { return completedLoops_; }
    Ease ease() const { return ease_; }
    // Seconds played, delay included.
    double elapsed() const { return time_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    bool HasTarget(const engine::Object* target) const;
    bool HasTarget(const void* key) const;

protected:
    Tween(float duration, Ease defaultEase);

    // Once, when the delay is over: read the start values.
    virtual void Startup() {}
    // Shows the tween `fraction` of the way through loop `loop` (0-based): already eased and, on the way
    // back of a yoyo loop, mirrored. Back and Elastic curves go beyond 0..1.
    virtual void Render(float fraction, int loop) = 0;
    // A loop has ended and another follows (a sequence plays its children to the loop's end here).
    virtual void OnLoopEnd(int loop) {}
    // False once an object the tween writes to is gone.
    virtual bool BoundAlive() const { return true; }

    // Moves to `time` seconds after the start (delay included). Callbacks fire only moving forward.
    void GotoTime(double time, bool forward);
    // Calls a callback; a throw is logged as an exception and does not stop the tween.
    static void Invoke(const Callback& fn, const char* what);
    void set_duration(float seconds) { duration_ = seconds; }
    bool TargetsAlive() const;

private:
    friend class Sequence;
    friend class TweenService;

    // One frame of the service: dt seconds more.
    void Advance(double dt);
    void KillQuietly();

    float duration_;
    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    float easeParam_ = NAN;
    float easePeriod_ = NAN;
    bool ignoreTimeScale_ = false;

    engine::Ref<engine::Object> targetObject_;
    const void* targetKey_ = nullptr;
    bool targetIsObject_ = false;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    double time_ = 0.0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool playing_ = true;
    bool busy_ = false;               // inside GotoTime: its callbacks are running
    bool completeRequested_ = false;  // Complete() called from one of its own callbacks
    long long skipFrame_ = -1;        // the frame it was made in: it first moves in the next one
    Sequence* parent_ = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace tween
