// TweenService: the frame loop's part that plays every tween, and the registry for kill-by-target.
//
//   TweenService(world)        made on first use: world.Service<TweenService>()
//   Add(tween)                 starts playing a tween (the shortcuts in tween_shortcuts.h do this)
//   Kill(target, complete)     kills every tween filed under the target; returns how many
//   KillAll(complete)          kills every tween
//   IsTweening(target)         whether a live tween is filed under the target
//
// Each frame, in the Tweens phase, every playing tween advances by the frame's game time (or its
// unscaled time). A tween added during a frame first moves in the next frame, so a tween of 1.5 s made
// at game time T ends on the first frame at or after T + 1.5. Tweens made, killed or completed from
// inside callbacks take effect safely; finished and killed tweens are dropped after the pass.
#pragma once

#include <functional>
#include <vector>

#include "engine/world.h"
#include "tween/tween.h"

namespace tween {

class TweenService : public engine::WorldService {
public:
    explicit TweenService(engine::World& world);
    ~TweenService() override;

    void OnPhase(engine::FramePhase phase) override;

    void Add(TweenPtr tween);
    int Kill(const engine::Object* target, bool complete = false);
    int Kill(const void* key, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const engine::Object* target) const;
    bool IsTweening(const void* key) const;
    // Live tweens that play on their own (not those inside sequences).
    int ActiveCount() const;

private:
    int KillMatching(const std::function<bool(const Tween&)>& match, bool complete);
    void Update();
    void Merge();

    engine::World& world_;
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> added_;  // added while a pass runs; joined after it
    bool updating_ = false;
};

}  // namespace tween
