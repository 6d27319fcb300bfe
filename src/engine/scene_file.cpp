/*
 * Turns scene and template JSON into live objects in two stages. Parse reads the text, walks the
 * tree with CheckObject and keeps the JSON only if no fault is found; the later steps index that
 * JSON without checking it again. Build can then run many times on one file: a SceneBuilder
 * creates the objects switched off, adds components with their fields, and wakes the top objects,
 * in that order. A field value that cannot be read shows up only in the second step, and the new
 * objects are then discarded.
 */
#include "engine/scene_file.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/game_object.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/object_copy.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

using json = nlohmann::json;

// Keeps the JSON type out of the header. Nothing changes root after Parse, so a builder may point
// into it.
struct SceneFile::Impl {
    json root;
};

namespace {

// Top objects are level 1, so 64 nested levels pass and the 65th is refused. This also bounds the
// recursion of BuildObject, which has no check of its own.
constexpr int kMaxDepth = 64;

// CheckObject fills this in instead of logging, so Parse reports a fault once, however deep in the
// tree it lies.
struct Fault {
    std::string where, what;
};

bool IsNumberArray(const json& j, size_t lo, size_t hi) {
    if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
    for (const json& v : j)
        if (!v.is_number()) return false;
    return true;
}

// Transforms hold floats: a larger number would become infinity, which a copy of the object could not
// write out again.
bool FitsFloats(const json& numbers) {
    // The test is negated so that a NaN, which compares false with everything, is refused too.
    // 1e39 is a valid double but above the float maximum of about 3.4e38, so it fails. Callers run
    // IsNumberArray first, since get<double> throws on a non-number.
    for (const json& v : numbers)
        if (!(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())) return false;
    return true;
}

// Checks one object description; returns false with the first fault found.
bool CheckObject(const json& o, const std::string& where, int depth, Fault& fault) {
    auto fail = [&](const std::string& at, const std::string& what) {
        fault = {at, what};
        return false;
    };
    if (depth > kMaxDepth)
        return fail(where, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!o.is_object()) return fail(where, std::string("expected an object, found ") + o.type_name());
    // The default JSON object iterates in key order, not file order: with faults in both "name"
    // and "children", the one in "children" is reported.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        const std::string at = where + "." + key;
        if (key == "name" || key == "tag") {
            if (!v.is_string()) return fail(at, std::string("expected a string, found ") + v.type_name());
        } else if (key == "layer") {
            // A float such as 3.0 is refused although its value is whole. An unsigned number too
            // large for int64_t turns negative in the conversion and fails the lower bound.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                return fail(at, "expected a layer number 0..31");
        } else if (key == "active") {
            if (!v.is_boolean()) return fail(at, "expected true or false");
        } else if (key == "position" || key == "scale") {
            if (!IsNumberArray(v, 3, 3)) return fail(at, "expected an array of 3 numbers");
            if (!FitsFloats(v)) return fail(at, "a number is outside the range of a float");
        } else if (key == "rotation") {
            if (!IsNumberArray(v, 3, 4))
                return fail(at, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            if (!FitsFloats(v)) return fail(at, "a number is outside the range of a float");
        } else if (key == "components") {
            if (!v.is_array()) return fail(at, "expected an array of components");
            for (size_t i = 0; i < v.size(); ++i) {
                const json& c = v[i];
                std::string cat = at + "[" + std::to_string(i) + "]";
                if (!c.is_object()) return fail(cat, "expected a component object");
                auto type = c.find("type");
                if (type == c.end() || !type->is_string()) return fail(cat, "missing the component \"type\"");
                const TypeRegistry::Entry* entry = TypeRegistry::Find(type->get<std::string>());
                if (!entry) return fail(cat, "unknown component type '" + type->get<std::string>() + "'");
                if (!entry->factory)
                    return fail(cat, "the type '" + entry->name + "' cannot be created from a file");
                for (auto ci = c.begin(); ci != c.end(); ++ci) {
                    if (ci.key() == "type") continue;
                    if (ci.key() == "enabled") {
                        if (!ci.value().is_boolean()) return fail(cat + ".enabled", "expected true or false");
                    } else if (ci.key() == "fields") {
                        if (!ci.value().is_object())
                            return fail(cat + ".fields", "expected an object of fields");
                        // Only field names are matched here. Whether a value suits its field is
                        // decided by read in AddComponents, which is why Build can fail on a file
                        // that Parse accepted.
                        for (auto fi = ci.value().begin(); fi != ci.value().end(); ++fi)
                            if (!entry->FindField(fi.key()))
                                return fail(cat + ".fields",
                                            "'" + entry->name + "' has no field '" + fi.key() + "'");
                    } else {
                        return fail(cat, "unknown key '" + ci.key() + "'");
                    }
                }
            }
        } else if (key == "children") {
            if (!v.is_array()) return fail(at, "expected an array of objects");
            // The inner call has already filled fault with the deeper place, so false is passed on
            // without calling fail, which would overwrite it.
            for (size_t i = 0; i < v.size(); ++i)
                if (!CheckObject(v[i], at + "[" + std::to_string(i) + "]", depth + 1, fault)) return false;
        } else {
            return fail(at, "unknown key '" + key + "'");
        }
    }
    return true;
}

void ReportFault(std::string_view source, const std::string& where, const std::string& what) {
    Log::Error("Scene file '" + std::string(source) + "': " + (where.empty() ? "" : where + ": ") + what);
}

// No size or type check: j must have passed IsNumberArray and FitsFloats.
Vector3 Vec3(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

// Builds checked descriptions into the world; friend of World and GameObject for the quiet construction.
class SceneBuilder {
public:
    // One builder serves one Build call: BuildObject for each top, then AddComponents, then Wake
    // or, on failure, Discard. It keeps only a view of source, so the SceneFile must outlive it.
    SceneBuilder(World& world, std::string_view source) : world_(world), source_(source) {}

    // Creates the object, then its children, depth first. A missing key takes its default or
    // leaves the new transform's value alone. o must have passed CheckObject, because value()
    // throws on a wrong type.
    GameObject* BuildObject(const json& o, Transform* parent, const std::string& where) {
        GameObject* go = world_.CreateGameObject(o.value("name", std::string("GameObject")));
        // Built inactive: no component wakes until the whole tree is there.
        Pending p{go, o.value("active", true), &o, where};
        go->activeSelf_ = false;
        if (parent) go->transform()->SetParent(parent, false);
        // Recorded before the children are built, so built_ lists parents before their children
        // and AddComponents follows that order.
        built_.push_back(p);
        go->set_tag(o.value("tag", std::string("Untagged")));
        go->set_layer(o.value("layer", 0));
        Transform* t = go->transform();
        if (auto it = o.find("position"); it != o.end()) t->set_localPosition(Vec3(*it));
        if (auto it = o.find("rotation"); it != o.end()) {
            const json& r = *it;
            t->set_localRotation(r.size() == 3 ? Quaternion::Euler(Vec3(r))
                                               : Quaternion(r[0].get<float>(), r[1].get<float>(),
                                                            r[2].get<float>(), r[3].get<float>()));
        }
        if (auto it = o.find("scale"); it != o.end()) t->set_localScale(Vec3(*it));
        if (auto it = o.find("children"); it != o.end())
            for (size_t i = 0; i < it->size(); ++i)
                BuildObject((*it)[i], t, where + ".children[" + std::to_string(i) + "]");
        return go;
    }

    // Components go on after every object exists, so a field may name any object of the file.
    bool AddComponents(const FieldContext& ctx) {
        for (const Pending& p : built_) {
            auto comps = p.desc->find("components");
            if (comps == p.desc->end()) continue;
            for (size_t i = 0; i < comps->size(); ++i) {
                const json& c = (*comps)[i];
                std::string where = p.where + ".components[" + std::to_string(i) + "]";
                const TypeRegistry::Entry* entry = TypeRegistry::Find(c["type"].get<std::string>());
                Component* comp = p.go->AddComponent(entry->name);
                if (!comp) return Fail(where, "cannot create '" + entry->name + "'");
                comp->set_enabled(c.value("enabled", true));
                if (auto fields = c.find("fields"); fields != c.end())
                    for (auto fi = fields->begin(); fi != fields->end(); ++fi) {
                        std::string error;
                        // Fields are applied in key order, whatever order the file has. The first
                        // unreadable value ends the work and leaves half-filled objects in place,
                        // for Build to discard.
                        if (!entry->FindField(fi.key())->read(*comp, fi.value(), ctx, error))
                            return Fail(where + ".fields." + fi.key(), error);
                    }
            }
        }
        return true;
    }

    void Wake(const std::vector<GameObject*>& tops) {
        // All flags are restored before any top is activated; otherwise activation could meet
        // objects still switched off only for the build. A top whose activeInHierarchy is false,
        // such as one with "active": false, is not activated here.
        for (const Pending& p : built_) p.go->activeSelf_ = p.active;
        for (GameObject* top : tops)
            if (top->activeInHierarchy()) world_.OnHierarchyActivated(top);
    }

    // Takes only the tops, not every entry of built_; the pointers kept there must not be used
    // afterwards.
    void Discard(const std::vector<GameObject*>& tops) {
        for (GameObject* top : tops) world_.DestroyImmediate(top);
    }

    bool Fail(const std::string& where, const std::string& what) {
        ReportFault(source_, where, what);
        return false;
    }

private:
    struct Pending {
        GameObject* go;
        bool active;
        const json* desc;
        std::string where;
    };
    World& world_;
    std::string_view source_;
    std::vector<Pending> built_;
};

// Defined here because unique_ptr needs the complete Impl to delete it.
SceneFile::~SceneFile() = default;

std::shared_ptr<const SceneFile> SceneFile::Parse(std::string_view text, std::string_view sourceName) {
    JsonResult read = ReadJson(text);
    if (!read.ok()) {
        ReportFault(sourceName, "", read.error);
        return nullptr;
    }
    json root = std::move(read.value);
    if (!root.is_object()) {
        ReportFault(sourceName, "", "the top level must be an object with \"objects\" or \"object\"");
        return nullptr;
    }
    Fault fault;
    bool hasObjects = root.contains("objects"), hasObject = root.contains("object");
    // Equal flags mean both keys or neither. Past this point exactly one is present, which
    // isTemplate and the const [] lookups elsewhere count on: on a const object, [] with a missing
    // key is undefined.
    if (hasObjects == hasObject) {
        ReportFault(sourceName, "",
                    "expected exactly one of \"objects\" (a scene) or \"object\" (a template)");
        return nullptr;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects" && it.key() != "object") {
            ReportFault(sourceName, it.key(), "unknown key '" + it.key() + "'");
            return nullptr;
        }
    if (hasObjects) {
        const json& objects = root["objects"];
        if (!objects.is_array()) {
            ReportFault(sourceName, "objects", "expected an array of objects");
            return nullptr;
        }
        for (size_t i = 0; i < objects.size(); ++i)
            if (!CheckObject(objects[i], "objects[" + std::to_string(i) + "]", 1, fault)) {
                ReportFault(sourceName, fault.where, fault.what);
                return nullptr;
            }
    } else if (!CheckObject(root["object"], "object", 1, fault)) {
        ReportFault(sourceName, fault.where, fault.what);
        return nullptr;
    }
    auto file = std::shared_ptr<SceneFile>(new SceneFile());
    file->impl_ = std::make_unique<Impl>();
    file->impl_->root = std::move(root);
    file->sourceName_ = std::string(sourceName);
    return file;
}

std::shared_ptr<const SceneFile> SceneFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportFault(path, "", "cannot be opened");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

bool SceneFile::isTemplate() const {
    return impl_->root.contains("object");
}

std::string SceneFile::rootName() const {
    const json& r = impl_->root;
    // Null for a scene with no objects, which then gives an empty name; an unnamed object gives
    // GameObject, as in BuildObject.
    const json* o = isTemplate() ? &r["object"] : (r["objects"].empty() ? nullptr : &r["objects"][0]);
    return o ? o->value("name", std::string("GameObject")) : std::string();
}

std::vector<GameObject*> SceneFile::Build(World& world, Transform* parent) const {
    SceneBuilder builder(world, sourceName_);
    std::vector<GameObject*> tops;
    const json& r = impl_->root;
    if (isTemplate()) {
        tops.push_back(builder.BuildObject(r["object"], parent, "object"));
    } else {
        const json& objects = r["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            tops.push_back(builder.BuildObject(objects[i], parent, "objects[" + std::to_string(i) + "]"));
    }
    FieldContext ctx;
    // Captures tops and world by reference, so ctx is usable only while Build runs.
    ctx.resolve = [&tops, &world](std::string_view path) -> GameObject* {
        // A path starts at one of the file's top objects; failing that, at the world's roots.
        size_t slash = path.find('/');
        // For "Box/Lid/Hinge" slash is 3, first is "Box" and Find gets "Lid/Hinge"; without a
        // slash, first is the whole path.
        std::string_view first = path.substr(0, slash);
        for (GameObject* top : tops) {
            if (top->name() != first) continue;
            if (slash == std::string_view::npos) return top;
            // A miss does not end the search: a later top of the same name, then the world's
            // roots, may still have the path.
            if (Transform* t = top->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        for (Transform* root : world.roots()) {
            if (root->gameObject()->name() != first) continue;
            if (slash == std::string_view::npos) return root->gameObject();
            if (Transform* t = root->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    };
    if (!builder.AddComponents(ctx)) {
        builder.Discard(tops);
        return {};
    }
    builder.Wake(tops);
    return tops;
}

bool LoadScene(const std::string& path) {
    auto file = SceneFile::Load(path);
    // Checked before ClearScene, so a file refused here leaves the current scene as it was.
    if (!file) return false;
    World& world = World::Require();
    world.ClearScene();
    // An empty scene builds nothing, so its empty rootName is what makes it count as loaded.
    return !file->Build(world).empty() || file->rootName().empty();
}

GameObject* Instantiate(const SceneFile& templateFile, Transform* parent) {
    // A file with several top objects builds them all but returns the first.
    auto tops = templateFile.Build(World::Require(), parent);
    return tops.empty() ? nullptr : tops.front();
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return CopyObject(original, parent);
}

}  // namespace engine
