// Lua-driven components: the module's Awake, Update and Destroy; user data slots.
#include <filesystem>

#include "lua_fixture.h"

namespace {

using luatest::LuaHost;

// Three components share one world: a full module, one with Update alone and one without a script.
// The same frames drive them all.
TEST_F(LuaHost, ComponentCallsItsModuleAndStopsAfterDispose) {
    lua::LuaMgr* mgr = MakeManager();
    ASSERT_TRUE(mgr->DoLuaString(R"(
        local G = _G
        G.Spinner = {}
        function G.Spinner.Awake(component, object) G.awoken = object.name end
        function G.Spinner.Update() G.ticks = (G.ticks or 0) + 1 end
        function G.Spinner.Destroy() G.destroyed = true end
        G.OnlyUpdate = { Update = function() G.onlyTicks = (G.onlyTicks or 0) + 1 end }
    )"));
    GameObject* a = world.CreateGameObject("Wheel");
    // The object is off while the component is added and named, so the module's name is known by
    // the time the object is switched on and Awake is due.
    a->SetActive(false);
    auto* spinner = a->AddComponent<lua::LuaComponent>();
    spinner->SetScriptName("Spinner");
    a->SetActive(true);
    GameObject* b = world.CreateGameObject("Other");
    b->SetActive(false);
    // This module has no Awake and no Destroy; their absence must not keep Update from being
    // called.
    b->AddComponent<lua::LuaComponent>()->SetScriptName("OnlyUpdate");
    b->SetActive(true);
    GameObject* c = world.CreateGameObject("Blank");
    c->AddComponent<lua::LuaComponent>();  // no script name: binds nothing
    world.RunFrames(3);
    EXPECT_EQ(mgr->GetVariable<std::string>("awoken"), "Wheel");
    // One Update for each of the three frames, the first included.
    EXPECT_EQ(mgr->GetVariable<int>("ticks"), 3);
    EXPECT_EQ(mgr->GetVariable<int>("onlyTicks"), 3);
    spinner->OnDispose();
    // Without the dispose these two frames would bring ticks to 5; it has to stay at 3.
    world.RunFrames(2);
    EXPECT_EQ(mgr->GetVariable<bool>("destroyed"), true);
    EXPECT_EQ(mgr->GetVariable<int>("ticks"), 3);
}

TEST_F(LuaHost, UserDataSlotsHoldAnyValue) {
    lua::LuaMgr* mgr = MakeManager();
    GameObject* card = world.CreateGameObject("Card");
    auto* data = card->AddComponent<lua::UserdataComponent>();
    data->SetUserData(GameMain::ECS::Value(false));
    luabind::Push(L(), data);
    // Takes the pushed component off the Lua stack and makes it the global ud, which the script
    // below uses.
    lua_setglobal(L(), "ud");
    ASSERT_TRUE(mgr->DoLuaString(R"(
        _G.was = ud.UserData
        local t = { value = 3 }
        ud.UserData2 = t
        _G.same = rawequal(ud.UserData2, t)
        _G.back = ud.UserData2.value
    )"));
    EXPECT_EQ(mgr->GetVariable<bool>("was"), false);
    // Seen from C++, the slot the script filled holds a Lua table.
    EXPECT_EQ(data->UserData2().KindName(), "LuaTable");
    EXPECT_EQ(mgr->GetVariable<bool>("same"), true);  // the script's own table, not a copy
    EXPECT_EQ(mgr->GetVariable<int>("back"), 3);
}

}  // namespace
