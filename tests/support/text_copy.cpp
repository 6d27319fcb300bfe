/*
 * Copies a game object by way of text: the object and its descendants are described as JSON, the
 * JSON is dumped to a string, and engine::SceneFile parses that string for engine::Instantiate to
 * build from. A copy therefore carries only what the description holds, which for components means
 * the fields listed in their type registry entries.
 */
#include "support/text_copy.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace qbtest {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Transform;
using engine::TypeRegistry;
using json = nlohmann::json;

json Describe(const GameObject* go) {
    json o;
    o["name"] = go->name();
    o["tag"] = go->tag();
    o["layer"] = go->layer();
    o["active"] = go->activeSelf();
    Transform* t = go->transform();
    // Local values, so each child keeps its place relative to its parent wherever the copy is
    // attached.
    engine::Vector3 p = t->localPosition(), s = t->localScale();
    engine::Quaternion q = t->localRotation();
    o["position"] = {p.x, p.y, p.z};
    o["rotation"] = {q.x, q.y, q.z, q.w};
    o["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (size_t i = 0; i < go->componentCount(); ++i) {
        const Component* c = go->componentAt(i);
        // The transform is already described by position, rotation and scale above.
        if (c == t) continue;
        const TypeRegistry::Entry* entry = TypeRegistry::Find(c->TypeName());
        // Without a factory the component could not be made again from text, so it is left out
        // with a warning and the rest of the object is still copied.
        if (!entry || !entry->factory) {
            engine::Log::Warning(std::string("Instantiate: the component '") + c->TypeName() + "' on '" +
                                 go->name() + "' is not registered and is not copied");
            continue;
        }
        json cj;
        cj["type"] = entry->name;
        cj["enabled"] = c->enabled();
        json fields = json::object();
        // Indexing by a new name adds a null value, which the field's write function receives to
        // fill in.
        for (const auto& f : entry->fields) f.write(*c, fields[f.name]);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    json children = json::array();
    // Recurses through the whole subtree, keeping the order of the children.
    for (const Transform* child : t->children()) children.push_back(Describe(child->gameObject()));
    o["children"] = std::move(children);
    return o;
}

}  // namespace

// Returns null for a null original, which is logged as an error, and when the text does not parse.
GameObject* CopyThroughText(const GameObject* original, Transform* parent) {
    if (!original) {
        engine::Log::Error("Instantiate: the original object is null");
        return nullptr;
    }
    json root;
    root["object"] = Describe(original);
    // Only the root is renamed: "Tree" with a child "Leaf" becomes "Tree(Clone)" with a child
    // "Leaf".
    root["object"]["name"] = original->name() + "(Clone)";
    auto file = engine::SceneFile::Parse(root.dump(), "copy of '" + original->name() + "'");
    return file ? engine::Instantiate(*file, parent) : nullptr;
}

}  // namespace qbtest
