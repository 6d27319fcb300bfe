// The desktop host's result messages: what the behaviour file says, when it says, on the frame loop.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "host/desktop_host.h"
#include "support/test_world.h"

using namespace host;

namespace {

// Stands where the SDK listener stands: takes the host's messages and notes when and where they came.
class Listener : public engine::Component {
    ENGINE_COMPONENT("Tests.HostListener")
public:
    // One received message. The frame shows when it came, and the thread shows whether it came on
    // the test's own thread, where the frame loop runs.
    struct Got {
        std::string message, data;
        long long frame;
        std::thread::id thread;
    };
    std::vector<Got> got;
    bool OnMessage(std::string_view message, const engine::MessageArg& arg) override {
        // The name is copied into a string of its own, because a view does not own its characters
        // and the entry is read long after the call.
        got.push_back(
            {std::string(message), arg.text(), engine::Time::frameCount(), std::this_thread::get_id()});
        return true;
    }
};

// A world with the desktop host and a listener on an object named Entry, which receives the
// answers that name no object.
class HostAnswers : public ::testing::Test {
protected:
    // The reference has to be bound here, and binding it uses world. This works because members
    // are built in the order of their declaration, so world must stay above desktop.
    HostAnswers() : desktop(world.Service<DesktopHost>()) {
        entry = world.CreateGameObject("Entry")->AddComponent<Listener>();
    }
    // Loads a behaviour file with this text.
    bool Load(const std::string& text) {
        // The temporary stream is closed at the end of the line, so Configure reads the complete
        // text.
        std::ofstream(dir / "answers.json", std::ios::trunc) << text;
        DesktopHostSettings s;
        s.behaviourFile = dir / "answers.json";
        return desktop.Configure(s);
    }
    void Call(const char* method, JavaArgs args) {
        // Puts the activity in front, so the tests list just the remaining arguments. The list is
        // taken by value, and the caller's own stays as it was.
        args.insert(args.begin(), JavaClass(kPlayerClassName).GetStatic(kActivityField));
        JavaObject(kHostClassName).Call(method, args);
    }

    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    DesktopHost& desktop;
    Listener* entry;
};

// An answer is never given inside the call. One without a delay comes on the next frame, and one
// with 2.0 s comes 120 frames after the call, at frame 130 here and not a frame earlier.
TEST_F(HostAnswers, AnswersAfterTheCallWhenTheDelayHasPassedInGameTime) {
    ASSERT_TRUE(Load(R"({"behaviours": [
        {"after": "showVideo", "answer": "OnCallVideoShow"},
        {"after": "showVideo", "delay": 2.0, "answer": "OnVideoFinish", "data": {"code": 1}}]})"));
    world.RunFrames(10);
    Call("showVideo", {"video-1"});
    EXPECT_TRUE(entry->got.empty()) << "answered inside the call";
    world.RunFrames(1);
    ASSERT_EQ(entry->got.size(), 1u);
    EXPECT_EQ(entry->got[0].message, "OnCallVideoShow");
    EXPECT_EQ(entry->got[0].thread, std::this_thread::get_id());

    world.RunFrames(118);  // 1.98 s after the call
    EXPECT_EQ(entry->got.size(), 1u);
    world.RunFrames(1);  // 2.0 s
    ASSERT_EQ(entry->got.size(), 2u);
    EXPECT_EQ(entry->got[1].message, "OnVideoFinish");
    EXPECT_EQ(entry->got[1].data, R"({"code":1})");
    EXPECT_EQ(entry->got[1].frame, 10 + 120);
    // Three more seconds show that each answer is sent once per call.
    world.RunSeconds(3);
    EXPECT_EQ(entry->got.size(), 2u);
}

// At half speed a delay of 1 s takes 2 s of running. After 1.5 s just 0.75 s of game time have
// passed; after 2.1 s it is 1.05 s, and the answer is there.
TEST_F(HostAnswers, GameTimeScaleStretchesTheDelay) {
    ASSERT_TRUE(
        Load(R"({"behaviours": [{"after": "wxZoblPay", "delay": 1, "answer": "OnPay", "data": "1"}]})"));
    engine::Time::set_timeScale(0.5f);
    Call("wxZoblPay", {100, 1});
    world.RunSeconds(1.5);
    EXPECT_TRUE(entry->got.empty());
    world.RunSeconds(0.6);
    ASSERT_EQ(entry->got.size(), 1u);
    // Data given as a JSON string arrives without its quotes, while an object arrives as compact
    // JSON text.
    EXPECT_EQ(entry->got[0].data, "1");
}

// An answer can be sent to a named object, limited to a number of uses, or tied to a moment and
// not to a call.
TEST_F(HostAnswers, TimesObjectAndTimedAnswers) {
    engine::GameObject* panel = world.CreateGameObject("Login_Panel");
    Listener* login = panel->AddComponent<Listener>();
    ASSERT_TRUE(Load(R"({"behaviours": [
        {"at": 0.5, "answer": "OnSplashFinish"},
        {"after": "login", "object": "Login_Panel", "answer": "LoginCallBack", "data": "0;ok", "times": 1},
        {"after": "login", "answer": "OnWxLogin"}]})"));
    Call("login", {"wx"});
    // The second login uses up nothing more: the answer with times 1 has been spent, while the one
    // without a limit comes again.
    Call("login", {"wx"});
    world.RunSeconds(1);
    ASSERT_EQ(login->got.size(), 1u);
    EXPECT_EQ(login->got[0].message, "LoginCallBack");
    EXPECT_EQ(login->got[0].data, "0;ok");
    std::vector<std::string> onEntry;
    for (const auto& g : entry->got) onEntry.push_back(g.message);
    // The two login answers are due at once, before the timed one.
    EXPECT_EQ(onEntry, (std::vector<std::string>{"OnWxLogin", "OnWxLogin", "OnSplashFinish"}));
}

// Both answers are due on the same frame, and the one without a receiver comes first. It must not
// stop the one after it.
TEST_F(HostAnswers, AMissingTargetIsAWarningAndTheRestGoesOn) {
    ASSERT_TRUE(Load(R"({"behaviours": [
        {"after": "showBanner", "object": "Nowhere", "answer": "OnEventEcpm"},
        {"after": "showBanner", "answer": "OnEventEcpm", "data": "2.5"}]})"));
    qbtest::LogCapture log;
    Call("showBanner", {"b"});
    world.RunFrames(1);
    EXPECT_TRUE(log.Contains("[Host] no active object 'Nowhere' for the message OnEventEcpm"));
    ASSERT_EQ(entry->got.size(), 1u);
    EXPECT_EQ(entry->got[0].data, "2.5");
}

TEST_F(HostAnswers, AMalformedBehaviourFileIsAnErrorAndKeepsTheAnswersBefore) {
    // Among these are values out of range, a misspelt key, an entry with both after and at, and
    // one with neither. In one list a good entry is followed by a bad one: the file must then be
    // refused as a whole, not taken up to the mistake.
    const std::string texts[] = {
        "{",
        "[]",
        R"({"behaviours": {}})",
        R"({"behaviours": [{"after": "showVideo"}]})",
        R"({"behaviours": [{"answer": "OnVideoFinish"}]})",
        R"({"behaviours": [{"after": "showVideo", "at": 1, "answer": "OnVideoFinish"}]})",
        R"({"behaviours": [{"after": "showVideo", "answer": "OnVideoFinish", "delay": -1}]})",
        R"({"behaviours": [{"after": "showVideo", "answer": "OnVideoFinish", "delay": "2"}]})",
        R"({"behaviours": [{"after": "showVideo", "answer": "OnVideoFinish", "times": 0}]})",
        R"({"behaviours": [{"after": "showVideo", "answer": "OnVideoFinish", "dealy": 2}]})",
        R"({"behaviours": [{"after": "showVideo", "answer": "OnVideoFinish"}, 7]})",
        R"({"returns": {"umEvent": 1}})",
        R"({"throws": {"umEvent": 1}})",
        R"({"throws": ["umEvent"]})",
        R"({"behaviour": []})",
        // Data nested this deep once overflowed the stack while it was written out as the message text.
        R"({"behaviours": [{"at": 0, "answer": "A", "data": )" + std::string(100000, '[') +
            std::string(100000, ']') + "}]}",
    };
    for (const std::string& text : texts) {
        // A good file first: a bad one leaves its answers as they were.
        ASSERT_TRUE(Load(R"({"behaviours": [{"after": "showVideo", "answer": "OnVideoFinish"}]})"));
        // Created after the good file has been loaded, so the one error counted below comes from
        // the bad text.
        qbtest::LogCapture log;
        EXPECT_FALSE(Load(text)) << text;
        EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u) << text;
        EXPECT_TRUE(log.Contains("[Host] behaviour file '" + (dir / "answers.json") + "': ")) << text;
        // Drops the answers of earlier rounds, so that the count of one at the end belongs to this
        // round.
        entry->got.clear();
        Call("showVideo", {"v"});
        // One pending answer shows two things: the bad file did not remove the earlier behaviour,
        // and loading the good file again in each round replaces the set and does not add to it.
        EXPECT_EQ(desktop.pendingAnswers(), 1u) << text;
        world.RunFrames(2);
        EXPECT_EQ(entry->got.size(), 1u) << text;
    }
    // Missing, or a device that would be read without end.
    for (const std::string& path : {dir / "absent.json", std::string("/dev/zero")}) {
        qbtest::LogCapture log;
        // Configured directly, since Load would write a file and these paths must be used as they
        // are.
        DesktopHostSettings s;
        s.behaviourFile = path;
        EXPECT_FALSE(desktop.Configure(s)) << path;
        EXPECT_TRUE(log.Contains("cannot be read")) << path;
    }
}

}  // namespace
