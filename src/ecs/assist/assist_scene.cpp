// Assist's lookups of scene objects by name and by dotted path.
#include "ecs/assist/assist.h"

namespace GameMain::ECS {

// Finds transforms below a root by name, or by a dotted path whose parts are looked up one after
// another, and maps the hits to game objects or components. FindTransform does the searching; the
// path lookups call it once per part, and the object and component lookups build on the transform
// found. A null root or a name that is not found gives a null pointer, and GetAllChildren gives an
// empty list for a null root.
engine::Transform* Assist::FindTransform(engine::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    if (engine::Transform* direct = root->Find(name)) return direct;
    // Depth-first: everything below one child is searched before its next sibling, so a deep match
    // under the first child beats a shallower one under the second.
    for (engine::Transform* child : root->children())
        if (engine::Transform* found = FindTransform(child, name)) return found;
    return nullptr;
}

engine::Transform* Assist::FindTransform(engine::GameObject* root, std::string_view name) {
    return root ? FindTransform(root->transform(), name) : nullptr;
}

engine::Transform* Assist::FindTransformX(engine::Transform* root, std::string_view path) {
    if (path.find('.') == std::string_view::npos) return FindTransform(root, path);
    engine::Transform* current = root;
    std::string_view last;
    size_t start = 0;
    while (current) {
        size_t dot = path.find('.', start);
        last = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // A part may lie at any depth below the previous match. Only the first match is followed:
        // for "a.b", if the first a found holds no b, another a is not tried.
        current = FindTransform(current, last);
        // The loop must end here, because npos + 1 wraps to 0 and would restart the path at its
        // first part.
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return current && current->name() == last ? current : nullptr;
}

engine::Transform* Assist::FindTransformX(engine::GameObject* root, std::string_view path) {
    return root ? FindTransformX(root->transform(), path) : nullptr;
}

engine::GameObject* Assist::FindSceneObject(engine::Transform* root, std::string_view name) {
    engine::Transform* t = FindTransform(root, name);
    return t ? t->gameObject() : nullptr;
}

engine::GameObject* Assist::FindSceneObject(engine::GameObject* root, std::string_view name) {
    return root ? FindSceneObject(root->transform(), name) : nullptr;
}

engine::GameObject* Assist::FindSceneObjectX(engine::Transform* root, std::string_view path) {
    engine::Transform* t = FindTransformX(root, path);
    return t ? t->gameObject() : nullptr;
}

engine::GameObject* Assist::FindSceneObjectX(engine::GameObject* root, std::string_view path) {
    return root ? FindSceneObjectX(root->transform(), path) : nullptr;
}

engine::Component* Assist::FindSceneObjectComponent(engine::Transform* root, std::string_view name,
                                                    std::string_view componentType) {
    engine::GameObject* go = FindSceneObject(root, name);
    return go ? go->GetComponent(componentType) : nullptr;
}

engine::Component* Assist::FindSceneObjectComponentX(engine::Transform* root, std::string_view path,
                                                     std::string_view componentType) {
    engine::GameObject* go = FindSceneObjectX(root, path);
    return go ? go->GetComponent(componentType) : nullptr;
}

std::vector<engine::Transform*> Assist::GetAllChildren(engine::Transform* root) {
    // Returns one level only; grandchildren are not gathered.
    return root ? root->children() : std::vector<engine::Transform*>();
}

std::vector<engine::Transform*> Assist::GetAllChildren(engine::GameObject* root) {
    return root ? GetAllChildren(root->transform()) : std::vector<engine::Transform*>();
}

}  // namespace GameMain::ECS
