// GameObject: a named scene object with a tag, a layer, an active flag, a Transform and components.
//
// Objects are created in the current world (GameObject::Create or World::CreateGameObject) and owned by
// it; keep a Ref<GameObject> to hold on to one. Components are added by type or by full type name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class Transform;
class World;

class GameObject final : public Object {
public:
    // A new root object in the current world.
    static GameObject* Create(std::string name = "GameObject");
    // First active object with this name; a name with '/' is a path from a root object.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;
    GameObject* AsGameObject() override { return this; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    Transform* transform() const { return transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Through the type registry; null with an error line when the name is unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = CastTo<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = CastTo<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // By exact full type name.
    Component* GetComponent(std::string_view typeName) const;
    size_t componentCount() const { return components_.size(); }
    Component* componentAt(size_t index) const { return components_[index].get(); }
    // Changes whenever a component is attached or taken off: a view of the list kept elsewhere is
    // still current while this reads the same.
    uint32_t componentsVersion() const { return componentsVersion_; }

    // Calls OnMessage(method, arg) on every component; false when none handled it.
    bool SendMessage(std::string_view method, const MessageArg& arg = {});
    // The same for this object and every object below it.
    bool BroadcastMessage(std::string_view method, const MessageArg& arg = {});

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Component;
    friend class SceneBuilder;
    friend class ObjectCopier;
    GameObject(World* world, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Transform is final, so only its own bases are found in it: a look-up of any other type passes
    // over it without a cast. An object of a final type is one exactly when its dynamic type is that
    // type, which a type-info comparison tells without the cast's walk of the class tree.
    template <class T>
    T* CastTo(Component* c) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroyPending_ = false;
    World* world_;
    size_t worldIndex_ = 0;  // position in the world's object list
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
};

}  // namespace engine

#include "engine/transform.h"

namespace engine {

template <class T>
T* GameObject::CastTo(Component* c) const {
    if constexpr (!std::is_base_of_v<T, Transform>)
        if (c == transform_) return nullptr;
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy())
        if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
