// The desktop host's calls: every host method answers, every call is recorded, credentials never show.
#include "host/desktop_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/test_world.h"

using namespace host;

namespace {

// Calls the desktop host the way the game does, through JavaClass and JavaObject, and then
// compares what came back with what DesktopHost recorded and logged. The host class can be found
// just while a world with the DesktopHost service is alive, so the tests create both first. A
// behaviour set changes what single methods return or makes them throw, and the last tests cover
// the settings file that names such a set. This helper fetches the activity object that most host
// methods take as their first argument.
JavaObject Activity() {
    return JavaClass(kPlayerClassName).GetStatic(kActivityField);
}

// Each method is called once with arguments of the kinds it declares. The record keeps them as
// text: an object as its class name in angle brackets, a number in decimal digits, and the player
// data of setPlayerInfo as the redaction mark.
TEST(DesktopHost, TakesEveryHostMethodWithItsArgumentsAndRecordsIt) {
    qbtest::HeadlessWorld world;
    DesktopHost& desktop = world.Service<DesktopHost>();
    JavaObject activity = Activity();
    ASSERT_TRUE(activity.valid());
    const std::string act = std::string("<") + kActivityClassName + ">";

    struct Case {
        const char* method;
        JavaArgs args;
        std::vector<std::string> recorded;
    };
    const std::vector<Case> cases = {
        {"initVideo", {activity}, {act}},
        {"loadInteractionAd", {activity, "inter-1"}, {act, "inter-1"}},
        {"showInteractionAd", {activity, "inter-1"}, {act, "inter-1"}},
        {"LoadBanner", {activity, "b"}, {act, "b"}},
        {"showBanner", {activity, "b"}, {act, "b"}},
        {"HideBanner", {activity, "b"}, {act, "b"}},
        {"LoadNative", {activity, "n"}, {act, "n"}},
        {"showNative", {activity, "n"}, {act, "n"}},
        {"CloseNative", {activity, "n"}, {act, "n"}},
        {"showVideo", {activity, "v"}, {act, "v"}},
        {"umEvent", {activity, "Loading1", "null"}, {act, "Loading1", "null"}},
        {"umEventObject", {activity, "k", "v"}, {act, "k", "v"}},
        {"initUM", {activity}, {act}},
        {"login", {activity, "wx"}, {act, "wx"}},
        {"nebulaFirstEvent", {activity}, {act}},
        {"nebulaActiveEvent", {activity, 3}, {act, "3"}},
        {"wxPay", {activity, 600, 2}, {act, "600", "2"}},
        {"wxZoblPay", {activity, 100, 1}, {act, "100", "1"}},
        {"setPlayerInfo", {activity, "{\"level\":3}"}, {act, kRedacted}},
        {"showToast", {activity, "hello"}, {act, "hello"}},
        {"setVibrator", {activity}, {act}},
    };
    for (const Case& c : cases) {
        // Starts as false, so the call itself has to report success.
        bool ok = false;
        JavaObject(kHostClassName).Call(c.method, c.args, &ok);
        EXPECT_TRUE(ok) << c.method;
        std::vector<HostCall> calls = desktop.callsOf(c.method);
        // No name occurs twice in the table, so one record per name is the right number.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].args, c.recorded) << c.method;
    }
    // The total shows that no call left a second record under another name.
    EXPECT_EQ(desktop.calls().size(), cases.size());
}

TEST(DesktopHost, ToastsAndVibrationsAreLogLines) {
    qbtest::HeadlessWorld world;
    world.Service<DesktopHost>();
    qbtest::LogCapture log;
    // The text is not ASCII and must reach the log line unchanged.
    JavaObject(kHostClassName).Call("showToast", {Activity(), "授权成功"});
    JavaObject(kHostClassName).Call("setVibrator", {Activity()});
    EXPECT_EQ(log.Count("[Host] toast: 授权成功"), 1);
    EXPECT_EQ(log.Count("[Host] vibrate"), 1);
}

// A call that matches no method and signature gives an empty result, clears the flag and logs a
// line, but leaves no record. Records thus stand for calls that reached the host.
TEST(DesktopHost, UnknownMethodsAndWrongArgumentsAreErrorsNotCalls) {
    qbtest::HeadlessWorld world;
    DesktopHost& desktop = world.Service<DesktopHost>();
    qbtest::LogCapture log;
    // Starts as true, the opposite of the wanted outcome, so a call that leaves the flag alone is
    // noticed.
    bool ok = true;
    EXPECT_EQ(JavaObject(kHostClassName).Call("noSuchMethod", {Activity()}, &ok), "");
    EXPECT_FALSE(ok);
    // The id must be a string: Java picks methods by signature.
    EXPECT_EQ(JavaObject(kHostClassName).Call("showVideo", {Activity(), 5}, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("[JavaBridge] no method noSuchMethod in class com.zobl.MyJavaClass"));
    // The signature in the message is built from the arguments given: an activity and an int.
    EXPECT_TRUE(log.Contains("[JavaBridge] no instance method com.zobl.MyJavaClass.showVideo(Object, int)"));
    EXPECT_TRUE(desktop.calls().empty());
}

TEST(DesktopHost, WithoutAHostTheClassIsMissing) {
    // Declared outside the inner block, so it is still listening when the lookup fails after the
    // world is gone.
    qbtest::LogCapture log;
    {
        // The service lives as long as this world; the closing brace ends both, and with them the
        // host class.
        qbtest::HeadlessWorld world;
        world.Service<DesktopHost>();
    }
    EXPECT_FALSE(JavaObject(kHostClassName).valid());
    EXPECT_TRUE(log.Contains("[JavaBridge] class not found: com.zobl.MyJavaClass"));
}

TEST(DesktopHost, CredentialsAreRedactedInTheCallLogAndNeverLogged) {
    qbtest::HeadlessWorld world;
    DesktopHost& desktop = world.Service<DesktopHost>();
    qbtest::LogCapture log;
    // Each value is a distinct marker, so finding one in a record or log line shows which argument
    // got through.
    const std::string pass = "PASS-9f8e7d", key1 = "KEY1-abcdef", key2 = "KEY2-123456", key3 = "KEY3-zzzz",
                      player = "{\"PLAYER\":\"Ann\"}", args = "ARGS-level=7";
    JavaObject h(kHostClassName);
    h.Call("Jim", {key2, key1});           // fails: no host key; its line must not leak either
    h.Call("eg", {args, pass, 42, key3});  // fails: key3 is not a 256-bit key
    // A byte array is recorded by its length alone, here three bytes.
    h.Call("Si", {JavaBytes{1, 2, 3}, key1});
    h.Call("setPlayerInfo", {Activity(), player});

    std::vector<HostCall> calls = desktop.calls();
    // The two failing calls are recorded as well: they matched a signature, unlike a call with
    // wrong arguments. Their records have to be redacted just like those of calls that succeed.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{kRedacted, kRedacted}));
    // Redaction goes by argument, not by call: the plain number 42 stays readable between the
    // hidden ones.
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{kRedacted, kRedacted, "42", kRedacted}));
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"byte[3]", kRedacted}));
    for (const std::string& secret : {pass, key1, key2, key3, player, args}) {
        for (const HostCall& c : calls) {
            // Searches for a part, not for equality, so a value placed inside a longer text is
            // found too. Results are searched in the same way.
            for (const std::string& a : c.args) EXPECT_EQ(a.find(secret), std::string::npos) << c.method;
            EXPECT_EQ(c.result.find(secret), std::string::npos) << c.method;
        }
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
}

TEST(DesktopHost, AnalyticsResultsComeFromTheBehaviourFile) {
    qbtest::HeadlessWorld world;
    DesktopHost& desktop = world.Service<DesktopHost>();
    HostBehaviourSet set;
    std::string error;
    ASSERT_TRUE(ParseHostBehaviours(R"({"returns": {"umEvent": "ok"}})", set, error)) << error;
    desktop.SetBehaviours(set);
    EXPECT_EQ(JavaObject(kHostClassName).Call("umEvent", {Activity(), "login", "null"}), "ok");
    // A method the set does not name answers with an empty string.
    EXPECT_EQ(JavaObject(kHostClassName).Call("umEventObject", {Activity(), "a", "b"}), "");
    // The record keeps the answer beside the arguments.
    EXPECT_EQ(desktop.callsOf("umEvent")[0].result, "ok");
}

// When a method is named under both returns and throws, the exception wins: the caller gets an
// empty string and a cleared flag, not "ok". The call still counts as made, and its record is
// marked as thrown.
TEST(DesktopHost, MethodsTheBehaviourFileNamesAnswerWithAnException) {
    qbtest::HeadlessWorld world;
    DesktopHost& desktop = world.Service<DesktopHost>();
    HostBehaviourSet set;
    std::string error;
    ASSERT_TRUE(ParseHostBehaviours(R"({"returns": {"umEvent": "ok"}, "throws": {"umEvent": "analytics down"},
        "behaviours": [{"after": "umEvent", "answer": "OnLogin"}]})",
                                    set, error))
        << error;
    desktop.SetBehaviours(set);
    qbtest::LogCapture log;
    bool ok = true;
    EXPECT_EQ(JavaObject(kHostClassName).Call("umEvent", {Activity(), "login", "null"}, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("[JavaBridge] com.zobl.MyJavaClass.umEvent threw: analytics down"));
    ASSERT_EQ(desktop.callsOf("umEvent").size(), 1u);
    EXPECT_TRUE(desktop.callsOf("umEvent")[0].threw);
    EXPECT_EQ(desktop.pendingAnswers(), 0u) << "a call that threw triggers no answer";
    EXPECT_EQ(JavaObject(kHostClassName).Call("umEventObject", {Activity(), "a", "b"}, &ok), "");
    EXPECT_TRUE(ok) << "other methods answer as before";
}

TEST(DesktopHostSettings, ReadsTheFileWithPathsBesideIt) {
    qbtest::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the settings are loaded.
    std::ofstream(dir / "answers.json") << R"({"behaviours": []})";
    std::ofstream(dir / "key.pem") << "PEM TEXT";
    std::ofstream(dir / "host.json")
        << R"({"startupObject": "Root", "behaviourFile": "answers.json", "hostKeyFile": "key.pem"})";
    DesktopHostSettings s;
    ASSERT_TRUE(LoadDesktopHostSettings(dir / "host.json", s));
    EXPECT_EQ(s.startupObject, "Root");
    // A relative name is taken from the folder of the settings file, not from the working
    // directory.
    EXPECT_EQ(s.behaviourFile, dir / "answers.json");
    // The key setting names a file, but the loaded settings hold that file's content.
    EXPECT_EQ(s.hostKeyPem, "PEM TEXT");
}

TEST(DesktopHostSettings, AMalformedFileIsAnErrorAndChangesNothing) {
    qbtest::TempDir dir;
    // Besides broken JSON and wrong types, these cover an empty name, a key in the wrong letter
    // case, which counts as unknown, and key files that are missing or not regular files.
    const char* texts[] = {
        "not json",
        R"(["startupObject"])",
        R"({"startupObject": 5})",
        R"({"startupObject": ""})",
        R"({"startupobject": "Entry"})",
        R"({"hostKeyFile": "missing.pem"})",
        R"({"hostKeyFile": "/dev/zero"})",  // would be read without end
        R"({"hostKeyFile": "."})",
    };
    for (const char* text : texts) {
        std::ofstream(dir / "host.json", std::ios::trunc) << text;
        DesktopHostSettings s;
        // A marker for untouched settings: a loader that wrote fields while still reading could
        // leave it changed.
        s.startupObject = "Before";
        // A fresh capture for each text, so a message from an earlier one cannot satisfy the
        // check.
        qbtest::LogCapture log;
        EXPECT_FALSE(LoadDesktopHostSettings(dir / "host.json", s)) << text;
        EXPECT_EQ(s.startupObject, "Before") << text;
        EXPECT_TRUE(log.Contains("[Host] settings file '" + (dir / "host.json") + "': ")) << text;
    }
    DesktopHostSettings s;
    // Missing settings are reported as a failure too, not taken as an empty file.
    EXPECT_FALSE(LoadDesktopHostSettings(dir / "absent.json", s));
}

}  // namespace
