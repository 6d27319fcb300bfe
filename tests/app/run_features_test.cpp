// What a run can leave behind besides its log, through the real executable on the sample game: a trace
// of its frames, the input it was given as a script that plays back to the same run, and the scripts'
// API as annotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/lua_api_file.h"
#include "app/type_registration.h"
#include "engine/prefs.h"
#include "lua/lua_mgr.h"
#include "luabind/registry.h"
#include "shell/shutdown.h"
#include "support/file_text.h"
#include "support/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

using qbtest::ReadFile;

class RunFeatures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ =
            new std::string(fs::temp_directory_path() / ("qb-app-package-" + std::to_string(getpid())));
        ASSERT_TRUE(qbtest::PackSampleGame(*package_));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*package_, ec);
        delete package_;
    }

    // A run on a fresh data folder (always the same path, so runs can be compared line by line).
    qbtest::GameLog Run(const std::string& extra) {
        std::error_code ec;
        fs::remove_all(data_, ec);
        return qbtest::RunQuillabent(QB_QUILLABENT,
                                     "--data '" + data_ + "' --package '" + *package_ + "' " + extra);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ / name;
        std::ofstream(path) << text;
        return path;
    }

    static std::string* package_;
    qbtest::TempDir dir_;
    std::string data_ = dir_ / "data";
};

std::string* RunFeatures::package_ = nullptr;

// Whole nanoseconds: the file holds them as microseconds, and added as doubles a span's end could land a
// rounding step past the next span's start.
struct Span {
    std::string name;
    int tid;
    int64_t start, end;
    bool Holds(const Span& o) const { return tid == o.tid && start <= o.start && o.end <= end; }
};

TEST_F(RunFeatures, TheTraceHoldsEveryFrameWithItsPhasesAndTheScriptCallsInside) {
    const std::string input = Write("input.txt", "100 key down Escape\n101 key up Escape\n");
    qbtest::GameLog run = Run("--frames 150 --input '" + input + "' --trace '" + (dir_ / "trace.json") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    const nlohmann::json trace = nlohmann::json::parse(ReadFile(dir_ / "trace.json"));
    std::vector<Span> spans;
    for (const auto& e : trace.at("traceEvents"))
        if (e.at("ph") == "X")
            spans.push_back({e.at("name"), e.at("tid"), std::llround(e.at("ts").get<double>() * 1000),
                             std::llround(e.at("ts").get<double>() * 1000) +
                                 std::llround(e.at("dur").get<double>() * 1000)});
    auto named = [&](const std::string& name) {
        std::vector<const Span*> out;
        for (const Span& s : spans)
            if (s.name == name) out.push_back(&s);
        return out;
    };
    auto inside = [&](const Span& inner, const std::string& outer) {
        for (const Span* s : named(outer))
            if (s != &inner && s->Holds(inner)) return true;
        return false;
    };
    // The back key quits in frame 100: a hundred frames, each the parent of its phases.
    ASSERT_EQ(named("Frame").size(), 100u);
    for (const char* phase :
         {"Input", "Start", "Update", "AsyncPoll", "LateUpdate", "OnGUI", "Draw", "Destroy"}) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(named(phase).size(), 100u);
        for (const Span* s : named(phase)) EXPECT_TRUE(inside(*s, "Frame"));
    }
    // The root feature and the timer tick run in Entry's Update (the tick once more in the start-up chain,
    // when the manager is made); the back key calls the scripts by path.
    ASSERT_FALSE(named("Systems").empty());
    for (const Span* s : named("Systems")) EXPECT_TRUE(inside(*s, "Update"));
    const auto ticks = named("TimerMgr.Tick");
    ASSERT_GT(ticks.size(), 20u);
    EXPECT_GE(std::count_if(ticks.begin(), ticks.end(), [&](const Span* s) { return inside(*s, "Update"); }),
              static_cast<long>(ticks.size()) - 1);
    ASSERT_EQ(named("Global.GameMgr.OnExitGame").size(), 1u);
    EXPECT_TRUE(inside(*named("Global.GameMgr.OnExitGame")[0], "Update"));
    // Spans on one track never cross: each is inside, after or before any other.
    for (const Span* frame : named("Frame")) {
        for (const Span& s : spans) {
            if (s.tid != frame->tid || &s == frame) continue;
            EXPECT_TRUE(frame->Holds(s) || s.Holds(*frame) || s.end <= frame->start || frame->end <= s.start)
                << s.name;
        }
    }
}

TEST_F(RunFeatures, ARecordedRunAndItsReplayEndTheSame) {
    // Touches over the loading panel, keys, and a back key that ends the run; the last lines of the
    // script lie beyond the end and never reach the game.
    const std::string input =
        Write("input.txt",
              "20 touch 0 began 270.25 480\n+3 touch 0 moved 300 500.5\n+1 touch 0 ended 300 500.5\n"
              "30 key down Space\n31 key up Space\n"
              "140 key down Escape\n141 key up Escape\n400 key down A\n");
    const std::string recorded = dir_ / "recorded.txt";
    qbtest::GameLog first = Run("--frames 300 --input '" + input + "' --record '" + recorded + "'");
    ASSERT_EQ(first.exitCode, 0) << first.Text();
    const std::string prefsFirst = ReadFile(data_ + "/persistent/prefs.sqlite");
    const std::string script = ReadFile(recorded);
    EXPECT_NE(script.find("20 touch 0 began 270.25 480\n"), std::string::npos) << script;
    EXPECT_NE(script.find("23 touch 0 moved 300 500.5\n"), std::string::npos) << script;
    EXPECT_NE(script.find("140 key down Escape\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("key down A"), std::string::npos) << "frame 400 was never reached";

    qbtest::GameLog replay = Run("--frames 300 --input '" + recorded + "'");
    ASSERT_EQ(replay.exitCode, 0) << replay.Text();
    EXPECT_EQ(replay.Text(false), first.Text(false));
    EXPECT_GE(first.Find("[Game] back key: the game quits"), 0);
    EXPECT_EQ(ReadFile(data_ + "/persistent/prefs.sqlite").size(), prefsFirst.size());
    engine::Prefs::SetStorePath(data_ + "/persistent/prefs.sqlite");
    EXPECT_EQ(engine::Prefs::GetString("GameContext.LaunchCount"), "Int32|1");
    engine::Prefs::Close();
}

TEST_F(RunFeatures, TheLuaApiFileLoadsAndNamesEveryRegisteredClass) {
    const std::string file = dir_ / "api.lua";
    qbtest::GameLog run = qbtest::RunQuillabent(QB_QUILLABENT, "--lua-api '" + file + "'");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    const std::string api = ReadFile(file);
    ASSERT_FALSE(api.empty());
    if (std::system("command -v luac5.4 > /dev/null") == 0) {
        EXPECT_EQ(std::system(("luac5.4 -p '" + file + "'").c_str()), 0) << "the file is not Lua";
    } else {
        ADD_FAILURE() << "luac5.4 is missing (package lua5.4)";
    }

    // The classes the bridge registers in this process, the same way the executable does.
    app::RegisterAllTypes();
    app::RegisterAllBindings();
    lua_State* L = lua::LuaMgr::LuaEnv().L();
    std::set<std::string> classes;
    luabind::RegistryOf(L)->ForEachClass([&](const luabind::ClassInfo& c) { classes.insert(c.name); });
    EXPECT_GT(classes.size(), 50u);
    for (const std::string& name : classes) {
        const bool named = api.find("---@class " + name + "\n") != std::string::npos ||
                           api.find("---@class " + name + " : ") != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
    // The types as bound: numbers, integers, strings, classes, object pointers (nil passes), sequences
    // of them, further overloads; a hand-written function keeps `...`.
    for (const char* known : {
             "---@class GameObject : Object\n",
             "---@field layer integer\n",
             "---@field transform Transform? read-only\n",
             "---@param arg1 string\n---@return Component?\nfunction GameObject:AddComponent(arg1) end\n",
             "---@overload fun(arg1: SceneFile, arg2: Transform?): GameObject?\n",
             "---@field x number\n",
             "---@field zero Vector3 static, read-only\n",
             "---@param arg1 Vector3\n---@param arg2 Vector3\n---@return number\nfunction Vector3.Dot(arg1, "
             "arg2) end\n",
             "---@field resultArr string[] read-only\n",
             "---@field cornerDatas (PlaneData?)[] read-only\n",
             "---@param ... any\n---@return any\nfunction GameMain.ECS.ECSLog:AssistLog(...) end\n",
             "---@enum GameMain.ECS.DebugLevel\n",
         })
        EXPECT_NE(api.find(known), std::string::npos) << known;
    EXPECT_EQ(app::LuaApiText(L), api) << "the executable and the library write the same file";
    Scripts::ShutDownShell();
}

}  // namespace
