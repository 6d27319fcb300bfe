/*
 * Tweens wait in two lists: tweens_, walked once in each Tweens phase, and added_, which takes the
 * ones that arrive while that walk runs. Add picks the list; Update advances the tweens, sweeps
 * out those that are killed or have moved into a sequence, then joins the lists. Kills and queries
 * look at both lists, so a tween made by a callback can be found within the same pass. Tweens
 * inside a sequence are passed over throughout, as the sequence plays them.
 */
#include "tween/tween_service.h"

#include <algorithm>

namespace tween {

TweenService::TweenService(engine::World& world) : world_(world) {}

TweenService::~TweenService() = default;

void TweenService::OnPhase(engine::FramePhase phase) {
    if (phase == engine::FramePhase::Tweens) Update();
}

void TweenService::Add(TweenPtr tween) {
    if (!tween || !tween->active() || tween->inSequence()) return;
    // Stamped with the current frame so that Update passes over the tween until the frame number
    // changes, even if it was added before this frame's Tweens phase.
    tween->skipFrame_ = world_.clock().frame;
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenService::Merge() {
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

void TweenService::Update() {
    const engine::World::Clock& clock = world_.clock();
    updating_ = true;
    // Index loop: callbacks may add tweens (they wait in added_) but never reshape tweens_.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr t = tweens_[i];
        if (t->skipFrame_ == clock.frame || t->inSequence()) continue;
        t->Advance(t->ignoresTimeScale() ? clock.unscaledDeltaTime : clock.deltaTime);
    }
    updating_ = false;
    // Killed tweens stay in the list until here, because erasing during the walk would shift the
    // indices it runs on.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return !t->active() || t->inSequence(); }),
                  tweens_.end());
    Merge();
}

int TweenService::KillMatching(const std::function<bool(const Tween&)>& match, bool complete) {
    // Copies: killing calls back, and a callback may add or kill tweens.
    std::vector<TweenPtr> all = tweens_;
    all.insert(all.end(), added_.begin(), added_.end());
    int count = 0;
    for (const TweenPtr& t : all) {
        // Tested at each turn, not once up front: if A's OnKill kills B, B is no longer active
        // when its turn comes and the count is 1. Tweens that callbacks add meanwhile are not in
        // the copy and survive, even in KillAll.
        if (!t->active() || t->inSequence() || !match(*t)) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenService::Kill(const engine::Object* target, bool complete) {
    if (!target) return 0;
    return KillMatching([target](const Tween& t) { return t.HasTarget(target); }, complete);
}

int TweenService::Kill(const void* key, bool complete) {
    if (!key) return 0;
    return KillMatching([key](const Tween& t) { return t.HasTarget(key); }, complete);
}

int TweenService::KillAll(bool complete) {
    return KillMatching([](const Tween&) { return true; }, complete);
}

bool TweenService::IsTweening(const engine::Object* target) const {
    auto live = [target](const TweenPtr& t) {
        return t->active() && !t->inSequence() && t->HasTarget(target);
    };
    return std::any_of(tweens_.begin(), tweens_.end(), live) ||
           std::any_of(added_.begin(), added_.end(), live);
}

bool TweenService::IsTweening(const void* key) const {
    auto live = [key](const TweenPtr& t) { return t->active() && !t->inSequence() && t->HasTarget(key); };
    return std::any_of(tweens_.begin(), tweens_.end(), live) ||
           std::any_of(added_.begin(), added_.end(), live);
}

int TweenService::ActiveCount() const {
    // Paused tweens count as live; killed ones still waiting for the sweep do not.
    auto live = [](const TweenPtr& t) { return t->active() && !t->inSequence(); };
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                            std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace tween
