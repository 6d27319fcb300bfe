// Scene and template files: the first scene ships in the package, templates travel in bundles. Parses
// the file with the engine's types and one component holding every kind of field a file may set, builds
// what it describes in a fresh world, copies every top object, and runs a few frames over the result.
//
// Promises checked: a file that parses builds (unless a field value is refused, which leaves nothing
// behind); a copy of a built object exists and has the same names, tags, layers, transforms,
// components and field values as its original.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "fuzz_support.h"

namespace {

using namespace engine;
using qbfuzz::Check;

class FuzzFields final : public Component {
    ENGINE_COMPONENT("Fuzz.Fields")

public:
    FuzzFields() { SetCallbacks(0); }
    bool flag = false;
    int number = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion turn;
    Color tint;
    std::vector<std::string> names;
    std::vector<float> weights;
    Ref<GameObject> target;
    nlohmann::json description;
};

// Equal, numbers to float precision: a quaternion written out is normalised again when it is read.
bool Near(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        return x == y || std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Near(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void CheckSameTree(const GameObject* a, const GameObject* b, bool root) {
    if (!root) Check(a->name() == b->name());
    Check(a->tag() == b->tag());
    Check(a->layer() == b->layer());
    Check(a->activeSelf() == b->activeSelf());
    const Transform* ta = a->transform();
    const Transform* tb = b->transform();
    Check(Same(ta->localPosition(), tb->localPosition()));
    Check(Same(ta->localScale(), tb->localScale()));
    Check(a->componentCount() == b->componentCount());
    for (size_t i = 0; i < a->componentCount(); ++i) {
        const Component* ca = a->componentAt(i);
        const Component* cb = b->componentAt(i);
        Check(std::string_view(ca->TypeName()) == cb->TypeName());
        if (ca == ta) continue;
        Check(ca->enabled() == cb->enabled());
        const TypeRegistry::Entry* entry = TypeRegistry::Find(ca->TypeName());
        Check(entry != nullptr);
        for (const TypeRegistry::FieldEntry& f : entry->fields) {
            nlohmann::json ja, jb;
            f.write(*ca, ja);
            f.write(*cb, jb);
            Check(Near(ja, jb));
        }
    }
    Check(ta->childCount() == tb->childCount());
    for (int i = 0; i < ta->childCount(); ++i)
        CheckSameTree(ta->GetChild(i)->gameObject(), tb->GetChild(i)->gameObject(), false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEngineTypes();
    RegisterComponent<FuzzFields>()
        .Field("flag", &FuzzFields::flag)
        .Field("number", &FuzzFields::number)
        .Field("big", &FuzzFields::big)
        .Field("ratio", &FuzzFields::ratio)
        .Field("precise", &FuzzFields::precise)
        .Field("label", &FuzzFields::label)
        .Field("v2", &FuzzFields::v2)
        .Field("v3", &FuzzFields::v3)
        .Field("v4", &FuzzFields::v4)
        .Field("turn", &FuzzFields::turn)
        .Field("tint", &FuzzFields::tint)
        .Field("names", &FuzzFields::names)
        .Field("weights", &FuzzFields::weights)
        .Field("target", &FuzzFields::target)
        .Field("description", &FuzzFields::description);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const SceneFile> file = SceneFile::Parse(text, "fuzz.json");
    if (!file) return 0;
    (void)file->rootName();
    World world;
    std::vector<GameObject*> tops = file->Build(world);
    if (tops.empty()) {
        // Refused while fields were applied: nothing may stay behind.
        Check(world.roots().empty());
        return 0;
    }
    Check(!file->isTemplate() || tops.size() == 1);
    for (GameObject* top : tops) {
        GameObject* copy = Instantiate(top);
        Check(copy != nullptr);
        CheckSameTree(top, copy, true);
    }
    world.RunFrames(3);
    return 0;
}
