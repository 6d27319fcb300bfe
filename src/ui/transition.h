// Transition: a named, timed animation of a component's children (position, size, scale, alpha,
// visibility), played by the stage frame by frame on game time.
//
//   TransitionItem   one property of one child from a value to a value over a span of the timeline
//   Transition       the items, Play(onComplete, times, delay), Stop; plays again from the start when
//                    played while playing (the earlier completion callback is dropped)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class UiComponent;
class UiObject;

enum class TransitionProperty { XY, Size, Scale, Alpha, Visible };
enum class TransitionEase { Linear, QuadIn, QuadOut, QuadInOut };

// "XY", "Size", "Scale", "Alpha", "Visible"; "Linear", "QuadIn", "QuadOut", "QuadInOut".
bool ParseTransitionProperty(const std::string& name, TransitionProperty& out);
bool ParseTransitionEase(const std::string& name, TransitionEase& out);

struct TransitionItem {
    std::string target;  // a child's name; empty: the component itself
    TransitionProperty property = TransitionProperty::Alpha;
    float time = 0;      // start on the timeline, seconds
    float duration = 0;  // 0: the end value is set at `time`
    float from[2] = {0, 0};
    float to[2] = {0, 0};
    TransitionEase ease = TransitionEase::Linear;
};

class Transition : public std::enable_shared_from_this<Transition> {
public:
    Transition(std::string name, std::vector<TransitionItem> items);

    const std::string& name() const { return name_; }
    UiComponent* owner() const { return owner_; }
    // Length of one play, seconds.
    float totalDuration() const { return total_; }
    bool playing() const { return playing_; }

    // Plays `times` rounds (-1: until stopped) after `delay` seconds; onComplete runs once at the end.
    void Play(std::function<void()> onComplete = {}, int times = 1, float delay = 0);
    // Ends the play; with setToComplete the end values are applied, with processCallback the completion
    // callback runs.
    void Stop(bool setToComplete = true, bool processCallback = false);

    // Advances a play by dt seconds; called by the stage. Returns false once the play is over.
    bool Advance(float dt);

private:
    friend class UiComponent;
    void ApplyAt(float t);
    UiObject* Target(const TransitionItem& item) const;
    void Finish(bool runCallback);

    std::string name_;
    std::vector<TransitionItem> items_;
    float total_ = 0;
    UiComponent* owner_ = nullptr;
    bool playing_ = false;
    int timesLeft_ = 0;
    float delay_ = 0, elapsed_ = 0;
    std::function<void()> onComplete_;
};

}  // namespace ui
