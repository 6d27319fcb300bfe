// A posed skeleton: bones with local and world transforms, slots with their current attachment.
//
//   Bone          local pose (relative to the parent) and the world transform computed from it
//   Slot          the attachment shown and its colour
//   Skeleton      made from SkeletonData; SetToSetupPose, UpdateWorldTransform, attachments by slot
//   ApplyAnimation  poses a skeleton with an animation at a time (timeline values over the setup pose)
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeletal/skeleton_data.h"

namespace skeletal {

struct Bone {
    const BoneData* data;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
    // World transform: the 2x2 matrix [a b; c d] and the position, in skeleton space.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float worldRotation() const;  // degrees
};

struct Slot {
    const SlotData* data;
    std::string attachment;  // empty for none
    engine::Color color;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    void SetToSetupPose();
    // Parents come before children, so one pass in bone order is enough.
    void UpdateWorldTransform();
    // The attachment the slot shows, from the "default" skin; null for none.
    const Attachment* SlotAttachment(int slot) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

// Sets what `animation` keys at `time` (seconds into the animation) over the setup pose: rotations add
// to the setup rotation, translations to the setup position, scales multiply the setup scale.
// Bones and slots the animation does not key keep their current pose.
void ApplyAnimation(const Animation& animation, float time, Skeleton& skeleton);

}  // namespace skeletal
