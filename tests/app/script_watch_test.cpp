// --watch: a module's file changes and its new code is in use from the next look, in the table everyone
// already holds, with its state and its reload hook; a broken file leaves the old code running; the
// Android identity watches nothing.
#include "app/script_watch.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <filesystem>
#include <fstream>

#include "ecs/app_const.h"
#include "engine/game_object.h"
#include "lua/lua_helper.h"
#include "lua/lua_mgr.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

class ScriptWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppConst::IsDebugMode = true;
        fs::create_directories(dir_ / "game");
        // The Lua host's loader finds the module, and the watch its file, through the host's paths.
        engine::GameObject* entry = world_.CreateGameObject("Entry");
        entry->AddComponent<LuaHelper>();
        entry->AddComponent<LuaMgr>();
        LuaHelper::AddSearchPath(dir_ / "?", true);
    }
    void TearDown() override {
        LuaHelper::Dispose();  // the paths above and the one the manager added
        LuaMgr::Close();
    }

    // Writes the module and moves its time on, so that a rewrite within one clock tick is still seen.
    void WriteModule(const std::string& text) {
        const std::string path = dir_ / "game/Counter.lua";
        std::ofstream(path) << text;
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(++writes_));
    }
    void Run(const std::string& chunk) { ASSERT_TRUE(LuaMgr::LuaEnv().DoString(chunk)); }
    std::string Global(const char* expression) {
        lua_State* L = LuaMgr::LuaEnv().L();
        Run(std::string("probe = tostring(") + expression + ")");
        lua_getglobal(L, "probe");
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }

    qbtest::TempDir dir_;
    qbtest::HeadlessWorld world_;
    int writes_ = 0;
};

TEST_F(ScriptWatchTest, ChangedModulesRunTheirNewCodeInTheTableEveryoneHolds) {
    WriteModule(
        "local M = {count = 0}\nfunction M.Step() M.count = M.count + 1 return 'old' end\nreturn M\n");
    Run("Counter = require 'game.Counter'; Counter.Step(); Counter.Step()");
    app::ScriptWatch watch;
    ASSERT_TRUE(watch.Start());
    watch.PollNow();  // the first look only notes the files
    EXPECT_EQ(Global("Counter.Step()"), "old");

    qbtest::LogCapture log;
    WriteModule(
        "local M = {count = 100, added = 'new field'}\n"
        "function M.Step() M.count = M.count + 10 return 'new' end\n"
        "function M.OnReload(m) hooked = m.count end\nreturn M\n");
    watch.PollNow();
    EXPECT_TRUE(log.Contains("--watch: reloaded game.Counter"));
    EXPECT_EQ(Global("hooked"), "3");                 // the hook ran on the kept table, with its state
    EXPECT_EQ(Global("Counter.Step()"), "new");       // the held table has the new function
    EXPECT_EQ(Global("Counter.count"), "13");         // and kept its count
    EXPECT_EQ(Global("Counter.added"), "new field");  // a field it lacked is added
    EXPECT_EQ(Global("Counter == package.loaded['game.Counter']"), "true");

    // Broken code: an error line, and the code before it keeps running.
    log.Clear();
    WriteModule("local M = {}\nfunction M.Step( return 'broken' end\nreturn M\n");
    watch.PollNow();
    EXPECT_TRUE(log.Contains("--watch: game.Counter"));
    EXPECT_TRUE(log.Contains("did not load, the previous code keeps running"));
    EXPECT_EQ(Global("Counter.Step()"), "new");
    WriteModule("error('fails while it runs')\n");
    watch.PollNow();
    EXPECT_TRUE(log.Contains("fails while it runs"));
    EXPECT_EQ(Global("Counter.Step()"), "new");

    // Unchanged files are not loaded again.
    log.Clear();
    watch.PollNow();
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ScriptWatchTest, IdentitiesThatReadTheScriptBundleWatchNothing) {
    AppConst::IsDebugMode = false;
    qbtest::LogCapture log;
    app::ScriptWatch watch;
    EXPECT_FALSE(watch.Start());
    EXPECT_TRUE(log.Contains("nothing is watched"));
    AppConst::IsDebugMode = true;
}

}  // namespace
