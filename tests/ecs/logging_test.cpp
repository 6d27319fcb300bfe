// Module loggers: prefixes, levels, the first line of a module logger, formatting.
#include <gtest/gtest.h>

#include "ecs/logger.h"
#include "ecs/module_logs.h"
#include "support/test_world.h"

using namespace GameMain::ECS;
using engine::LogLevel;

namespace {

// One call to a logger that has not been used yet leaves two entries: the module name line at
// level Info, then the caller's own line at level Error.
TEST(ModuleLoggers, TheFirstUseWritesTheModuleNameLineBeforeTheCallersLine) {
    // In a fresh process, so that no earlier test has made the singleton yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parent process sees just the exit code, so the child folds its checks into one bool and
    // exits with 0 or 1. The size is compared first, and && stops there, so e[0] and e[1] are not
    // read from a shorter list.
    EXPECT_EXIT(
        {
            qbtest::LogCapture log;
            ECSLog::Inst().Error("vId:{0} is not declared", {Value("hp")});
            auto e = log.entries();
            bool ok = e.size() == 2 && e[0].message == "[ECS]this.ModuleName=[ECS]" && e[0].level == LogLevel::Info &&
                      e[1].message == "[ECS]vId:hp is not declared" && e[1].level == LogLevel::Error;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ModuleLoggers, EachOperationReachesItsLevelWithItsPrefix) {
    // Both singletons are made before a capture exists. A line written on first use would
    // otherwise land in the first case that touches the logger and break its count of one entry.
    ECSLog::Inst();
    Scripts::ScriptLog::Inst();
    struct Case {
        std::function<void()> call;
        LogLevel level;
        const char* line;  // null: nothing is written
    };
    Scripts::ScriptLog& s = Scripts::ScriptLog::Inst();
    // The two LuaLog rows differ on purpose: ECSLog writes the line, while ScriptLog drops it yet
    // still passes LuaWarn, LuaError and LuaException. Where the line is null, the level in the
    // row is not compared.
    const Case cases[] = {
        {[] { ECSLog::Inst().Log("a{0}", {Value(1)}); }, LogLevel::Info, "[ECS]a1"},
        {[] { ECSLog::Inst().Warn("w"); }, LogLevel::Warning, "[ECS]w"},
        {[] { ECSLog::Inst().Exception("x"); }, LogLevel::Exception, "[ECS]x"},
        {[] { ECSLog::Inst().LuaLog("l"); }, LogLevel::Info, "[ECS][Lua]l"},
        {[] { ECSLog::Inst().AssistLog("p"); }, LogLevel::Info, "[ECS][Assist]p"},
        {[&] { s.Log("t"); }, LogLevel::Info, "[Scripts]t"},
        {[&] { s.StateLog("{0}->{1}", {Value("Idle"), Value("Run")}); }, LogLevel::Info, "[Scripts][GameState]Idle->Run"},
        {[&] { s.AssistLog("p"); }, LogLevel::Info, "[Scripts][Assist]p"},
        {[&] { s.LuaLog("anything {0}", {Value(1)}); }, LogLevel::Info, nullptr},
        {[&] { s.LuaWarn("w"); }, LogLevel::Warning, "[Scripts][Lua]w"},
        {[&] { s.LuaError("x"); }, LogLevel::Error, "[Scripts][Lua]x"},
        {[&] { s.LuaException("x"); }, LogLevel::Exception, "[Scripts][Lua]x"},
        {[] { Logger().Error("plain"); }, LogLevel::Error, "plain"},
        {[] { EmptyLogger("ECS").Error("never"); }, LogLevel::Error, nullptr},
        {[] { FrameworkLogger().Log("never"); }, LogLevel::Info, nullptr},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the lines of earlier cases out of the count.
        qbtest::LogCapture log;
        c.call();
        auto entries = log.entries();
        if (!c.line) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // This has to be an ASSERT, because the next lines index entries[0].
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].message, c.line);
        EXPECT_EQ(entries[0].level, c.level) << c.line;
    }
    // An EmptyLogger drops its lines but still knows its module name.
    EXPECT_EQ(EmptyLogger("ECS").ModuleName(), "ECS");
}

TEST(Formatting, PlaceholdersBracesAndMissingArguments) {
    struct Case {
        const char* format;
        ValueList args;
        const char* expected;
    };
    // A placeholder without an argument stays as text, and a format or width part is ignored, so
    // {0:F2} of 1.5 gives 1.5 and not 1.50. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so that row fails if an int64 passes through one. The default Value() prints as
    // nothing, which leaves the trailing space.
    const Case cases[] = {
        {"no placeholders", {Value(1)}, "no placeholders"},
        {"{0}+{0}={1}", {Value(1), Value(2)}, "1+1=2"},
        {"{1}{0}", {Value("a"), Value("b")}, "ba"},
        {"{{literal}} {0}", {Value(true)}, "{literal} True"},
        {"missing {2}", {Value(1)}, "missing {2}"},
        {"{0:F2} and {0,5}", {Value(1.5)}, "1.5 and 1.5"},
        {"{x} {", {}, "{x} {"},
        {"{0} {1} {2} {3}", {Value(int32_t{-7}), Value(int64_t{9007199254740993}), Value(0.1f), Value()}, "-7 9007199254740993 0.1 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

}  // namespace
