// The executable's command line: every flag in both spellings, and the bad forms of each value, which
// must be refused (exit status 2) instead of running with a value nobody asked for.
#include "app/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/test_world.h"

namespace {

TEST(CommandLine, ReadsEveryFlagInBothSpellings) {
    qbtest::TempDir dir;
    const std::string script = dir / "input.txt";
    // The script has to exist before parsing, since an --input path that is missing is refused.
    std::ofstream(script) << "0 key down Escape\n";
    app::Options o;
    std::string error;
    // The list mixes "--flag=value" with "--flag value", and puts switches without a value between
    // them, so a flag that took one argument too many or too few would upset its neighbours.
    // --screenshot-every and --stats-every each take two values, a number and then a path.
    ASSERT_TRUE(app::ParseOptions({"--platform=linux", "--frames", "12", "--seconds=2.5", "--data", "d", "--package=p",
                                   "--input", script, "--log-level=error", "--screen", "540x960", "--realtime",
                                   "--window", "--screenshot=s.png", "--script-setting", "autoplay=0",
                                   "--script-setting=start=combat=now", "--screenshot-every", "5", "shots",
                                   "--screenshot-at=7,3,7", "--screenshot-dir", "chosen", "--stats-every", "100", "stats.csv",
                                   "--script-time-limit=2.5",
                                   "--lua-memory-limit", "64"},
                                  o, error))
        << error;
    EXPECT_EQ(o.platform, engine::Platform::Linux);
    EXPECT_EQ(o.frames, 12);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.dataRoot, "d");
    EXPECT_EQ(o.package, "p");
    EXPECT_EQ(o.inputScript, script);
    // The level is given as a word but kept as a number; "error" is 2.
    EXPECT_EQ(o.logLevel, 2);
    EXPECT_EQ(o.screenWidth, 540);
    EXPECT_EQ(o.screenHeight, 960);
    EXPECT_TRUE(o.realtime);
    EXPECT_TRUE(o.window);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.screenshotEvery, 5);
    EXPECT_EQ(o.screenshotEveryFolder, "shots");
    // The frames were given as 7,3,7: the set drops the repeat and keeps them in ascending order.
    EXPECT_EQ(o.screenshotFrames, (std::set<long long>{3, 7}));
    EXPECT_EQ(o.screenshotFolder, "chosen");
    // A repeated --script-setting adds to the map instead of replacing it. Only the first "=" of a
    // setting parts key from value, so "start=combat=now" gives the key "start" and the value
    // "combat=now".
    const std::map<std::string, std::string, std::less<>> settings = {{"autoplay", "0"}, {"start", "combat=now"}};
    EXPECT_EQ(o.scriptSettings, settings);
    EXPECT_EQ(o.statsEvery, 100);
    EXPECT_EQ(o.statsFile, "stats.csv");
    EXPECT_DOUBLE_EQ(o.scriptTimeLimitSeconds, 2.5);
    EXPECT_EQ(o.luaMemoryLimitMiB, 64);
}

TEST(CommandLine, DefaultsMeanNoLimitAndAZeroLengthRunIsAllowed) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions({}, o, error));
    // Negative numbers stand for "not given", which leaves 0 free to be a real limit, as the
    // second parse shows.
    EXPECT_EQ(o.frames, -1);
    EXPECT_LT(o.seconds, 0);
    ASSERT_TRUE(app::ParseOptions({"--seconds", "0", "--frames", "0"}, o, error));
    EXPECT_EQ(o.seconds, 0);
    // Minus zero compares equal to zero, so the check above can't tell them apart; only the sign
    // bit can.
    EXPECT_FALSE(std::signbit(o.seconds));
    EXPECT_EQ(o.frames, 0);
}

TEST(CommandLine, HelpAndVersionBuildNothing) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(flag);
        app::Options o;
        std::string error;
        // The bad --frames value would be refused by itself. Here parsing must still succeed, so
        // that asking for help or the version works whatever follows on the line.
        ASSERT_TRUE(app::ParseOptions({flag, "--frames", "bad"}, o, error));
        EXPECT_TRUE(o.help || o.version);
    }
    EXPECT_NE(app::UsageText().find("--script-setting"), std::string::npos);
    EXPECT_NE(std::string(app::VersionText()).find("quillabent "), std::string::npos);
}

// Each case must fail and also say what was wrong, so a refusal for some unrelated reason doesn't
// pass.
TEST(CommandLine, RefusesBadValuesNamingTheFlag) {
    qbtest::TempDir dir;
    // "error" is only a piece of the message to look for. For most cases it is the flag itself;
    // for a bad platform or log level it is the plain word.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Some values slip past simple checks. NaN is neither below nor above any limit, "-0" equals
    // zero, "1s" starts with a valid number, and 99999999999999999999 is too big for 64 bits. The
    // --input cases cover a folder as well as a missing file, and the flags with two values are
    // also tried with the second one left out.
    const Case cases[] = {
        {{"--seconds", "-0"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "-nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds=-1"}, "--seconds"},
        {{"--seconds", "1s"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--input", dir.path()}, "--input"},
        {{"--input", dir / "missing.txt"}, "--input"},
        {{"--screen", "0x10"}, "--screen"},
        {{"--screen", "10x"}, "--screen"},
        {{"--screen", "20000x10"}, "--screen"},
        {{"--platform", "amiga"}, "platform"},
        {{"--log-level", "loud"}, "log level"},
        {{"--script-setting", "novalue"}, "--script-setting"},
        {{"--script-setting", "=x"}, "--script-setting"},
        {{"--screenshot-every", "0", "d"}, "--screenshot-every"},
        {{"--screenshot-every", "x", "d"}, "--screenshot-every"},
        {{"--screenshot-every", "5"}, "--screenshot-every"},
        {{"--screenshot-at", "1,,2"}, "--screenshot-at"},
        {{"--screenshot-at", "-1"}, "--screenshot-at"},
        {{"--screenshot-at", "3,"}, "--screenshot-at"},
        {{"--screenshot="}, "--screenshot"},
        {{"--script-time-limit", "-1"}, "--script-time-limit"},
        {{"--script-time-limit", "nan"}, "--script-time-limit"},
        {{"--script-time-limit", "1e9"}, "--script-time-limit"},
        {{"--lua-memory-limit", "-5"}, "--lua-memory-limit"},
        {{"--lua-memory-limit", "1.5"}, "--lua-memory-limit"},
        {{"--lua-memory-limit", "99999999999"}, "--lua-memory-limit"},
        {{"--stats-every", "0", "s.csv"}, "--stats-every"},
        {{"--stats-every", "10"}, "--stats-every"},
        {{"--stats-every", "x", "s.csv"}, "--stats-every"},
        {{"--frames"}, "--frames"},
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output. Cases such as a lone --frames have no second
        // argument, so the size is checked before it is read.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        // Fresh options and a fresh error string for each case, so a message left by one can't
        // satisfy the next.
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.args, o, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
