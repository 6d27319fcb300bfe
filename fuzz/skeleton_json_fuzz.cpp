// Skeleton JSON comes from bundles with its atlas. Reads the JSON against a fixed atlas, checks what
// the data says, then poses a skeleton in every animation (directly and through an animation state
// with looping, queued and cleared tracks).
//
// Promises checked: bones come parents first; slots, timelines and attachments point at bones, slots
// and atlas regions that exist; keys are in time order and an animation lasts at least until its last
// key; names are found again; every animation can be applied and played without breaking the state's
// bookkeeping (a track's entry is the one set, its time never runs backwards).
#include <string>

#include "fuzz_support.h"
#include "skeletal/animation_state.h"
#include "skeletal/atlas.h"
#include "skeletal/skeleton.h"
#include "skeletal/skeleton_data.h"

namespace {

using namespace skeletal;
using qbfuzz::Check;

std::shared_ptr<const Atlas> gAtlas;

void CheckData(const SkeletonData& d) {
    Check(!d.bones.empty());
    for (size_t i = 0; i < d.bones.size(); ++i) {
        Check(d.bones[i].parent >= -1 && d.bones[i].parent < static_cast<int>(i));
        Check(d.FindBone(d.bones[i].name) == static_cast<int>(i));
    }
    for (size_t i = 0; i < d.slots.size(); ++i) {
        Check(d.slots[i].bone >= 0 && static_cast<size_t>(d.slots[i].bone) < d.bones.size());
        Check(d.FindSlot(d.slots[i].name) == static_cast<int>(i));
    }
    for (const Skin& skin : d.skins) {
        Check(skin.attachments.size() == d.slots.size());
        Check(d.FindSkin(skin.name) != nullptr);
        for (size_t slot = 0; slot < skin.attachments.size(); ++slot)
            for (const auto& [name, attachment] : skin.attachments[slot]) {
                Check(attachment.region != nullptr && d.atlas != nullptr);
                Check(attachment.region >= d.atlas->regions.data() &&
                      attachment.region < d.atlas->regions.data() + d.atlas->regions.size());
                Check(skin.Find(static_cast<int>(slot), name) == &attachment);
            }
    }
    for (const Animation& a : d.animations) {
        Check(d.FindAnimation(a.name) != nullptr);
        Check(a.duration >= 0);
        for (const Timeline& tl : a.timelines) {
            Check(!tl.keys.empty());
            bool onSlot = tl.kind == TimelineKind::Attachment || tl.kind == TimelineKind::Color;
            Check(tl.target >= 0 &&
                  static_cast<size_t>(tl.target) < (onSlot ? d.slots.size() : d.bones.size()));
            for (size_t k = 0; k < tl.keys.size(); ++k) {
                Check(tl.keys[k].time >= 0 && tl.keys[k].time <= a.duration);
                if (k > 0) Check(tl.keys[k - 1].time <= tl.keys[k].time);
            }
        }
    }
}

void Pose(const std::shared_ptr<const SkeletonData>& data) {
    Skeleton skeleton(data);
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    for (int s = 0; s < static_cast<int>(data->slots.size()); ++s) (void)skeleton.SlotAttachment(s);
    for (const Animation& a : data->animations)
        for (float t : {0.0f, a.duration * 0.5f, a.duration, a.duration + 1.0f}) {
            ApplyAnimation(a, t, skeleton);
            skeleton.UpdateWorldTransform();
        }

    AnimationState state(data);
    for (const Animation& a : data->animations) {
        std::shared_ptr<TrackEntry> entry = state.SetAnimation(0, a.name, true);
        Check(entry != nullptr && state.GetCurrent(0) == entry);
        Check(state.AddAnimation(0, a.name, false, 0.1f) != nullptr);
        Check(state.SetAnimation(1, a.name, false) != nullptr);
        double before = entry->trackTime;
        for (int frame = 0; frame < 4; ++frame) {
            state.Update(1.0f / 30.0f);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
        }
        if (state.GetCurrent(0) == entry) Check(entry->trackTime >= before);
    }
    state.ClearTracks();
    Check(state.GetCurrent(0) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gAtlas = ParseAtlas(
        "role.png\nsize: 512,256\nhead\n  xy: 2, 2\n  size: 120, 110\narm\n  bounds: 124,2,40,90\n"
        "spark\n  bounds: 0,0,32,32\n  index: 0\nspark\n  bounds: 32,0,32,32\n  index: 1\n",
        {"Skeletal/Straight", "main"});
    return gAtlas ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<const SkeletonData> skeleton =
        ReadSkeletonJson(std::string_view(reinterpret_cast<const char*>(data), size), gAtlas);
    if (!skeleton) return 0;
    CheckData(*skeleton);
    Pose(skeleton);
    return 0;
}
