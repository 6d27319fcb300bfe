/*
 * Plays a timeline by working out each started item's value from the elapsed time, so no error
 * builds up in the animated values. Play resets the state and registers with the stage, which
 * calls Advance until it returns false. Advance uses up the delay, counts rounds and has ApplyAt
 * write the values; Finish closes a play that ran out, was stopped or lost its owner.
 */
#include "ui/transition.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "ui/ui_component.h"
#include "ui/stage.h"

namespace ui {
namespace {

// The order in both tables must match the enums, because the index found is cast to the enum
// value: "Alpha" at index 3 becomes TransitionProperty::Alpha.
const char* const kPropertyNames[] = {"XY", "Size", "Scale", "Alpha", "Visible"};
const char* const kEaseNames[] = {"Linear", "QuadIn", "QuadOut", "QuadInOut"};

float Ease(TransitionEase ease, float t) {
    switch (ease) {
        case TransitionEase::Linear:
            return t;
        case TransitionEase::QuadIn:
            return t * t;
        case TransitionEase::QuadOut:
            return t * (2 - t);
        case TransitionEase::QuadInOut:
            // The halves meet at t = 0.5, where both give 0.5; t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

}  // namespace

bool ParseTransitionProperty(const std::string& name, TransitionProperty& out) {
    for (int i = 0; i < static_cast<int>(std::size(kPropertyNames)); ++i)
        if (name == kPropertyNames[i]) {
            out = static_cast<TransitionProperty>(i);
            return true;
        }
    return false;
}

bool ParseTransitionEase(const std::string& name, TransitionEase& out) {
    for (int i = 0; i < static_cast<int>(std::size(kEaseNames)); ++i)
        if (name == kEaseNames[i]) {
            out = static_cast<TransitionEase>(i);
            return true;
        }
    return false;
}

Transition::Transition(std::string name, std::vector<TransitionItem> items)
    : name_(std::move(name)), items_(std::move(items)) {
    // The length is the latest end, not a sum: items covering 0 to 2 and 1 to 1.5 give 2.
    for (const TransitionItem& item : items_) total_ = std::max(total_, item.time + item.duration);
}

void Transition::Play(std::function<void()> onComplete, int times, float delay) {
    if (!owner_) {
        engine::Log::Error("Transition '" + name_ + "' cannot play: it belongs to no component");
        return;
    }
    if (!engine::World::Current()) {
        engine::Log::Error("Transition '" + name_ + "' cannot play: no world is running");
        return;
    }
    std::shared_ptr<Transition> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Error("Transition '" + name_ + "' cannot play: it must be a shared object");
        return;
    }
    playing_ = true;
    // Zero is played as one round; a negative count is kept and never counted down.
    timesLeft_ = times == 0 ? 1 : times;
    delay_ = std::max(delay, 0.0f);
    elapsed_ = 0;
    onComplete_ = std::move(onComplete);
    // Without a delay the starting values show at once; with one, the objects keep their current
    // values until it has passed.
    if (delay_ <= 0) ApplyAt(0);
    Stage::inst().AddPlayingTransition(self);
}

void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!playing_) return;
    if (setToComplete) ApplyAt(total_);
    Finish(processCallback);
}

bool Transition::Advance(float dt) {
    if (!playing_) return false;
    if (!owner_ || owner_->isDisposed()) {
        Finish(false);
        return false;
    }
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return true;
        // The overshoot goes into the play: a delay of 0.1 and a dt of 0.25 leave 0.15 for the
        // timeline.
        dt = -delay_;
        delay_ = 0;
    }
    elapsed_ += dt;
    // One long frame can finish several rounds: with a length of 1, three rounds left and 2.5
    // elapsed, two rounds end here and 0.5 carries into the third.
    while (elapsed_ >= total_) {
        ApplyAt(total_);
        if (timesLeft_ > 0 && --timesLeft_ == 0) {
            Finish(true);
            return playing_;  // the completion callback may have played it again
        }
        if (total_ <= 0) break;  // an empty timeline repeats once per frame
        elapsed_ -= total_;
    }
    if (total_ > 0) ApplyAt(elapsed_);
    return true;
}

void Transition::Finish(bool runCallback) {
    playing_ = false;
    // The state is cleared and the callback moved out first, so a callback that calls Play again
    // does not have its new state overwritten.
    std::function<void()> callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (!runCallback || !callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Exception("Transition '" + name_ + "' completion handler failed: " + e.what());
    } catch (...) {
        engine::Log::Exception("Transition '" + name_ + "' completion handler failed with an unknown error");
    }
}

UiObject* Transition::Target(const TransitionItem& item) const {
    if (!owner_) return nullptr;
    if (item.target.empty()) return owner_;
    return owner_->GetChild(item.target).get();
}

void Transition::ApplyAt(float t) {
    // Items apply in list order, so of two started items setting the same property of one object,
    // the later wins.
    for (const TransitionItem& item : items_) {
        if (t < item.time) continue;  // not started yet: the object keeps what it has
        UiObject* target = Target(item);
        if (!target) continue;
        // Past its end an item stays at k = 1 and keeps writing its end value. A zero duration
        // skips the division.
        float k = item.duration > 0 ? std::min((t - item.time) / item.duration, 1.0f) : 1.0f;
        k = Ease(item.ease, k);
        float a = item.from[0] + (item.to[0] - item.from[0]) * k;
        float b = item.from[1] + (item.to[1] - item.from[1]) * k;
        switch (item.property) {
            case TransitionProperty::XY:
                target->SetXY(a, b);
                break;
            case TransitionProperty::Size:
                target->SetSize(a, b);
                break;
            case TransitionProperty::Scale:
                target->SetScale(a, b);
                break;
            case TransitionProperty::Alpha:
                target->set_alpha(a);
                break;
            case TransitionProperty::Visible:
                // Ignores `from` and easing: the switch happens as soon as the item starts.
                target->set_visible(item.to[0] != 0);
                break;
        }
    }
}

}  // namespace ui
