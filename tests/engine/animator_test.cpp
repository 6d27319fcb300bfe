// Animators: normalised time, loops, speed, clip events through the object's components, bad controllers.
#include "engine/animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/scene_file.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Runs an Animator in a headless world and checks the clip events it sends and the state it
// reports. EventSink sits on the same object as the Animator, so those events reach its OnMessage,
// which stores them with the world's frame number. The fixture builds that object and gives it a
// two-state controller; its tests then change state, speed or controller, step the world at 60
// frames a second and compare frame numbers. The last test does without the fixture and reads the
// controller out of a scene file.
class EventSink : public Component {
    ENGINE_COMPONENT("Tests.EventSink")
public:
    std::vector<std::pair<long long, std::string>> got;  // frame, event
    bool OnMessage(std::string_view method, const MessageArg& arg) override {
        got.push_back({world()->clock().frame, std::string(method) + (arg.empty() ? "" : ":" + arg.text())});
        return true;
    }
};

// Idle, the default, loops over one second; Open leaves out "loop", and the tests below rely on
// that meaning it plays once.
const char* kController = R"({"layers": [ {"default": "Idle", "states": [
    {"name": "Idle", "length": 1.0, "loop": true, "events": [ {"time": 0.5, "function": "OnStep", "parameter": "half"} ]},
    {"name": "Open", "length": 0.5, "events": [ {"time": 0.25, "function": "Event_OnBoxAniOpen"} ]} ]} ]})";

class Animators : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = world.CreateGameObject("Box");
        sink = go->AddComponent<EventSink>();
        animator = go->AddComponent<Animator>();
        animator->SetController(AnimatorController::Parse(kController, "test"));
    }
    qbtest::HeadlessWorld world;
    EventSink* sink = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animators, LoopingStateFiresItsEventOncePerPass) {
    world.RunFrames(150);  // 2.5 s
    // The event at 0.5 s comes at 0.5, 1.5 and 2.5 s, which is frames 30, 90 and 150. The last one
    // falls on the final frame run.
    ASSERT_EQ(sink->got.size(), 3u);
    EXPECT_EQ(sink->got[0], (std::pair<long long, std::string>{30, "OnStep:half"}));
    EXPECT_EQ(sink->got[1].first, 90);
    EXPECT_EQ(sink->got[2].first, 150);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-3f);
}

TEST_F(Animators, ANonLoopingStateFinishesAndHoldsWithItsEventOnce) {
    animator->Play("Open");
    world.RunFrames(60);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Open"));
    EXPECT_GT(info.normalizedTime, 1.0f);
    // One second covers the 0.5 s clip twice, so a looping state would have fired at frame 45 as
    // well as 15.
    ASSERT_EQ(sink->got.size(), 1u);
    EXPECT_EQ(sink->got[0], (std::pair<long long, std::string>{15, "Event_OnBoxAniOpen"}));
}

TEST_F(Animators, SpeedZeroStandsStillAndDoubleSpeedHalvesTheTime) {
    animator->speed = 0;
    world.RunFrames(60);
    EXPECT_TRUE(sink->got.empty());
    animator->speed = 2;
    // Fifteen frames at double speed cover 0.5 s of clip, so the event fires on frame 60 + 15 =
    // 75, provided speed 0 left the clip at its start.
    world.RunFrames(15);
    ASSERT_EQ(sink->got.size(), 1u);
    EXPECT_EQ(sink->got[0].first, 75);
}

TEST_F(Animators, UnknownStatesAndBadControllersAreLoggedNotFatal) {
    qbtest::LogCapture log;
    animator->Play("Nope");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(log.Contains("state 'Nope' could not be found"));
    EXPECT_FALSE(AnimatorController::Parse(R"({"layers": []})", "empty"));
    EXPECT_FALSE(
        AnimatorController::Parse(R"({"layers": [ {"default": "X", "states": [ {"name": "A"} ]} ]})", "bad"));
    EXPECT_TRUE(log.Contains("Animator controller 'bad': layers[0].default: no state named 'X'"));
    EXPECT_FALSE(AnimatorController::Parse(R"({"layers": [ {"states": [ {"name": ""} ]} ]})", "unnamed"));
    EXPECT_TRUE(log.Contains("Animator controller 'unnamed': layers[0].states[0]: a state needs a \"name\""));
    // A layer's name and default state are texts; a number there is refused, also when a scene file hands
    // the description over directly.
    for (const char* layer : {R"("default": 1e-300)", R"("name": 3)"}) {
        // The fragment becomes one more member of the layer, so the JSON stays well formed and the
        // refusal comes from the value's type.
        const nlohmann::json description = nlohmann::json::parse(
            R"({"layers": [ {"states": [ {"name": "A"} ], )" + std::string(layer) + "} ]}");
        EXPECT_FALSE(AnimatorController::FromJson(description, "typed")) << layer;
    }
    EXPECT_TRUE(log.Contains("Animator controller 'typed': layers[0].default: expected a text"));
    // Numbers a float cannot hold: a length that rounds to 0 or infinity, an infinite speed or event time.
    for (const char* state : {R"("length": 1e-50)", R"("length": 1e39)", R"("speed": -1e39)",
                              R"("events": [ {"time": 6e49, "function": "OnStep"} ])"}) {
        std::string text = R"({"layers": [ {"states": [ {"name": "A", )" + std::string(state) + "} ]} ]}";
        EXPECT_FALSE(AnimatorController::Parse(text, "range")) << state;
    }
}

TEST_F(Animators, AClipFarShorterThanAFrameDoesNotStallIt) {
    animator->SetController(AnimatorController::Parse(
        R"({"layers": [ {"states": [ {"name": "Buzz", "length": 1e-9, "loop": true,
            "events": [ {"time": 0, "function": "OnBuzz"} ]} ]} ]})",
        "buzz"));
    world.RunFrames(2);  // some 17 million passes a frame
    EXPECT_GT(sink->got.size(), 0u);
    // The event would fire once per pass; the test allows at most 64 messages a frame, 128 for the
    // two.
    EXPECT_LE(sink->got.size(), 2u * 64u);
}

TEST(AnimatorFiles, AControllerCanBeGivenInline) {
    RegisterEngineTypes();
    qbtest::HeadlessWorld world;
    // The controller goes in as a JSON object, not as quoted text.
    std::string text =
        std::string(
            R"({"object": {"name": "Role", "components": [ {"type": "Engine.Animator", "fields": {"controller": )") +
        kController + "}} ]}}";
    auto file = SceneFile::Parse(text, "role.json");
    ASSERT_TRUE(file);
    GameObject* role = Instantiate(*file);
    ASSERT_TRUE(role);
    Animator* inlined = role->GetComponent<Animator>();
    ASSERT_TRUE(inlined->controller());
    // The same controller as the text read on its own: every layer, state, length, loop and event.
    Animator parsed;
    // This Animator has no object or world; holding a controller and describing it is all it has
    // to do here.
    parsed.SetController(AnimatorController::Parse(kController, "test"));
    EXPECT_EQ(inlined->ControllerDescription(), parsed.ControllerDescription());
}

}  // namespace
