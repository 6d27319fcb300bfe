/*
 * Poses a skeleton in two stages. ApplyAnimation samples each timeline and writes local bone
 * values and slot state, then UpdateWorldTransform turns the local values into world matrices. The
 * second stage must follow any change to the local pose, or the matrices stay those of the earlier
 * pose. Bones and slots point into the shared SkeletonData, which the skeleton keeps alive.
 */
#include "skeletal/skeleton.h"

#include <cmath>

namespace skeletal {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The value of a timeline at `time`: the first key before it, the last after it, a straight line
// between two keys unless the first is stepped.
void Sample(const Timeline& tl, float time, float out[4], const std::string** name) {
    // There must be at least one key; ReadKeys drops timelines without any.
    const std::vector<Key>& keys = tl.keys;
    // Stops at the last key not later than `time`, so of several keys at one time the last wins.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    const Key& k = keys[i];
    *name = &k.name;
    for (int n = 0; n < 4; ++n) out[n] = k.value[n];
    if (k.stepped || i + 1 >= keys.size() || time <= k.time) return;
    const Key& next = keys[i + 1];
    float span = next.time - k.time;
    float t = span > 0 ? (time - k.time) / span : 1.0f;
    // Keys of 10 at 0 s and 30 at 2 s, sampled at 0.5 s: t = 0.25, giving 15.
    for (int n = 0; n < 4; ++n) out[n] = k.value[n] + (next.value[n] - k.value[n]) * t;
}

}  // namespace

float Bone::worldRotation() const {
    // The angle of the transformed x axis, (a, c), so it includes the parents' rotation; the range
    // is -180 to 180.
    return std::atan2(c, a) / kDegToRad;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const BoneData& b : data_->bones) bones_.push_back(Bone{&b});
    for (const SlotData& s : data_->slots) slots_.push_back(Slot{&s, {}, {}});
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

void Skeleton::SetToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->x, b.y = b.data->y, b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX, b.scaleY = b.data->scaleY;
    }
    for (Slot& s : slots_) {
        s.attachment = s.data->attachment;
        s.color = s.data->color;
    }
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& b : bones_) {
        float r = b.rotation * kDegToRad;
        // Rotation times scale: 90 degrees with scale (2, 1) gives about [0 -1; 2 0].
        float la = std::cos(r) * b.scaleX, lb = -std::sin(r) * b.scaleY;
        float lc = std::sin(r) * b.scaleX, ld = std::cos(r) * b.scaleY;
        if (b.data->parent < 0) {
            b.a = la, b.b = lb, b.c = lc, b.d = ld;
            b.worldX = b.x, b.worldY = b.y;
            continue;
        }
        // Already updated in this pass, because a parent's index is lower than its child's.
        const Bone& p = bones_[b.data->parent];
        // Under a root at the origin turned 90 degrees, a child at (10, 0) lands at about (0, 10).
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
        b.a = p.a * la + p.b * lc, b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc, b.d = p.c * lb + p.d * ld;
    }
}

const Attachment* Skeleton::SlotAttachment(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size()) || slots_[slot].attachment.empty())
        return nullptr;
    const Skin* skin = data_->FindSkin("default");
    return skin ? skin->Find(slot, slots_[slot].attachment) : nullptr;
}

// Targets index this skeleton's vectors without a range check, so the animation must come from the
// same SkeletonData.
void ApplyAnimation(const Animation& animation, float time, Skeleton& skeleton) {
    for (const Timeline& tl : animation.timelines) {
        float v[4];
        const std::string* name;
        Sample(tl, time, v, &name);
        switch (tl.kind) {
            case TimelineKind::Rotate: {
                Bone& b = skeleton.bones()[tl.target];
                b.rotation = b.data->rotation + v[0];
                break;
            }
            case TimelineKind::Translate: {
                Bone& b = skeleton.bones()[tl.target];
                b.x = b.data->x + v[0], b.y = b.data->y + v[1];
                break;
            }
            case TimelineKind::Scale: {
                Bone& b = skeleton.bones()[tl.target];
                b.scaleX = b.data->scaleX * v[0], b.scaleY = b.data->scaleY * v[1];
                break;
            }
            case TimelineKind::Attachment:
                skeleton.slots()[tl.target].attachment = *name;
                break;
            case TimelineKind::Color:
                // Replaces the slot's colour outright; unlike the bone values, it is not combined
                // with the setup pose.
                skeleton.slots()[tl.target].color = {v[0], v[1], v[2], v[3]};
                break;
        }
    }
}

}  // namespace skeletal
