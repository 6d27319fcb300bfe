// The skeleton JSON reader. The subset it reads is listed in README.md ("Skeleton JSON"); sections it
// does not apply still count towards an animation's duration, so exported files keep their timing.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/log.h"
#include "skeletal/skeleton_data.h"

namespace skeletal {
namespace {

using nlohmann::json;

// Accepts six or eight hex digits in either case, and writes `out` only on success. Six digits
// leave alpha at 1: "FF8000" gives 1, 128/255 (about 0.502), 0, 1.
bool HexColor(const std::string& text, engine::Color& out) {
    if (text.size() != 6 && text.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char ch = text[i * 2 + k];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            // The first digit is the high one: "80" goes 8, then 8 * 16 + 0 = 128.
            v = v * 16 + d;
        }
        c[i] = v / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// The latest "time" anywhere below `j`.
double MaxTime(const json& j) {
    // Starting from 0 gives an animation without any time a duration of 0. A "time" that is not a
    // number is passed over here; the result stays a double so that the caller can check its range
    // before narrowing it.
    double best = 0;
    if (j.is_object()) {
        auto t = j.find("time");
        if (t != j.end() && t->is_number()) best = t->get<double>();
        for (const auto& v : j) best = std::max(best, MaxTime(v));
    } else if (j.is_array()) {
        for (const auto& v : j) best = std::max(best, MaxTime(v));
    }
    return best;
}

// Reads one document into data_, section by section. Names become indices as they are met, by
// searching what data_ already holds, so a section can refer only to what was read before it. The
// section readers return false after logging, and Read then returns null, so a half-filled
// skeleton never reaches the caller.
class SkeletonReader {
public:
    explicit SkeletonReader(std::string_view source) : source_(source) {}

    std::shared_ptr<const SkeletonData> Read(std::string_view text, std::shared_ptr<const Atlas> atlas) {
        engine::JsonResult read = engine::ReadJson(text);
        if (!read.ok()) return Fail(read.error);
        // Refers into `read`, which therefore has to live until all sections are done.
        const json& doc = read.value;
        if (!doc.is_object()) return Fail("the top level is not an object");
        data_ = std::make_shared<SkeletonData>();
        // Stored before the skins are read: ReadSkin finds regions through it, and attachments
        // keep raw pointers into it. Sharing ownership here keeps those pointers valid as long as
        // the skeleton data.
        data_->atlas = std::move(atlas);
        // The order matters: slots look up bones, skins look up slots, and animations look up
        // both. The chain stops at the first failure.
        if (!ReadBones(doc) || !ReadSlots(doc) || !ReadSkins(doc) || !ReadAnimations(doc)) return nullptr;
        return data_;
    }

private:
    // Returning nullptr lets Read log and return in one statement; Error does the same for the
    // bool readers.
    std::nullptr_t Fail(const std::string& why) {
        engine::Log::Error(engine::JsonFault("[Skeletal] skeleton JSON", source_, why));
        return nullptr;
    }
    bool Error(const std::string& why) {
        Fail(why);
        return false;
    }

    // An optional number member.
    bool Num(const json& obj, const char* key, float& out, const std::string& where) {
        auto it = obj.find(key);
        // `out` keeps its value, so the caller's default stands. Unlike in Str, a null member is
        // not taken as missing but fails the number test below.
        if (it == obj.end()) return true;
        if (!it->is_number()) return Error(where + "." + key + " is not a number");
        // Past a float's range the value would be infinity, and a pose or a key time of infinity never ends.
        if (std::fabs(it->get<double>()) > std::numeric_limits<float>::max())
            return Error(where + "." + key + " is outside the range of a float");
        out = it->get<float>();
        return true;
    }
    // An optional string member; null reads as empty.
    bool Str(const json& obj, const char* key, std::string& out, const std::string& where) {
        auto it = obj.find(key);
        // Here too `out` is left as it was: a null "type" stays "region", and a null key colour
        // stays "FFFFFFFF".
        if (it == obj.end() || it->is_null()) return true;
        if (!it->is_string()) return Error(where + "." + key + " is not a string");
        out = it->get<std::string>();
        return true;
    }

    bool ReadBones(const json& doc) {
        auto it = doc.find("bones");
        if (it == doc.end() || !it->is_array() || it->empty())
            return Error("\"bones\" must be a non-empty array");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& b = (*it)[i];
            std::string where = "bones[" + std::to_string(i) + "]";
            if (!b.is_object()) return Error(where + " is not an object");
            BoneData bone;
            std::string parent;
            if (!Str(b, "name", bone.name, where) || !Str(b, "parent", parent, where)) return false;
            if (bone.name.empty()) return Error(where + " has no name");
            // Lookups return the first match, so a second bone of the same name could never be
            // reached by name.
            if (data_->FindBone(bone.name) >= 0) return Error("bone '" + bone.name + "' appears twice");
            if (!parent.empty()) {
                // Only bones already stored are searched, so a parent's index is always below the
                // child's, and a bone cannot be its own ancestor. UpdateWorldTransform relies on
                // this for its single pass. With "root" then "arm" (parent "root"), arm has index
                // 1 and parent 0; listed the other way round, the file is refused.
                bone.parent = data_->FindBone(parent);
                if (bone.parent < 0)
                    return Error("bone '" + bone.name + "': parent '" + parent + "' is not an earlier bone");
            }
            // Absent members keep BoneData's defaults: scale 1, the rest 0.
            if (!Num(b, "length", bone.length, where) || !Num(b, "x", bone.x, where) ||
                !Num(b, "y", bone.y, where) || !Num(b, "rotation", bone.rotation, where) ||
                !Num(b, "scaleX", bone.scaleX, where) || !Num(b, "scaleY", bone.scaleY, where))
                return false;
            data_->bones.push_back(std::move(bone));
        }
        return true;
    }

    // Slots are optional, unlike bones. Their place in the array becomes the slot index that skins
    // and timelines use.
    bool ReadSlots(const json& doc) {
        auto it = doc.find("slots");
        if (it == doc.end()) return true;
        if (!it->is_array()) return Error("\"slots\" is not an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& s = (*it)[i];
            std::string where = "slots[" + std::to_string(i) + "]";
            if (!s.is_object()) return Error(where + " is not an object");
            SlotData slot;
            std::string bone, color;
            if (!Str(s, "name", slot.name, where) || !Str(s, "bone", bone, where) ||
                !Str(s, "attachment", slot.attachment, where) || !Str(s, "color", color, where))
                return false;
            if (slot.name.empty()) return Error(where + " has no name");
            if (data_->FindSlot(slot.name) >= 0) return Error("slot '" + slot.name + "' appears twice");
            // A slot must name a bone: a missing "bone" leaves the name empty, and no stored bone
            // has an empty name, so the search fails.
            slot.bone = data_->FindBone(bone);
            if (slot.bone < 0) return Error("slot '" + slot.name + "': no bone '" + bone + "'");
            // Without a colour the slot stays white. The setup attachment's name is not checked
            // here, since skins come later; Skeleton::SlotAttachment returns null for a name the
            // skin lacks.
            if (!color.empty() && !HexColor(color, slot.color))
                return Error("slot '" + slot.name + "': bad colour");
            data_->slots.push_back(std::move(slot));
        }
        return true;
    }

    // Accepts two layouts, an object keyed by skin name or an array of named skins, and hands both
    // to ReadSkin in the same shape.
    bool ReadSkins(const json& doc) {
        auto it = doc.find("skins");
        if (it == doc.end()) return true;
        if (it->is_object()) {  // {"default": {slot: {name: {...}}}}
            for (const auto& [name, slots] : it->items())
                if (!ReadSkin(name, slots)) return false;
            return true;
        }
        if (!it->is_array()) return Error("\"skins\" is neither an object nor an array");
        for (const json& s : *it) {  // [{"name": "default", "attachments": {...}}]
            std::string name;
            if (!s.is_object() || !Str(s, "name", name, "skins") || name.empty())
                return Error("a skin has no name");
            // A skin without "attachments" is kept as an empty one.
            if (!ReadSkin(name, s.value("attachments", json::object()))) return false;
        }
        return true;
    }

    bool ReadSkin(const std::string& name, const json& slots) {
        if (!slots.is_object()) return Error("skin '" + name + "' is not an object");
        Skin skin;
        skin.name = name;
        // One map per slot, so a slot index can be used directly; slots the skin does not mention
        // keep an empty map. This is why the slots must be complete before any skin is read.
        skin.attachments.resize(data_->slots.size());
        for (const auto& [slotName, entries] : slots.items()) {
            int slot = data_->FindSlot(slotName);
            if (slot < 0) return Error("skin '" + name + "': no slot '" + slotName + "'");
            if (!entries.is_object())
                return Error("skin '" + name + "', slot '" + slotName + "' is not an object");
            for (const auto& [attName, a] : entries.items()) {
                std::string where = "skin '" + name + "', attachment '" + attName + "'";
                if (!a.is_object()) return Error(where + " is not an object");
                std::string type = "region", path;
                // "path" is read after "name" into the same variable, so it wins when both are
                // given. An attachment "arm" with name "arm-a" and path "body/arm" looks for the
                // region "body/arm"; with neither member it looks for "arm".
                if (!Str(a, "type", type, where) || !Str(a, "name", path, where) ||
                    !Str(a, "path", path, where))
                    return false;
                // These kinds have no image. They are skipped before the atlas is needed, so a
                // skeleton with no other attachments loads with a null atlas.
                if (type == "boundingbox" || type == "path" || type == "point" || type == "clipping")
                    continue;
                // Meshes go through the same steps as regions: only their placement and size are
                // kept, not their vertices.
                if (type != "region" && type != "mesh" && type != "linkedmesh")
                    return Error(where + ": unknown type '" + type + "'");
                Attachment att;
                att.name = attName;
                if (path.empty()) path = attName;
                if (!data_->atlas) return Error(where + ": no atlas to find the region '" + path + "' in");
                // A pointer into the atlas's region vector, not a copy.
                att.region = data_->atlas->FindRegion(path);
                if (!att.region) return Error(where + ": the region '" + path + "' is not in the atlas");
                // The size defaults to the image before whitespace was stripped: a 64x64 image
                // packed as 40x30 gives 64x64. "width" and "height" below replace it when present.
                att.width = static_cast<float>(att.region->originalWidth);
                att.height = static_cast<float>(att.region->originalHeight);
                if (!Num(a, "x", att.x, where) || !Num(a, "y", att.y, where) ||
                    !Num(a, "rotation", att.rotation, where) || !Num(a, "scaleX", att.scaleX, where) ||
                    !Num(a, "scaleY", att.scaleY, where) || !Num(a, "width", att.width, where) ||
                    !Num(a, "height", att.height, where))
                    return false;
                skin.attachments[slot][attName] = std::move(att);
            }
        }
        data_->skins.push_back(std::move(skin));
        return true;
    }

    bool ReadAnimations(const json& doc) {
        auto it = doc.find("animations");
        if (it == doc.end()) return true;
        if (!it->is_object()) return Error("\"animations\" is not an object");
        for (const auto& [name, a] : it->items()) {
            if (!a.is_object()) return Error("animation '" + name + "' is not an object");
            Animation anim;
            anim.name = name;
            // Taken from the animation's whole JSON, not from the timelines built below. With a
            // last rotate key at 1.0 and an event at 1.5, the duration is 1.5.
            const double duration = MaxTime(a);
            // Tested while still a double, because converting a value beyond float's range is
            // undefined behaviour. Num checks only the keys it reads, so times in the other
            // sections are caught here.
            if (duration > std::numeric_limits<float>::max())
                return Error("animation '" + name + "' has a \"time\" outside the range of a float");
            anim.duration = static_cast<float>(duration);
            if (!ReadBoneTimelines(anim, a) || !ReadSlotTimelines(anim, a)) return false;
            data_->animations.push_back(std::move(anim));
        }
        return true;
    }

    // Turns the "bones" part of an animation into timelines whose target is a bone index. An
    // unknown bone fails the load, since there would be no valid index to store.
    bool ReadBoneTimelines(Animation& anim, const json& a) {
        auto it = a.find("bones");
        if (it == a.end()) return true;
        if (!it->is_object()) return Error("animation '" + anim.name + "': \"bones\" is not an object");
        for (const auto& [boneName, timelines] : it->items()) {
            int bone = data_->FindBone(boneName);
            if (bone < 0) return Error("animation '" + anim.name + "': no bone '" + boneName + "'");
            if (!timelines.is_object())
                return Error("animation '" + anim.name + "', bone '" + boneName + "' is not an object");
            // Other kinds of timeline are passed over without an error, so a file that uses them
            // still loads; their keys have already counted in the duration.
            for (const auto& [kind, keys] : timelines.items()) {
                if (kind == "rotate") {
                    if (!ReadKeys(anim, TimelineKind::Rotate, bone, keys)) return false;
                } else if (kind == "translate") {
                    if (!ReadKeys(anim, TimelineKind::Translate, bone, keys)) return false;
                } else if (kind == "scale") {
                    if (!ReadKeys(anim, TimelineKind::Scale, bone, keys)) return false;
                }
            }
        }
        return true;
    }

    // The counterpart of ReadBoneTimelines for slots: the target is a slot index, and an unknown
    // slot fails the load.
    bool ReadSlotTimelines(Animation& anim, const json& a) {
        auto it = a.find("slots");
        if (it == a.end()) return true;
        if (!it->is_object()) return Error("animation '" + anim.name + "': \"slots\" is not an object");
        for (const auto& [slotName, timelines] : it->items()) {
            int slot = data_->FindSlot(slotName);
            if (slot < 0) return Error("animation '" + anim.name + "': no slot '" + slotName + "'");
            if (!timelines.is_object())
                return Error("animation '" + anim.name + "', slot '" + slotName + "' is not an object");
            // "color" and "rgba" are two names for the same timeline; kinds not listed here are
            // ignored.
            for (const auto& [kind, keys] : timelines.items()) {
                if (kind == "attachment") {
                    if (!ReadKeys(anim, TimelineKind::Attachment, slot, keys)) return false;
                } else if (kind == "color" || kind == "rgba") {
                    if (!ReadKeys(anim, TimelineKind::Color, slot, keys)) return false;
                }
            }
        }
        return true;
    }

    // Reads the keys of all five timeline kinds and keeps the rules Sample depends on: at least
    // one key, times from 0 upwards, and never decreasing.
    bool ReadKeys(Animation& anim, TimelineKind kind, int target, const json& keys) {
        std::string where = "animation '" + anim.name + "'";
        if (!keys.is_array()) return Error(where + ": a timeline is not an array");
        Timeline tl{kind, target, {}};
        for (const json& k : keys) {
            if (!k.is_object()) return Error(where + ": a key is not an object");
            Key key;
            // A missing time reads as 0, which suits a first key; after a key at 0.5 it fails the
            // order test below.
            if (!Num(k, "time", key.time, where)) return false;
            if (key.time < 0) return Error(where + ": a key has a negative time");
            // Equal times are allowed and make a jump: from that moment Sample uses the later key.
            if (!tl.keys.empty() && key.time < tl.keys.back().time)
                return Error(where + ": keys are out of time order");
            auto curve = k.find("curve");
            // Only the string "stepped" has an effect. Any other curve, such as an array of
            // control points, is ignored and the values run in a straight line to the next key.
            key.stepped = curve != k.end() && curve->is_string() && curve->get<std::string>() == "stepped";
            switch (kind) {
                case TimelineKind::Rotate:
                    // Either member name gives the angle, and "value" wins when both are present.
                    // With neither it is 0, which is the setup rotation.
                    if (!Num(k, "angle", key.value[0], where) || !Num(k, "value", key.value[0], where))
                        return false;
                    break;
                case TimelineKind::Translate:
                    if (!Num(k, "x", key.value[0], where) || !Num(k, "y", key.value[1], where)) return false;
                    break;
                case TimelineKind::Scale:
                    // Scales multiply the setup scale, so a missing axis has to be 1; Key's own
                    // default of 0 would flatten the bone.
                    key.value[0] = key.value[1] = 1;
                    if (!Num(k, "x", key.value[0], where) || !Num(k, "y", key.value[1], where)) return false;
                    break;
                case TimelineKind::Attachment:
                    // A missing or null name stays empty, which makes the slot show nothing from
                    // this key on.
                    if (!Str(k, "name", key.name, where)) return false;
                    // Names cannot be blended, so each one holds until the next key, whatever
                    // "curve" says.
                    key.stepped = true;
                    break;
                case TimelineKind::Color: {
                    // A key without a colour means opaque white, not the slot's setup colour.
                    std::string text = "FFFFFFFF";
                    engine::Color c;
                    if (!Str(k, "color", text, where)) return false;
                    if (!HexColor(text, c)) return Error(where + ": bad key colour '" + text + "'");
                    key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
                    break;
                }
            }
            tl.keys.push_back(std::move(key));
        }
        // An empty timeline is dropped without an error, because Sample reads the first key
        // without checking that there is one.
        if (!tl.keys.empty()) anim.timelines.push_back(std::move(tl));
        return true;
    }

    std::string source_;
    std::shared_ptr<SkeletonData> data_;
};

}  // namespace

std::shared_ptr<const SkeletonData> ReadSkeletonJson(std::string_view json,
                                                     std::shared_ptr<const Atlas> atlas,
                                                     std::string_view source) {
    // Each call uses a new reader, so nothing carries over from one document to the next. `atlas`
    // may be null as long as no skin holds a region or mesh attachment.
    return SkeletonReader(source).Read(json, std::move(atlas));
}

}  // namespace skeletal
