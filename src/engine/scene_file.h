// Scene and template files: JSON trees of objects with their transforms, tags, layers and components.
//
//   { "objects": [ <object>, ... ] }          a scene: its root objects in scene order
//   { "object": <object> }                    a template: one object tree, instantiated many times
//   <object> = { "name": "Box", "tag": "Untagged", "layer": 0, "active": true,
//                "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w],
//                "scale": [x, y, z],
//                "components": [ { "type": "Full.Type.Name", "enabled": true, "fields": { ... } } ],
//                "children": [ <object>, ... ] }
//
// A file is checked whole before anything is built: bad JSON, an unknown key, an unknown component type
// or field, or a field value of the wrong kind refuses the file with one error line naming the file and
// the place ("Scene file 'x.json': objects[0].components[1]: unknown component type 'Foo'"), and leaves
// the world untouched. Objects are built inactive and woken together at the end, so every Awake sees the
// whole tree.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

class SceneFile {
public:
    // Null (with the error line) when the text is not a well-formed scene or template.
    static std::shared_ptr<const SceneFile> Parse(std::string_view text, std::string_view sourceName);
    static std::shared_ptr<const SceneFile> Load(const std::string& path);
    ~SceneFile();

    const std::string& sourceName() const { return sourceName_; }
    bool isTemplate() const;
    // The name of the template's root object (or of the scene's first root).
    std::string rootName() const;

    // Builds the file's objects under `parent` (null: as root objects). Returns the new top objects, or
    // nothing when a field could not be applied (the error is logged and nothing stays behind).
    std::vector<GameObject*> Build(World& world, Transform* parent = nullptr) const;

private:
    struct Impl;
    SceneFile() = default;
    std::unique_ptr<Impl> impl_;
    std::string sourceName_;
};

// Replaces the current scene (objects marked DontDestroyOnLoad stay) with the scene file at `path`.
// The old objects go at the end of this frame; the new ones wake at once.
bool LoadScene(const std::string& path);
// One instance of a template under `parent`.
GameObject* Instantiate(const SceneFile& templateFile, Transform* parent = nullptr);
// A copy of a live object: its tree, transforms and the registered fields of its components.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine
