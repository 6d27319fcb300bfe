// Sequence: tweens, intervals and callbacks placed on one timeline and played as one tween.
//
//   Append(tween)            after everything placed so far
//   Join(tween)              at the same time as the item placed last
//   Insert(at, tween)        at a time of its own
//   AppendInterval(seconds)  a pause after everything placed so far
//   AppendCallback(fn) / InsertCallback(at, fn)   a call at that point of the timeline
//
// A tween placed in a sequence stops playing on its own; the sequence moves it. Its delay and loops
// count inside its span (a tween that loops forever is played once). The sequence's own ease bends its
// whole timeline (linear unless set), and its loops replay every child: a restart loop plays each child
// to its end and rewinds them all; a yoyo loop plays them backwards, without their callbacks. Items can
// be placed only before the sequence starts.
#pragma once

#include <memory>
#include <vector>

#include "tween/tween.h"

namespace tween {

class Sequence : public Tween {
public:
    Sequence();

    Sequence& Append(TweenPtr tween);
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float at, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float at, Callback fn);

    size_t childCount() const { return children_.size(); }

protected:
    void Render(float fraction, int loop) override;
    void OnLoopEnd(int loop) override;

private:
    struct Child {
        TweenPtr tween;
        double start;
        double span;
    };

    bool Unlocked(const char* what) const;
    bool CanPlace(const TweenPtr& tween, const char* what) const;
    void Place(double at, TweenPtr tween);
    // Moves every child to timeline position `position`; going backwards visits them in reverse.
    void Show(double position, bool forward);

    std::vector<Child> children_;
    double lastStart_ = 0;  // where Join places
    double shown_ = 0;      // the timeline position shown last
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace tween
