/*
 * Ties a Skeleton and an AnimationState to a component's life. Enabling registers it with
 * SkeletalSystem, whose animator phase calls Advance; that moves the state's time, applies it to
 * the skeleton and then refreshes the world transforms. Enabling does not build the pair: until
 * Initialize or SetAnimationName has done so, Advance returns at once.
 */
#include "skeletal/skeleton_animation.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "skeletal/skeletal_system.h"

namespace skeletal {

SkeletonAnimation::SkeletonAnimation() {
    // Advanced by SkeletalSystem in the animator phase, not by the per-frame calls.
    SetCallbacks(0);
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Initialize(bool overwrite) {
    if (valid() && !overwrite) return;
    // Both are cleared before the data is tested, so they are either both set or both null, and
    // testing state_ alone is enough elsewhere.
    skeleton_.reset();
    state_.reset();
    if (!skeletonData) {
        engine::Log::Error("[Skeletal] SkeletonAnimation on '" + name() + "' has no skeleton data");
        return;
    }
    skeleton_ = std::make_shared<Skeleton>(skeletonData);
    state_ = std::make_shared<AnimationState>(skeletonData);
}

void SkeletonAnimation::SetAnimationName(std::string_view animationName) {
    Initialize();
    if (!state_) return;
    if (animationName.empty())
        state_->ClearTrack(0);
    else
        state_->SetAnimation(0, animationName, loop);
}

std::string SkeletonAnimation::animationName() const {
    std::shared_ptr<TrackEntry> e = state_ ? state_->GetCurrent(0) : nullptr;
    return e ? e->name() : std::string();
}

void SkeletonAnimation::Advance(float delta) {
    // Local owners: Update may run a handler that calls Initialize(true), which would otherwise
    // destroy the state in mid-call.
    std::shared_ptr<AnimationState> state = state_;
    std::shared_ptr<Skeleton> skeleton = skeleton_;
    if (!state) return;
    state->Update(delta);
    // An event handler may have rebuilt the component; the new state starts from its own first frame.
    if (state != state_) return;
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::OnEnable() {
    world()->Service<SkeletalSystem>().Add(this);
}

void SkeletonAnimation::OnDisable() {
    if (auto* system = world()->FindService<SkeletalSystem>()) system->Remove(this);
}

void RegisterSkeletalTypes() {
    engine::RegisterComponent<SkeletonAnimation>()
        .Field("loop", &SkeletonAnimation::loop)
        .Field("calculateTangents", &SkeletonAnimation::calculateTangents);
}

}  // namespace skeletal
