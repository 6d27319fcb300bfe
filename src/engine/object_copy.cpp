#include "engine/object_copy.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

// Builds the copy as a template file's builder would (objects first, inactive; then components and
// fields; then everything wakes together); friend of World and GameObject for the quiet construction.
class ObjectCopier {
public:
    ObjectCopier(World& world, const GameObject* original)
        : world_(world), source_("copy of '" + original->name() + "'") {
        Collect(original);
    }

    GameObject* Run(Transform* parent) {
        if (!CheckAsAFileWould(0, 1)) return nullptr;
        BuildObjects(parent);
        if (!AddComponents()) {
            world_.DestroyImmediate(items_.front().copy);
            return nullptr;
        }
        Wake();
        return items_.front().copy;
    }

private:
    static constexpr int kMaxDepth = 64;  // as a scene file allows

    struct Item {
        const GameObject* original;
        GameObject* copy;
        int parent;      // position in items_, -1 for the top
        int childIndex;  // among the parent's children
        int size;        // of its subtree, which follows it in items_
    };

    // The tree depth-first, parents before their children, children in order. The components that
    // cannot be copied are reported in that order, before anything else happens.
    void Collect(const GameObject* top) {
        std::vector<Item> stack{{top, nullptr, -1, 0, 1}};
        while (!stack.empty()) {
            Item item = stack.back();
            stack.pop_back();
            const int at = static_cast<int>(items_.size());
            items_.push_back(item);
            const GameObject* go = item.original;
            for (size_t i = 0; i < go->componentCount(); ++i) {
                const Component* c = go->componentAt(i);
                if (c == go->transform()) continue;
                const TypeRegistry::Entry* entry = TypeRegistry::Find(c->TypeName());
                if (!entry || !entry->factory)
                    Log::Warning(std::string("Instantiate: the component '") + c->TypeName() + "' on '" +
                                 go->name() + "' is not registered and is not copied");
            }
            const auto& children = go->transform()->children();
            for (size_t i = children.size(); i-- > 0;)
                stack.push_back({children[i]->gameObject(), nullptr, at, static_cast<int>(i), 1});
        }
        for (size_t i = items_.size(); i-- > 1;) items_[items_[i].parent].size += items_[i].size;
    }

    // What a template file refuses before anything is built, found in the order its check finds it:
    // an object's children before its own layer and transform.
    bool CheckAsAFileWould(size_t at, int depth) {
        if (depth > kMaxDepth)
            return Fail(Where(at, ""), "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        const GameObject* go = items_[at].original;
        const size_t end = at + static_cast<size_t>(items_[at].size);
        for (size_t child = at + 1; child < end; child += static_cast<size_t>(items_[child].size))
            if (!CheckAsAFileWould(child, depth + 1)) return false;
        if (go->layer() < 0 || go->layer() > 31)
            return Fail(Where(at, ".layer"), "expected a layer number 0..31");
        const Transform* t = go->transform();
        const Vector3 p = t->localPosition(), s = t->localScale();
        const Quaternion q = t->localRotation();
        if (!Finite({p.x, p.y, p.z})) return Fail(Where(at, ".position"), "expected an array of 3 numbers");
        if (!Finite({q.x, q.y, q.z, q.w}))
            return Fail(Where(at, ".rotation"),
                        "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        if (!Finite({s.x, s.y, s.z})) return Fail(Where(at, ".scale"), "expected an array of 3 numbers");
        return true;
    }

    void BuildObjects(Transform* parent) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            const GameObject* original = item.original;
            GameObject* go =
                world_.CreateGameObject(i == 0 ? original->name() + "(Clone)" : original->name());
            // Built inactive: no component wakes until the whole tree is there.
            go->activeSelf_ = false;
            Transform* under = item.parent < 0 ? parent : items_[item.parent].copy->transform();
            if (under) go->transform()->SetParent(under, false);
            item.copy = go;
            go->set_tag(original->tag());
            go->set_layer(original->layer());
            const Transform* from = original->transform();
            Transform* to = go->transform();
            to->set_localPosition(from->localPosition());
            const Quaternion q = from->localRotation();
            to->set_localRotation(Quaternion(q.x, q.y, q.z, q.w));
            to->set_localScale(from->localScale());
        }
    }

    // Components go on after every object exists, so a reference may name any object of the copy.
    bool AddComponents() {
        GameObject* top = items_.front().copy;
        FieldContext ctx;
        ctx.resolve = [top, this](std::string_view path) -> GameObject* {
            // From the copy's top object, then from the world's roots.
            size_t slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            if (top->name() == first) {
                if (slash == std::string_view::npos) return top;
                if (Transform* t = top->transform()->Find(path.substr(slash + 1))) return t->gameObject();
            }
            for (Transform* root : world_.roots()) {
                if (root->gameObject()->name() != first) continue;
                if (slash == std::string_view::npos) return root->gameObject();
                if (Transform* t = root->Find(path.substr(slash + 1))) return t->gameObject();
            }
            return nullptr;
        };
        std::string error;
        for (size_t at = 0; at < items_.size(); ++at) {
            const GameObject* original = items_[at].original;
            GameObject* copy = items_[at].copy;
            int described = 0;
            for (size_t i = 0; i < original->componentCount(); ++i) {
                const Component* from = original->componentAt(i);
                if (from == original->transform()) continue;
                const TypeRegistry::Entry* entry = TypeRegistry::Find(from->TypeName());
                if (!entry || !entry->factory) continue;
                const std::string component = ".components[" + std::to_string(described++) + "]";
                Component* to = copy->AddComponent(entry->name);
                if (!to) return Fail(Where(at, component), "cannot create '" + entry->name + "'");
                to->set_enabled(from->enabled());
                for (size_t f : entry->fieldsByName) {
                    const TypeRegistry::FieldEntry& field = entry->fields[f];
                    if (!TypeRegistry::CopyField(field, *from, *to, ctx, error))
                        return Fail(Where(at, component + ".fields." + field.name), error);
                }
            }
        }
        return true;
    }

    void Wake() {
        for (const Item& item : items_) item.copy->activeSelf_ = item.original->activeSelf();
        GameObject* top = items_.front().copy;
        if (top->activeInHierarchy()) world_.OnHierarchyActivated(top);
    }

    static bool Finite(std::initializer_list<float> values) {
        for (float v : values)
            if (!std::isfinite(v)) return false;
        return true;
    }

    // The place in the file a copy's description would have had: "object.children[1].children[0]".
    std::string Where(size_t at, const std::string& suffix) const {
        std::string where;
        for (int i = static_cast<int>(at); items_[i].parent >= 0; i = items_[i].parent)
            where = ".children[" + std::to_string(items_[i].childIndex) + "]" + where;
        return "object" + where + suffix;
    }

    bool Fail(const std::string& where, const std::string& what) const {
        Log::Error("Scene file '" + source_ + "': " + where + ": " + what);
        return false;
    }

    World& world_;
    std::string source_;
    std::vector<Item> items_;
};

GameObject* CopyObject(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original object is null");
        return nullptr;
    }
    ObjectCopier copier(World::Require(), original);
    return copier.Run(parent);
}

}  // namespace engine
