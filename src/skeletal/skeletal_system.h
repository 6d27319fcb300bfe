// The frame loop's driver of skeletal animations: in the animator phase it advances every enabled
// SkeletonAnimation of the world, in the order they were enabled, by the frame's game time.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace skeletal {

class SkeletonAnimation;

class SkeletalSystem : public engine::WorldService {
public:
    explicit SkeletalSystem(engine::World& world) : world_(world) {}

    void Add(SkeletonAnimation* animation);
    void Remove(SkeletonAnimation* animation);
    void OnPhase(engine::FramePhase phase) override;

private:
    engine::World& world_;
    std::vector<engine::Ref<SkeletonAnimation>> animations_;
};

}  // namespace skeletal
