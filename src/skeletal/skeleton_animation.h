// The skeletal-animation component: a skeleton and its animation state on a scene object, advanced in
// the frame loop's animator phase (SkeletalSystem) by the game's frame time.
//
//   SkeletonAnimation   "Skeletal.SkeletonAnimation": skeletonData, Initialize, state(), skeleton(),
//                       SetAnimationName (track 0 with the `loop` flag)
//   RegisterSkeletalTypes   makes the component known to scene files and AddComponent by name
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "skeletal/animation_state.h"

namespace skeletal {

class SkeletonAnimation : public engine::Component {
    ENGINE_COMPONENT("Skeletal.SkeletonAnimation")
public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    std::shared_ptr<const SkeletonData> skeletonData;
    bool loop = true;                // how SetAnimationName plays
    bool calculateTangents = false;  // a drawing option for lit shaders; kept for the renderer

    // Builds the skeleton and the animation state from skeletonData; an existing pair is rebuilt only
    // when `overwrite`. Without skeleton data: an error line, and the component stays empty.
    void Initialize(bool overwrite = false);
    bool valid() const { return state_ != nullptr; }
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() const { return state_.get(); }

    // Plays `name` on track 0 (looping when `loop`); an empty name clears the track. Initialises first
    // when needed.
    void SetAnimationName(std::string_view name);
    // The animation playing on track 0, or "".
    std::string animationName() const;

    // Advances the state by `delta` game seconds and poses the skeleton.
    void Advance(float delta);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Shared so that Advance can keep them alive while an event handler rebuilds the component.
    std::shared_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
};

void RegisterSkeletalTypes();

}  // namespace skeletal
