/*
 * Holds the list of enabled animations and steps it once per frame. Entries are references that
 * may turn null, so null is tested before use.
 */
#include "skeletal/skeletal_system.h"

#include <algorithm>

#include "skeletal/skeleton_animation.h"

namespace skeletal {

void SkeletalSystem::Add(SkeletonAnimation* animation) {
    engine::Ref<SkeletonAnimation> ref(animation);
    if (std::find(animations_.begin(), animations_.end(), ref) == animations_.end())
        animations_.push_back(ref);
}

void SkeletalSystem::Remove(SkeletonAnimation* animation) {
    engine::Ref<SkeletonAnimation> ref(animation);
    // Null references go out in the same sweep, so dead entries do not pile up.
    std::erase_if(animations_, [&](const engine::Ref<SkeletonAnimation>& r) { return !r || r == ref; });
}

void SkeletalSystem::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Animators) return;
    float delta = world_.clock().deltaTime;
    // A copy: an event handler may enable or disable animations.
    std::vector<engine::Ref<SkeletonAnimation>> now = animations_;
    // An animation switched off earlier in this pass is still in the copy, hence the second test.
    for (const auto& ref : now)
        if (SkeletonAnimation* a = ref.get(); a && a->isActiveAndEnabled()) a->Advance(delta);
}

}  // namespace skeletal
