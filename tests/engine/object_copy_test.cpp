// Copies of live objects are made directly, and must be what the text form gave: the original described
// as a template, written out, read back and built (qbtest::CopyThroughText). Every case builds an
// original, copies it both ways and compares the two copies exactly (floats by their bits, JSON values
// with their number kinds, references by the object they reach) together with the log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "support/test_world.h"
#include "support/text_copy.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One field of every kind the registry knows, and one behind accessors that records when it is set.
class AllKinds final : public Component {
    ENGINE_COMPONENT("Tests.AllKinds")

public:
    AllKinds() { SetCallbacks(0); }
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
    json description;

    Quaternion heading() const { return heading_; }
    void set_heading(const Quaternion& q) {
        heading_ = q;
        // Each setter adds its letter, so a copy shows which accessors ran and in what order.
        setOrder += "h";
    }
    int count() const { return count_; }
    void set_count(int n) {
        count_ = n;
        setOrder += "c";
    }
    // Deliberately not registered as a field, so it is not carried over: a copy starts with an
    // empty text and holds just the letters from its own making.
    std::string setOrder;

private:
    Quaternion heading_;
    int count_ = 0;
};

// Registered, but cannot be made by name: a copy leaves it out.
class Unmakeable : public Component {
    ENGINE_COMPONENT("Tests.Unmakeable")

public:
    // With no default constructor the registry cannot create one from its name, though a test can
    // still add one with an argument.
    explicit Unmakeable(int) {}
};

// It has a type name, but Register leaves it out, so the registry cannot find it.
class NotRegistered : public Component {
    ENGINE_COMPONENT("Tests.NotRegistered")
};

// Runs at the start of both tests, so registering the same types twice in one process has to work.
// "heading" is registered before "count", the reverse of their order by name, so setOrder tells
// those two orders apart.
void Register() {
    RegisterEngineTypes();
    RegisterComponent<AllKinds>()
        .Field("flag", &AllKinds::flag)
        .Field("number", &AllKinds::number)
        .Field("big", &AllKinds::big)
        .Field("ratio", &AllKinds::ratio)
        .Field("precise", &AllKinds::precise)
        .Field("label", &AllKinds::label)
        .Field("v2", &AllKinds::v2)
        .Field("v3", &AllKinds::v3)
        .Field("v4", &AllKinds::v4)
        .Field("turn", &AllKinds::turn)
        .Field("tint", &AllKinds::tint)
        .Field("names", &AllKinds::names)
        .Field("weights", &AllKinds::weights)
        .Field("target", &AllKinds::target)
        .Field("description", &AllKinds::description)
        .Property("heading", &AllKinds::heading, &AllKinds::set_heading)
        .Property("count", &AllKinds::count, &AllKinds::set_count);
    RegisterComponent<Unmakeable>();
}

// Floats by their bits, so that -0 and 0 or two NaNs of different payloads differ.
std::string Bits(float v) {
    // The bytes are copied instead of casting the pointer, which the language does not allow. 0
    // gives "0" and -0 gives "2147483648", although the two compare equal as floats.
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return std::to_string(b);
}
std::string Bits(Vector3 v) {
    return Bits(v.x) + "," + Bits(v.y) + "," + Bits(v.z);
}

// A JSON value with the kind of every number.
std::string Strict(const json& j) {
    // Comparing JSON values directly would not do: the library treats 5 as signed, 5 as unsigned
    // and 5.0 as equal. Here they become "i5", "u5" and an "f" with the bits of the double.
    switch (j.type()) {
        case json::value_t::object: {
            std::string s = "{";
            // The library's default object keeps its keys sorted, so the order in which they were
            // inserted makes no difference.
            for (auto it = j.begin(); it != j.end(); ++it) s += it.key() + ":" + Strict(it.value()) + ",";
            return s + "}";
        }
        case json::value_t::array: {
            std::string s = "[";
            for (const json& v : j) s += Strict(v) + ",";
            return s + "]";
        }
        case json::value_t::number_float: {
            double d = j.get<double>();
            uint64_t b;
            std::memcpy(&b, &d, sizeof b);
            return "f" + std::to_string(b);
        }
        case json::value_t::number_integer:
            return "i" + j.dump();
        case json::value_t::number_unsigned:
            return "u" + j.dump();
        default:
            // Strings, booleans and null are left. dump() quotes strings, so "1" and 1 stay
            // different.
            return j.dump();
    }
}

// Where a reference leads: into the copy itself (by path below its top) or to another object.
std::string Reached(const GameObject* target, const GameObject* top) {
    // Climbs from the target through its parents; meeting top, or starting on it, means the
    // reference stays inside the copy. Paths are used there because the two copies are different
    // objects with different ids. Objects outside survive both copyings, so their id is a fair
    // comparison.
    if (!target) return "none";
    for (const Transform* t = target->transform(); t; t = t->parent())
        if (t == top->transform()) return "copy:" + target->transform()->path();
    return "object " + std::to_string(target->GetInstanceID());
}

// Everything a copy is made of, as one comparable text.
std::string Snapshot(const GameObject* go, const GameObject* top) {
    // Parents come before children, and components and children keep their stored order, so a
    // changed order counts as a difference. The same top is handed down through the recursion,
    // since Reached needs the root of the copy and not the current object.
    const Transform* t = go->transform();
    Quaternion q = t->localRotation();
    std::string s = go->name() + "|" + go->tag() + "|" + std::to_string(go->layer()) + "|" +
                    std::to_string(go->activeSelf()) + "|" + Bits(t->localPosition()) + "|" + Bits(q.x) +
                    "," + Bits(q.y) + "," + Bits(q.z) + "," + Bits(q.w) + "|" + Bits(t->localScale()) + "\n";
    for (size_t i = 0; i < go->componentCount(); ++i) {
        const Component* c = go->componentAt(i);
        s += std::string("  ") + c->TypeName() + " enabled=" + std::to_string(c->enabled());
        // A type missing from the registry still adds its name and enabled flag, so it shows if
        // one copy has it and the other does not.
        if (const TypeRegistry::Entry* entry = TypeRegistry::Find(c->TypeName()))
            for (const auto& f : entry->fields) {
                json j;
                // Values are read through the registry, so properties go through their getters
                // here.
                f.write(*c, j);
                s += " " + f.name + "=" + Strict(j);
            }
        // The object a reference finally reaches and the setter record are not among the
        // registered fields, so they are read from the component itself.
        if (auto* all = dynamic_cast<const AllKinds*>(c))
            s += " reaches=" + Reached(all->target.get(), top) + " setOrder=" + all->setOrder;
        s += "\n";
    }
    for (const Transform* child : t->children()) s += Snapshot(child->gameObject(), top);
    return s;
}

// A refused copy leaves snapshot empty, so two refusals compare equal there and are told apart by
// their log lines and root count.
struct Outcome {
    bool made = false;
    std::string snapshot;
    std::vector<std::string> log;
    size_t roots = 0;  // the world's root objects afterwards
};

// Copies `original` one way, records the copy and the log, and takes the copy away again so that the
// other way finds the world as it was.
Outcome CopyOnce(World& world, const GameObject* original, Transform* parent,
                 const std::function<GameObject*(const GameObject*, Transform*)>& copy) {
    Outcome out;
    // The capture starts just before the copying, and its messages are taken before the copy is
    // destroyed, so lines from building or removing objects stay out.
    qbtest::LogCapture log;
    GameObject* made = copy(original, parent);
    out.log = log.messages();
    // Counted while the copy still exists. A copy without a parent counts itself, and a half-made
    // one left behind by a refusal would raise the number too.
    out.roots = world.roots().size();
    if (made) {
        out.made = true;
        out.snapshot = Snapshot(made, made);
        // Removal has to be immediate: a copy still present would change the root count and could
        // be found by name in the second run.
        world.DestroyImmediate(made);
    }
    return out;
}

// The parent passed to build starts as null, which means copying to the top of the world; a
// builder assigns it to copy elsewhere.
struct Case {
    const char* what;
    // Builds the original (and anything around it) and says under which parent to copy it.
    std::function<GameObject*(World& world, Transform*& parent)> build;
    bool copies;  // whether the text form could copy it
};

AllKinds* Kinds(GameObject* go) {
    return go->AddComponent<AllKinds>();
}

// The count includes the top, so 64 levels are L0 to L63. The last two cases use it on both sides
// of the depth limit: 64 is copied, 65 is refused.
GameObject* Chain(World& world, int levels) {
    GameObject* top = world.CreateGameObject("L0");
    GameObject* at = top;
    for (int i = 1; i < levels; ++i) at = world.CreateGameObject("L" + std::to_string(i), at->transform());
    return top;
}

// Each entry either copies or is refused as a whole. Refusals matter as much as successes, because
// the direct copy must refuse the same objects with the same log lines.
const Case kCases[] = {
    {"ordinary values of every kind",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Card");
         GameObject* face = w.CreateGameObject("Face", top->transform());
         face->transform()->set_localPosition({0.1f, -2.5f, 3});
         face->transform()->set_localRotation(Quaternion::Euler(10, 20, 30));
         face->transform()->set_localScale({2, 2, 0.5f});
         face->set_tag("Pickable");
         face->set_layer(5);
         AllKinds* k = Kinds(face);
         k->flag = true;
         k->number = -42;
         // Too large for 32 bits, so passing it through an int would show.
         k->big = 1234567890123;
         // Neither 0.1f nor 1/3 is exact in binary, so the text needs enough digits to read back
         // the same bits.
         k->ratio = 0.1f;
         k->precise = 1.0 / 3.0;
         k->label = "卡片";
         k->v2 = {1.5f, -0.25f};
         k->v3 = {1, 2, 3};
         k->v4 = {0.5f, 0.25f, 0.125f, 1};
         k->turn = Quaternion::Euler(0, 90, 0);
         k->tint = {1, 0.5f, 0.25f, 0.75f};
         k->names = {"a", "", "b c"};
         k->weights = {0.5f, 1.25f};
         k->target = top;
         k->description = json::parse(R"({"rows": [1, -2, 3.5], "on": true, "name": "x", "none": null})");
         k->set_count(3);
         k->set_heading(Quaternion(0, 0, 0.6f, 0.8f));
         // Building the original called both setters; clearing the record leaves it empty before
         // the copying begins.
         k->setOrder.clear();
         w.CreateGameObject("Shine", top->transform())->SetActive(false);
         return top;
     },
     true},
    {"extreme and awkward values",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Edge");
         // Negative zero, the smallest float above zero, and a value close to the largest: each
         // loses its bits if written or read carelessly.
         top->transform()->set_localPosition({-0.0f, std::numeric_limits<float>::denorm_min(), 3.4e38f});
         top->transform()->set_localScale({0, -1, 1e-30f});
         AllKinds* k = Kinds(top);
         k->number = std::numeric_limits<int>::min();
         k->big = std::numeric_limits<int64_t>::min();
         k->ratio = -0.0f;
         k->precise = 1e308;
         k->v3 = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::min()};
         k->turn = Quaternion(1, 2, 3, 4);  // read back normalised
         k->tint = {2, -1, 0, 10};
         k->weights = {};
         k->names = {};
         // json(5) is a signed number, but the parser reads a non-negative integer as unsigned.
         // The text form therefore turns "i5" into "u5" while -5 stays signed, and the direct copy
         // must make the same change.
         k->description = json::array({json(5), json(-5), json(uint64_t{7}), json(2.0), json::object()});
         // This quaternion has length 0, so there is nothing to divide by when normalising; the
         // copy must still succeed.
         k->set_heading(Quaternion(0, 0, 0, 0));
         k->setOrder.clear();
         k->set_enabled(false);
         return top;
     },
     true},
    {"references into the copy, outside it, by a repeated name, and to nothing",
     [](World& w, Transform*& parent) {
         GameObject* holder = w.CreateGameObject("Holder");
         // The original already sits under this holder, and the copies go there too, beside it.
         parent = holder->transform();
         GameObject* top = w.CreateGameObject("Box", holder->transform());
         GameObject* twinA = w.CreateGameObject("Twin", top->transform());
         GameObject* twinB = w.CreateGameObject("Twin", top->transform());
         GameObject* outside = w.CreateGameObject("Outside");
         GameObject* gone = w.CreateGameObject("Gone");
         Kinds(twinA)->target = twinB;  // found again by its path: the first twin
         Kinds(twinB)->target = outside;
         Kinds(top)->target = gone;
         // Destroyed after the reference was set, so the field holds a reference that leads to no
         // object.
         w.DestroyImmediate(gone);
         Kinds(w.CreateGameObject("Self", top->transform()))->target = top;
         (void)twinA;
         return top;
     },
     true},
    {"a reference whose path leads nowhere",
     [](World& w, Transform*&) {
         GameObject* shelf = w.CreateGameObject("Shelf");
         w.CreateGameObject("Row", shelf->transform());
         // Two siblings share the name "Row". A lookup by path takes the first, which has no
         // "Item" below it, so the reference cannot be found again and the copy is refused.
         GameObject* second = w.CreateGameObject("Row", shelf->transform());
         GameObject* item = w.CreateGameObject("Item", second->transform());  // "Shelf/Row/Item" ends early
         GameObject* top = w.CreateGameObject("Picker");
         Kinds(w.CreateGameObject("Hand", top->transform()))->target = item;
         return top;
     },
     false},
    {"JSON numbers a file would hold otherwise",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Notes");
         // Unlike a float field, a NaN inside a JSON value does not stop the copy, because the
         // library writes it as null. 1 << 63 is one more than the largest int64_t and fits just
         // the unsigned kind.
         Kinds(top)->description = json{{"nan", std::nan("")}, {"big", json(uint64_t{1} << 63)}, {"n", 3}};
         return top;
     },
     true},
    {"components left out",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Mixed");
         // The two components that cannot be copied come before the one that can, so skipping them
         // must not end the loop over components.
         top->AddComponent<NotRegistered>();
         top->AddComponent<Unmakeable>(1);
         Kinds(top)->number = 7;
         w.CreateGameObject("Child", top->transform())->AddComponent<NotRegistered>();
         return top;
     },
     true},
    {"an inactive top with disabled components below",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Sleeper");
         GameObject* child = w.CreateGameObject("Child", top->transform());
         Kinds(child)->set_enabled(false);
         // The child's own active flag stays on while its parent is off. Snapshot records
         // activeSelf, so a copy that switched off the child as well would differ.
         top->SetActive(false);
         return top;
     },
     true},
    {"a float field that is not a number",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         // JSON has no way to write NaN or infinity as a number, so a field holding one refuses
         // the whole copy.
         Kinds(top)->ratio = kNaN;
         return top;
     },
     false},
    {"a double field that is infinite",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         Kinds(top)->precise = std::numeric_limits<double>::infinity();
         return top;
     },
     false},
    {"vector fields that are not numbers",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         AllKinds* k = Kinds(top);
         // Two bad fields on one component: the logs are compared, so both ways must complain
         // about the same one.
         k->v2 = {0, kNaN};
         k->v4 = {kInf, 0, 0, 0};  // v2 comes first by name
         return top;
     },
     false},
    {"a vector field with an infinite element",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         // The bad value is one level down, when the top itself is fine. Nothing of the copy may
         // remain, not even the healthy top.
         Kinds(w.CreateGameObject("Deeper", top->transform()))->v3 = {1, 2, -kInf};
         return top;
     },
     false},
    {"a quaternion, a colour and a weight list that are not numbers",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         // Three objects each hold a bad value of a different kind, so the order in which objects
         // are visited decides what the log says.
         Kinds(top)->weights = {1, kNaN};
         Kinds(w.CreateGameObject("B", top->transform()))->turn = Quaternion(kNaN, 0, 0, 1);
         Kinds(w.CreateGameObject("C", top->transform()))->tint = {0, 0, kInf, 1};
         return top;
     },
     false},
    {"a quaternion behind accessors that is not a number",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         // The value is private and can be seen just through the getter, so the check has to cover
         // properties as well as plain fields.
         Kinds(top)->set_heading(Quaternion(0, kInf, 0, 1));
         return top;
     },
     false},
    {"transforms a file cannot hold, found children first",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         // Both the top and its child have a bad transform, which fixes the order of checking: the
         // child's must be the one found first.
         top->transform()->set_localScale({1, kNaN, 1});
         GameObject* child = w.CreateGameObject("Child", top->transform());
         child->transform()->set_localPosition({kInf, 0, 0});
         return top;
     },
     false},
    {"a rotation that is not a number",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         w.CreateGameObject("Ok", top->transform());
         top->transform()->set_localRotation(Quaternion(kNaN, 0, 0, 1));
         return top;
     },
     false},
    {"a layer outside 0..31",
     [](World& w, Transform*&) {
         GameObject* top = w.CreateGameObject("Bad");
         // Layers run from 0 to 31, and the one out of range is on the child, so checking the top
         // alone is not enough.
         w.CreateGameObject("Child", top->transform())->set_layer(40);
         return top;
     },
     false},
    {"objects 64 levels deep", [](World& w, Transform*&) { return Chain(w, 64); }, true},
    {"objects 65 levels deep", [](World& w, Transform*&) { return Chain(w, 65); }, false},
};

TEST(ObjectCopies, GiveWhatTheTextFormGave) {
    Register();
    for (const Case& c : kCases) {
        // Names and paths are looked up in the world, so objects left from another case could
        // answer for this one's.
        qbtest::HeadlessWorld world;
        Transform* parent = nullptr;
        GameObject* original = c.build(world, parent);
        // Stepping once before either copying lets the original settle, so both ways start from
        // the same state.
        world.Step();
        Outcome text = CopyOnce(world, original, parent, qbtest::CopyThroughText);
        Outcome direct = CopyOnce(world, original, parent,
                                  [](const GameObject* o, Transform* p) { return Instantiate(o, p); });
        // The text form is held to the table first and the direct copy to the text form after it,
        // so a case where both go wrong alike is still caught. These checks are not fatal, so the
        // remaining cases run too.
        EXPECT_EQ(text.made, c.copies) << c.what;
        EXPECT_EQ(direct.made, text.made) << c.what;
        EXPECT_EQ(direct.snapshot, text.snapshot) << c.what;
        EXPECT_EQ(direct.log, text.log) << c.what;
        EXPECT_EQ(direct.roots, text.roots) << c.what;  // a refused copy leaves nothing behind
    }
}

TEST(ObjectCopies, WakeTogetherUnderTheirParent) {
    Register();
    qbtest::HeadlessWorld world;
    GameObject* original = world.CreateGameObject("Coin");
    // The reference points from inside the original up to its root, which the copy's new name and
    // parent put to the test.
    Kinds(world.CreateGameObject("Shine", original->transform()))->target = original;
    GameObject* pool = world.CreateGameObject("Pool");
    // The parent is given at the call, so the copy is never a root that has to be moved
    // afterwards.
    GameObject* copy = Instantiate(original, pool->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), pool->transform());
    EXPECT_EQ(copy->name(), "Coin(Clone)");
    // The reference is found again by its path, which names the original.
    EXPECT_EQ(copy->transform()->Find("Shine")->gameObject()->GetComponent<AllKinds>()->target.get(),
              original);
    // Captured from here on, so the single expected line comes from the null call and not from the
    // copy above.
    qbtest::LogCapture log;
    // The cast gives the null a type, so the call is made for a GameObject. The answer is null
    // with one log line, not a crash.
    EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Instantiate: the original object is null"});
}

}  // namespace
