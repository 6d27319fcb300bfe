// The Java bridge: classes by name, methods chosen by name and argument kinds, failures as error lines.
#include "host/java_bridge.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_world.h"

using namespace host;

namespace {

// A class of the test's own: a static and an instance method with results.
class EchoClass {
public:
    EchoClass() {
        JavaClassDef def;
        def.name = "test.Echo";
        def.methods.push_back({"join", {JavaKind::String, JavaKind::Int}, true, [](const JavaCall& c) {
                                   return std::string(c.args[0].str()) + ":" +
                                          std::to_string(c.args[1].i32());
                               }});
        def.methods.push_back({"describe", {JavaKind::Float, JavaKind::Bool}, false, [](const JavaCall& c) {
                                   return c.args[0].Text() + "/" + c.args[1].Text() + " on " +
                                          c.self->className;
                               }});
        def.methods.push_back({"fail", {}, false, [](const JavaCall&) -> std::string {
                                   throw std::runtime_error("host side broke");
                               }});
        // A host exception whose text quotes the argument, as Java's often do.
        def.methods.push_back({"check", {JavaKind::String}, false, [](const JavaCall& c) -> std::string {
                                   throw JavaException("rejected '" + std::string(c.args[0].str()) + "'");
                               }});
        def.staticObjects.push_back({"broken", []() -> JavaRef { throw JavaException("not ready"); }});
        token_ = JavaBridge::DefineClass(std::move(def));
    }
    ~EchoClass() { JavaBridge::RemoveClass("test.Echo", token_); }

private:
    int token_;
};

TEST(JavaBridge, CallsStaticAndInstanceMethodsWithTheirResults) {
    EchoClass echo;
    bool ok = false;
    EXPECT_EQ(JavaClass("test.Echo").CallStatic("join", {"a", 7}, &ok), "a:7");
    EXPECT_TRUE(ok);
    EXPECT_EQ(JavaObject("test.Echo").Call("describe", {0.5f, true}, &ok), "0.5/true on test.Echo");
    EXPECT_TRUE(ok);
}

TEST(JavaBridge, FailuresAreErrorLinesAndEmptyResults) {
    EchoClass echo;
    struct Case {
        const char* what;
        std::string (*call)();
        const char* line;
    };
    const Case cases[] = {
        {"unknown class",
         [] {
             return JavaObject("test.Missing").Call("join", {"s3cret", 1});
         },
         "[JavaBridge] class not found: test.Missing"},
        {"unknown static class",
         [] {
             return JavaClass("test.Missing").CallStatic("join", {"s3cret", 1});
         },
         "[JavaBridge] class not found: test.Missing"},
        {"unknown method", [] { return JavaObject("test.Echo").Call("nothing", {"s3cret"}); },
         "[JavaBridge] no method nothing in class test.Echo"},
        {"wrong kinds",
         [] {
             return JavaClass("test.Echo").CallStatic("join", {"s3cret", "1"});
         },
         "[JavaBridge] no static method test.Echo.join(String, String)"},
        {"instance call of a static method",
         [] {
             return JavaObject("test.Echo").Call("join", {"s3cret", 1});
         },
         "[JavaBridge] no instance method test.Echo.join(String, int)"},
        {"body throws", [] { return JavaObject("test.Echo").Call("fail"); },
         "[JavaBridge] test.Echo.fail threw: host side broke"},
        {"body throws quoting its argument", [] { return JavaObject("test.Echo").Call("check", {"s3cret"}); },
         "[JavaBridge] test.Echo.check threw: rejected '<String>'"},
        {"static field reader throws", [] { return JavaClass("test.Echo").GetStatic("broken").Call("x"); },
         "[JavaBridge] reading test.Echo.broken threw: not ready"},
        {"unknown static field", [] { return JavaClass("test.Echo").GetStatic("currentActivity").Call("x"); },
         "[JavaBridge] no static field currentActivity in class test.Echo"},
    };
    for (const Case& c : cases) {
        qbtest::LogCapture log;
        EXPECT_EQ(c.call(), "") << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        EXPECT_FALSE(log.Contains("s3cret")) << c.what << ": an argument value reached the log";
    }
}

TEST(JavaBridge, RemovingTheNewerDefinitionBringsBackTheOlder) {
    // Two worlds each with a host: the inner one ending must leave the outer one's class in force.
    auto define = [](const char* answer) {
        return JavaBridge::DefineClass(
            {"test.Twice",
             {{"who", {}, true, [answer](const JavaCall&) { return std::string(answer); }}},
             {}});
    };
    int outer = define("outer");
    int inner = define("inner");
    EXPECT_EQ(JavaClass("test.Twice").CallStatic("who"), "inner");
    JavaBridge::RemoveClass("test.Twice", inner);
    EXPECT_EQ(JavaClass("test.Twice").CallStatic("who"), "outer");
    JavaBridge::RemoveClass("test.Twice", outer);
    EXPECT_FALSE(JavaBridge::HasClass("test.Twice"));
}

}  // namespace
