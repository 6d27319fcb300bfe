// Scene and template files: building, waking together, refusing malformed files cleanly, copies.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Test component with a number, a string and an object reference, the three field kinds the files
// below set. Awake notes whether target was already bound, so a test can tell afterwards if
// references were resolved before waking.
class Spinner : public Component {
    ENGINE_COMPONENT("Tests.Spinner")
public:
    float speed = 0;
    std::string label;
    Ref<GameObject> target;
    // Left out of RegisterTestTypes, so no scene file can set it and true can only come from
    // Awake.
    bool sawTargetInAwake = false;
    void Awake() override { sawTargetInAwake = static_cast<bool>(target); }
};

// Each test calls this first, because Parse checks component types and field names against the
// registered ones. Several tests may run in one process, so registering the same types again has
// to be harmless.
void RegisterTestTypes() {
    RegisterEngineTypes();
    RegisterComponent<Spinner>()
        .Field("speed", &Spinner::speed)
        .Field("label", &Spinner::label)
        .Field("target", &Spinner::target);
}

// Wheel comes before Hub yet names it by path, so the reference can't be resolved while objects
// are built in file order. Hub is also inactive, so the lookup must not skip inactive objects.
const char* kScene = R"({
  "objects": [
    { "name": "Root", "position": [1, 2, 3], "children": [
        { "name": "Wheel", "rotation": [0, 90, 0], "components": [
            { "type": "Tests.Spinner", "fields": { "speed": 2.5, "label": "w", "target": "Root/Hub" } } ] },
        { "name": "Hub", "active": false }
    ] },
    { "name": "Camera", "tag": "MainCamera", "components": [ { "type": "Engine.Camera", "fields": { "fieldOfView": 40 } } ] }
  ]
})";

TEST(SceneFiles, BuildsTheTreeWithFieldsAndWakesItWhole) {
    RegisterTestTypes();
    qbtest::HeadlessWorld world;
    auto file = SceneFile::Parse(kScene, "test.json");
    ASSERT_TRUE(file);
    auto tops = file->Build(world);
    ASSERT_EQ(tops.size(), 2u);
    GameObject* wheel = world.Find("Root/Wheel");
    ASSERT_TRUE(wheel);
    auto* s = wheel->GetComponent<Spinner>();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "w");
    EXPECT_TRUE(s->sawTargetInAwake);  // the field named an object built later in the same file
    EXPECT_EQ(s->target->name(), "Hub");
    EXPECT_FALSE(s->target->activeSelf());
    // Wheel has no position of its own in the file, so it sits at Root's (1, 2, 3); its 90-degree
    // turn does not move it.
    EXPECT_TRUE(wheel->transform()->position() == Vector3(1, 2, 3));
    ASSERT_TRUE(Camera::main());
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 40);
}

TEST(SceneFiles, MalformedFilesAreRefusedWithTheFileAndThePlace) {
    RegisterTestTypes();
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is a fragment of the message, not the whole. In the first case the text
    // is 15 characters long, so the error is placed at column 16, just past the end.
    const Case cases[] = {
        {"{ \"objects\": [ ", "Scene file 'bad.json': not valid JSON at line 1, column 16: "},
        {"[]", "the top level must be an object"},
        {"{}", "expected exactly one of \"objects\""},
        {R"({"objects": {}})", "objects: expected an array of objects"},
        {R"({"objects": [ {"name": 5} ]})", "objects[0].name: expected a string, found number"},
        {R"({"objects": [ {"position": [1, 2]} ]})", "objects[0].position: expected an array of 3 numbers"},
        {R"({"objects": [ {"scale": [1, 1e39, 2]} ]})",
         "objects[0].scale: a number is outside the range of a float"},
        {R"({"objects": [ {"colour": "red"} ]})", "objects[0].colour: unknown key 'colour'"},
        {R"({"objects": [ {"components": [ {"type": "Nope"} ]} ]})",
         "objects[0].components[0]: unknown component type 'Nope'"},
        {R"({"objects": [ {"components": [ {"type": "Tests.Spinner", "fields": {"sped": 1}} ]} ]})",
         "'Tests.Spinner' has no field 'sped'"},
        {R"({"objects": [ {"children": [ {"layer": 40} ]} ]})",
         "objects[0].children[0].layer: expected a layer number"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count below to that case's own errors.
        qbtest::LogCapture log;
        EXPECT_FALSE(SceneFile::Parse(c.text, "bad.json")) << c.text;
        auto errors = log.messages(LogLevel::Error);
        // One fault must give one error, with no follow-up messages. The assertion also guards the
        // errors[0] reads below.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        // rfind with position 0 can only match at the very start, so this checks that the message
        // begins with the file name.
        EXPECT_EQ(errors[0].rfind("Scene file 'bad.json': ", 0), 0u) << errors[0];
    }
}

TEST(SceneFiles, AFieldOfTheWrongKindLeavesNothingBehind) {
    RegisterTestTypes();
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    // A float too large would read as infinity, which a copy of the object could not write out again.
    const std::pair<const char*, const char*> speeds[] = {
        {R"("fast")", "fields.speed: expected a number, found string"},
        {"1e39", "fields.speed: expected a float, found a number outside the range of a float"}};
    // speed is raw JSON spliced into the file: the first keeps its quotes and reads as a string,
    // while 1e39 is a valid JSON number above the float maximum of about 3.4e38.
    for (const auto& [speed, expected] : speeds) {
        auto file = SceneFile::Parse(R"({"objects": [ {"name": "A", "children": [ {"name": "B", "components": [
            {"type": "Tests.Spinner", "fields": {"speed": )" + std::string(speed) + "}} ]} ]} ]}",
                                     "kinds.json");
        // Parse accepts the file, since the type and field names are known; the value's kind is
        // only refused by Build.
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->Build(world).empty());
        EXPECT_TRUE(log.Contains(std::string("Scene file 'kinds.json': objects[0].children[0].components[0].") +
                                 expected))
            << speed;
        // The fault is in child B, but its parent A must go as well. An empty world here also
        // means the second round starts with nothing left from the first.
        EXPECT_TRUE(world.roots().empty());
    }
    // A single "object" instead of an "objects" array makes a template, which Instantiate takes.
    // The path has the right kind for the field, so the failure only shows when the reference is
    // looked up.
    auto missing = SceneFile::Parse(R"({"object": {"components": [ {"type": "Tests.Spinner", "fields": {"target": "Nowhere"}} ]}})",
                                    "ref.json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(Instantiate(*missing), nullptr);
    EXPECT_TRUE(log.Contains("no object at the path \"Nowhere\""));
}

TEST(SceneFiles, DeepNestingIsRefusedNotRecursedForever) {
    RegisterTestTypes();
    std::string children = R"({"object": )";
    // Each round opens an object and an array, and the second loop closes both, so the text stays
    // well-formed and depth is the only reason to refuse it.
    for (int i = 0; i < 200; ++i) children += R"({"children": [)";
    children += "{}";
    for (int i = 0; i < 200; ++i) children += "]}";
    children += "}";
    // Brackets deep inside a field value once overflowed the stack while the field was copied.
    const int depth = 100000;
    // Here the depth lies inside a field value rather than in the object tree, so a limit on
    // children alone would not catch it.
    std::string field = R"({"object": {"components": [{"type": "Tests.Spinner", "fields": {"label": )" +
                        std::string(depth, '[') + std::string(depth, ']') + "}}]}}";
    for (const std::string& text : {children, field}) {
        qbtest::LogCapture log;
        EXPECT_FALSE(SceneFile::Parse(text, "deep.json"));
        EXPECT_TRUE(log.Contains("nested deeper than"));
    }
}

TEST(SceneFiles, TemplatesAndCopiesOfLiveObjects) {
    RegisterTestTypes();
    qbtest::HeadlessWorld world;
    auto tmpl = SceneFile::Parse(R"({"object": {"name": "Coin", "scale": [2, 2, 2],
        "components": [ {"type": "Tests.Spinner", "fields": {"speed": 7}} ],
        "children": [ {"name": "Shine"} ]}})",
                                 "coin.json");
    ASSERT_TRUE(tmpl);
    GameObject* parent = world.CreateGameObject("Pool");
    // Two copies from one template must be separate objects, both placed under Pool.
    GameObject* a = Instantiate(*tmpl, parent->transform());
    GameObject* b = Instantiate(*tmpl, parent->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->transform()->childCount(), 2);
    // The live object now differs from the template's 7, so finding 9 in the copy shows that it
    // was taken from the object and not from the template.
    a->GetComponent<Spinner>()->speed = 9;
    GameObject* copy = Instantiate(a);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Coin(Clone)");
    EXPECT_FLOAT_EQ(copy->GetComponent<Spinner>()->speed, 9);
    EXPECT_TRUE(copy->transform()->Find("Shine"));
    EXPECT_TRUE(copy->transform()->localScale() == Vector3(2, 2, 2));
}

}  // namespace
