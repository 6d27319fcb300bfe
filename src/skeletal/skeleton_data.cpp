/*
 * Looks things up by name for the loader and the posing code. The SkeletonData searches are linear
 * and return the first match, as an index or a pointer into the vector; such a pointer lasts only
 * until that vector is changed.
 */
#include "skeletal/skeleton_data.h"

namespace skeletal {

const Attachment* Skin::Find(int slot, std::string_view name) const {
    if (slot < 0 || slot >= static_cast<int>(attachments.size())) return nullptr;
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = attachments[slot].find(name);
    return it == attachments[slot].end() ? nullptr : &it->second;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace skeletal
