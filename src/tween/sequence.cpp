/*
 * Plays several tweens on one timeline by moving them itself, while being a Tween to its own
 * caller. The placing methods check their input and hand the tween to Place, which records its
 * start and span and lengthens the sequence. During play the base class calls Render and
 * OnLoopEnd, and both pass a timeline position to Show, which moves the children through their own
 * GotoTime. children_ keeps placement order and cannot grow once the sequence has started, so Show
 * can hold a reference into it while callbacks run.
 */
#include "tween/sequence.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace tween {
namespace {

// A callback on the timeline: a tween of no length that calls when it is reached.
class CallbackTween : public Tween {
public:
    // GotoTime completes a zero-length tween as soon as it is reached going forward, which makes
    // OnComplete the call. A rewind clears that state, so it can fire again.
    explicit CallbackTween(Callback fn) : Tween(0.0f, Ease::Linear) { OnComplete(std::move(fn)); }

protected:
    void Render(float fraction, int loop) override {}
};

}  // namespace

Sequence::Sequence() : Tween(0.0f, Ease::Linear) {}

bool Sequence::Unlocked(const char* what) const {
    if (!started()) return true;
    engine::Log::Warning(std::string("Sequence.") + what +
                         ": the sequence has already started; nothing is added");
    return false;
}

bool Sequence::CanPlace(const TweenPtr& tween, const char* what) const {
    if (!Unlocked(what)) return false;
    std::string prefix = std::string("Sequence.") + what + ": ";
    if (!tween) {
        engine::Log::Warning(prefix + "no tween given");
        return false;
    }
    if (tween.get() == this) {
        engine::Log::Warning(prefix + "a sequence cannot contain itself");
        return false;
    }
    if (tween->inSequence() || tween->started() || !tween->active()) {
        engine::Log::Warning(prefix +
                             "the tween is already playing, killed or in a sequence; nothing is added");
        return false;
    }
    return true;
}

void Sequence::Place(double at, TweenPtr tween) {
    // Must come before the span is read: fullDuration is -1 for an endless tween.
    if (tween->loops() < 0) {
        engine::Log::Warning("Sequence: a tween that loops forever is played once inside a sequence");
        tween->SetLoops(1, tween->loopType());
    }
    tween->parent_ = this;
    double span = tween->fullDuration();
    children_.push_back({std::move(tween), at, span});
    lastStart_ = at;
    // Only ever lengthens: at 2 s long, a 1 s tween at 1.5 makes it 2.5 s, one at 0.5 changes
    // nothing.
    if (at + span > duration()) set_duration(static_cast<float>(at + span));
}

Sequence& Sequence::Append(TweenPtr tween) {
    if (CanPlace(tween, "Append")) Place(duration(), std::move(tween));
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    if (CanPlace(tween, "Join")) Place(lastStart_, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
    if (CanPlace(tween, "Insert")) Place(at > 0 ? at : 0, std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastStart_ stays as it was, so a Join after an interval still lines up with the last item
    // placed.
    if (Unlocked("AppendInterval") && seconds > 0) set_duration(duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    if (Unlocked("AppendCallback")) Place(duration(), std::make_shared<CallbackTween>(std::move(fn)));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback fn) {
    // A callback placed beyond the end makes the sequence last until it.
    if (Unlocked("InsertCallback")) Place(at > 0 ? at : 0, std::make_shared<CallbackTween>(std::move(fn)));
    return *this;
}

void Sequence::Show(double position, bool forward) {
    shown_ = position;
    const size_t n = children_.size();
    for (size_t i = 0; i < n && active(); ++i) {
        Child& c = children_[forward ? i : n - 1 - i];
        if (!c.tween->active() || !c.tween->TargetsAlive()) continue;
        double local = position - c.start;
        // Left untouched until the timeline gets there, so its Startup does not run early.
        if (local < 0 && !c.tween->started()) continue;
        if (local > c.span) local = c.span;
        // Reaching a child's start on the way back rewinds it fully, so its callbacks can fire again.
        c.tween->GotoTime(local < 0 || (!forward && local <= 0) ? -1.0 : local, forward);
    }
}

void Sequence::Render(float fraction, int loop) {
    double position = static_cast<double>(fraction) * duration();
    // The direction comes from the position shown last, so yoyo loops and overshooting eases both
    // run children backwards.
    Show(position, position >= shown_);
}

void Sequence::OnLoopEnd(int loop) {
    bool backwards = loopType() == LoopType::Yoyo && loop % 2 == 1;
    // Play this loop to its end first, so every child finishes and calls back.
    Show(backwards ? 0.0 : duration(), !backwards);
    // Starts are never negative, so -1 lies before all of them; it also leaves shown_ at -1, which
    // makes the next Render count as forward.
    if (loopType() != LoopType::Yoyo && active()) Show(-1.0, false);  // rewind for the next run
}

}  // namespace tween
