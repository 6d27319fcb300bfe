// The memory limit of a state: a script that allocates without end gets a Lua memory error naming the
// limit, the state goes on working, and native code between calls is never refused.
#include "lua_fixture.h"

namespace {

constexpr size_t kLimit = size_t{16} << 20;

class MemoryCapTest : public ::testing::Test {
protected:
    MemoryCapTest() : lua(Options()) {}
    static luabind::StateOptions Options() {
        luabind::StateOptions options;
        options.memoryLimitBytes = kLimit;
        return options;
    }
    bool Run(const std::string& code, luabind::CallError* error = nullptr) {
        return luabind::RunText(lua.L(), code, "=test", 0, 0, error);
    }

    qbtest::LogCapture log;
    luabind::State lua;
};

TEST_F(MemoryCapTest, AScriptThatAllocatesWithoutEndGetsAMemoryErrorAndTheStateGoesOn) {
    const char* runaways[] = {
        "local t = {} while true do t[#t + 1] = ('x'):rep(65536) .. #t end",  // many blocks
        "local s = 'x' while true do s = s .. s end",                         // one block, doubling
        "local t = {} for i = 1, math.maxinteger do t[i] = i end",            // one table growing
    };
    for (const char* code : runaways) {
        log.Clear();
        EXPECT_FALSE(Run(code)) << code;
        EXPECT_TRUE(log.Contains("not enough memory: the scripts reached their memory limit of 16 MiB"))
            << code;
        // What the script held is garbage now; the state allocates and runs as before.
        luabind::CallError error;
        EXPECT_TRUE(Run("local t = {} for i = 1, 1000 do t[i] = ('y'):rep(1000) end", &error))
            << error.message;
    }
    EXPECT_LT(lua_gc(lua.L(), LUA_GCCOUNT, 0), static_cast<int>(kLimit / 1024));
}

TEST_F(MemoryCapTest, ScriptsCatchTheErrorLikeAnyOther) {
    ASSERT_TRUE(Run("ok, message = pcall(function() local s = 'x' while true do s = s .. s end end)"));
    lua_getglobal(lua.L(), "message");
    EXPECT_STREQ(lua_tostring(lua.L(), -1), "not enough memory");
    lua_pop(lua.L(), 1);
}

TEST_F(MemoryCapTest, NativeCodeBetweenCallsIsNotRefused) {
    // The scripts keep most of the limit in a global...
    ASSERT_TRUE(
        Run("big = {} pcall(function() while true do big[#big + 1] = ('z'):rep(1 << 20) .. #big end end)"));
    // ...and native code pushes past it outside any protected call, where a refusal would end the process.
    std::string large(size_t{4} << 20, 'n');
    lua_pushlstring(lua.L(), large.data(), large.size());
    EXPECT_EQ(lua_rawlen(lua.L(), -1), large.size());
    lua_pop(lua.L(), 1);
    EXPECT_TRUE(Run("big = nil collectgarbage()"));
}

}  // namespace
