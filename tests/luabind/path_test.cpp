// Dotted paths: the function and the table that holds it, through plain tables, __index tables (a
// script table that sees the globals) and __index functions, with missing segments yielding nothing.
#include <string>

#include "lua_fixture.h"

namespace {

class PathTest : public luatest::LuaTest {
protected:
    PathTest() {
        Run("Global = { GameMgr = { count = 0, name = 'mgr' } }\n"
            "function Global.GameMgr.OnExitGame(self, n) self.count = self.count + (n or 1) end\n"
            "function Global.GameMgr.Fail() error('exit failed') end\n"
            "Lazy = setmetatable({}, {__index = function(t, k) return { Run = function() return k end } "
            "end})\n"
            "Broken = setmetatable({}, {__index = function() error('no lookups here') end})\n"
            "Script = setmetatable({ self = 'script' }, {__index = _G})");
    }

    // The type of the value at `path` below the globals; checks the stack is balanced.
    int TypeAt(const std::string& path) {
        lua_pushglobaltable(L());
        int type = luabind::PushPath(L(), -1, path);
        lua_pop(L(), 3);
        EXPECT_EQ(lua_gettop(L()), 0) << path;
        return type;
    }
};

TEST_F(PathTest, SegmentsIndexTableAfterTable) {
    struct Case {
        const char* path;
        int type;
    };
    const Case cases[] = {
        {"Global.GameMgr.OnExitGame", LUA_TFUNCTION},
        {"Global.GameMgr.count", LUA_TNUMBER},
        {"Global.GameMgr", LUA_TTABLE},
        {"Global.Missing.OnExitGame", LUA_TNIL},
        {"Global.GameMgr.count.deeper", LUA_TNIL},   // a number cannot be indexed: nothing, no error
        {"Global.GameMgr.name.len", LUA_TFUNCTION},  // strings index their library, as in Lua
        {"Global..OnExitGame", LUA_TNIL},
        {"Global.GameMgr.", LUA_TNIL},
        {"", LUA_TNIL},
        {"Script.Global.GameMgr.OnExitGame", LUA_TFUNCTION},  // through __index = _G
        {"Lazy.anything.Run", LUA_TFUNCTION},                 // through an __index function
        {"Broken.x.y", LUA_TNIL},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeAt(c.path), c.type) << c.path;
    EXPECT_TRUE(log.Contains("no lookups here"));  // the raising __index was logged, not thrown
}

TEST_F(PathTest, FoundFunctionComesWithItsOwner) {
    lua_getglobal(L(), "Script");
    luabind::PathFunction found = luabind::FindFunction(L(), -1, "Global.GameMgr.OnExitGame");
    lua_pop(L(), 1);
    ASSERT_TRUE(found.function);
    EXPECT_TRUE(found.function.Call(found.owner, 4));
    EXPECT_EQ(Eval<int>("Global.GameMgr.count"), 4);

    lua_getglobal(L(), "Script");
    EXPECT_FALSE(luabind::FindFunction(L(), -1, "Global.GameMgr.count").function);
    EXPECT_FALSE(luabind::FindFunction(L(), -1, "Global.Nothing.Here").function);
    lua_pop(L(), 1);
    EXPECT_EQ(lua_gettop(L()), 0);
    // 0 is no stack index: refused with a line instead of reading below the stack.
    EXPECT_FALSE(luabind::FindFunction(L(), 0, "Global.GameMgr.OnExitGame").function);
    EXPECT_TRUE(log.Contains("a dotted path needs the stack index of its root table"));
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(PathTest, CallPathCallsOrReportsNothing) {
    lua_getglobal(L(), "Global");
    lua_getfield(L(), -1, "GameMgr");
    luabind::LuaRef manager(L(), -1);
    lua_pop(L(), 2);
    lua_getglobal(L(), "Script");
    EXPECT_TRUE(luabind::CallPath(L(), -1, "Global.GameMgr.OnExitGame", manager, 2));
    EXPECT_EQ(Eval<int>("Global.GameMgr.count"), 2);
    EXPECT_FALSE(luabind::CallPath(L(), -1, "Global.GameMgr.Missing"));
    EXPECT_TRUE(log.entries().empty());  // not found is not an error
    EXPECT_FALSE(luabind::CallPath(L(), -1, "Global.GameMgr.Fail"));
    EXPECT_TRUE(log.Contains("exit failed"));
    lua_pop(L(), 1);
    EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace
