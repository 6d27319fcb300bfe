// Skeleton data: the setup pose, the attachments and the animations of one skeleton, shared by every
// skeleton made from it.
//
//   BoneData, SlotData     the setup pose of bones (parent first) and draw slots
//   Attachment, Skin       images on slots, cut from atlas regions
//   Timeline, Animation    keyed changes over time; an animation's duration is its last key's time
//   SkeletonData           all of it; FindBone / FindSlot / FindAnimation
//   ReadSkeletonJson       reads the skeleton JSON (README: "Skeleton JSON"); null with an error line
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_color.h"
#include "skeletal/atlas.h"

namespace skeletal {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty for none
    engine::Color color = engine::Color::white();
};

struct Attachment {
    std::string name;
    const AtlasRegion* region = nullptr;  // in the skeleton data's atlas
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct Skin {
    std::string name;
    // Per slot index: attachment name -> attachment.
    std::vector<std::map<std::string, Attachment, std::less<>>> attachments;
    const Attachment* Find(int slot, std::string_view name) const;
};

enum class TimelineKind { Rotate, Translate, Scale, Attachment, Color };

struct Key {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // rotate: angle; translate, scale: x, y; color: r, g, b, a
    std::string name;               // attachment keys: the attachment, empty for none
    bool stepped = false;           // hold this key's value until the next key
};

struct Timeline {
    TimelineKind kind;
    int target;             // a bone index, or a slot index for attachment and colour timelines
    std::vector<Key> keys;  // in time order
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

class SkeletonData {
public:
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
    std::shared_ptr<const Atlas> atlas;

    int FindBone(std::string_view name) const;  // -1 when missing
    int FindSlot(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
};

// `source` names the skeleton in the error line.
std::shared_ptr<const SkeletonData> ReadSkeletonJson(std::string_view json,
                                                     std::shared_ptr<const Atlas> atlas,
                                                     std::string_view source = "skeleton");

}  // namespace skeletal
