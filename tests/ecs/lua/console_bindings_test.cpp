// The debug console as the scripts drive it: its switches, its record count and its report.
#include <gtest/gtest.h>

#include "ecs/console/my_console.h"
#include "ecs/lua/lua_bindings.h"
#include "engine/game_object.h"
#include "engine/imgui.h"
#include "lua/platform_bindings.h"
#include "luabind/luabind.h"
#include "support/test_world.h"

using GameMain::ECS::MyConsole;

namespace {

// Each test gets a started console in its own temporary folder. The sandbox path is static, so it
// is set before the component is made and reset in the destructor body, while dir still exists.
// Members go in reverse order, so the world is torn down before the folder.
class ConsoleInLua : public ::testing::Test {
protected:
    ConsoleInLua() {
        MyConsole::SetSandBoxPath(dir.path());
        console = world.CreateGameObject("Entry")->AddComponent<MyConsole>();
        world.RunFrames(1);  // starts: "MyConsole()" is the first record
    }
    ~ConsoleInLua() override { MyConsole::SetSandBoxPath(""); }

    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    MyConsole* console;
};

TEST_F(ConsoleInLua, TheScriptsOpenTheWindowAndReadTheReport) {
    luabind::State lua;
    lua::RegisterPlatformBindings(lua);
    GameMain::ECS::RegisterConsoleBindings(lua);
    ASSERT_TRUE(lua.DoString(R"(
        local console = MyConsole.Instance
        console.Visible = true
        console.IsOpenStackTrace = false
        count = console:LogCount()
        html = console:GetHtmlForLog()
        owner = console.gameObject.name
    )"));
    // Setting Visible from the script does not draw by itself; the widget is looked up after one
    // more frame.
    world.RunFrames(1);
    EXPECT_TRUE(console->Visible);
    EXPECT_FALSE(console->IsOpenStackTrace);
    EXPECT_NE(world.Service<engine::GuiService>().FindWidget("Console"), nullptr);
    lua_State* L = lua.L();
    ASSERT_EQ(lua_getglobal(L, "count"), LUA_TNUMBER);
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    // The type is asserted first, since lua_tostring gives null for nil and a std::string must not
    // be built from null.
    ASSERT_EQ(lua_getglobal(L, "html"), LUA_TSTRING);
    // The script took its report before the extra frame, so the two match only if that frame adds
    // no record.
    EXPECT_EQ(std::string(lua_tostring(L, -1)), console->GetHtmlForLog());
    ASSERT_EQ(lua_getglobal(L, "owner"), LUA_TSTRING);
    EXPECT_STREQ(lua_tostring(L, -1), "Entry");
    lua_settop(L, 0);
}

}  // namespace
