// Errors across the bridge: Lua errors and native exceptions reach the log with a Lua traceback, a
// failing callback from native code does not stop its caller, Lua's own unwinding passes through bound
// functions with destructors run, precompiled chunks are refused on every path, and text chunks run in
// the environment they are given.
#include <stdexcept>
#include <string>

#include "lua_fixture.h"

namespace {

lua_State* gState = nullptr;

struct Guard {
    static inline int released = 0;
    ~Guard() { ++released; }
};

struct Native {
    static int Throw(int code) {
        if (code > 0) throw std::runtime_error("boom " + std::to_string(code));
        return code;
    }
    static void ThrowOther() { throw 42; }
    // Raises a Lua error through the C API while a native frame with a destructor is live.
    static void RaiseThroughLua() {
        Guard guard;
        luaL_error(gState, "raised by native code");
    }
    // Calls back into Lua and goes on whatever the callback does.
    static int Notify(luabind::LuaFunction callback, int value) {
        bool ok = callback.Call(value);
        return ok ? value : -value;
    }
};

class ErrorTest : public luatest::LuaTest {
protected:
    ErrorTest() {
        gState = L();
        Guard::released = 0;
        luabind::Class<Native>(L(), "Native")
            .StaticMethod<&Native::Throw>("Throw")
            .StaticMethod<&Native::ThrowOther>("ThrowOther")
            .StaticMethod<&Native::RaiseThroughLua>("RaiseThroughLua")
            .StaticMethod<&Native::Notify>("Notify");
    }

    std::vector<engine::LogEntry> Exceptions() const {
        std::vector<engine::LogEntry> out;
        for (const auto& e : log.entries())
            if (e.level == engine::LogLevel::Exception) out.push_back(e);
        return out;
    }
};

TEST_F(ErrorTest, LuaErrorsAreLoggedWithTheLuaStack) {
    EXPECT_FALSE(
        lua.DoString("local function inner() error('bad thing') end\n"
                     "local function outer() inner() end\nouter()",
                     "=level"));
    auto logged = Exceptions();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "LuaException: level:1: bad thing");
    EXPECT_NE(logged[0].stackTrace.find("stack traceback:"), std::string::npos);
    EXPECT_NE(logged[0].stackTrace.find("in upvalue 'inner'"), std::string::npos) << logged[0].stackTrace;
    EXPECT_NE(logged[0].stackTrace.find("level:2"), std::string::npos);
    // The state is usable afterwards and its stack is clean.
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_EQ(Eval<int>("1 + 1"), 2);

    // Non-string error values still give a message.
    EXPECT_FALSE(lua.DoString("error({})"));
    EXPECT_FALSE(lua.DoString("error(setmetatable({}, {__tostring = function() return 'custom' end}))"));
    logged = Exceptions();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1].message, "LuaException: (error object is a table value)");
    EXPECT_EQ(logged[2].message, "LuaException: custom");
}

TEST_F(ErrorTest, NativeExceptionsBecomeLuaErrors) {
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"Native.Throw(3)", "test:1: Throw: boom 3"},
        {"Native.ThrowOther()", "test:1: ThrowOther: unknown native exception"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval<std::string>(std::string("select(2, pcall(function() ") + c.call + " end))"),
                  c.message);
        EXPECT_EQ(ErrorOf(c.call), c.message);
    }
    EXPECT_EQ(Eval<int>("Native.Throw(0)"), 0);

    EXPECT_FALSE(lua.DoString("Native.Throw(9)", "=script"));
    auto logged = Exceptions();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "LuaException: script:1: Throw: boom 9");
    EXPECT_NE(logged[0].stackTrace.find("Throw"), std::string::npos) << logged[0].stackTrace;
}

TEST_F(ErrorTest, LuaUnwindingPassesThroughNativeFramesAndRunsDestructors) {
    EXPECT_EQ(Eval<std::string>("select(2, pcall(Native.RaiseThroughLua))"), "raised by native code");
    EXPECT_EQ(Guard::released, 1);
}

TEST_F(ErrorTest, FailingCallbackFromNativeCodeIsLoggedAndTheCallerGoesOn) {
    EXPECT_EQ(Eval<int>("Native.Notify(function(v) seen = v end, 4)"), 4);
    EXPECT_EQ(Eval<int>("seen"), 4);
    EXPECT_EQ(Eval<int>("Native.Notify(function(v) error('callback failed ' .. v) end, 5) + 1"), -4);
    auto logged = Exceptions();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "LuaException: test:1: callback failed 5");
    EXPECT_NE(logged[0].stackTrace.find("stack traceback:"), std::string::npos);

    // The same through a std::function a native subsystem keeps.
    Run("handler = function() error('late failure') end");
    lua_getglobal(L(), "handler");
    std::function<void()> keep;
    ASSERT_TRUE(luabind::Converter<std::function<void()>>::To(L(), -1, keep));
    lua_pop(L(), 1);
    keep();
    EXPECT_EQ(Exceptions().size(), 2u);
    EXPECT_EQ(Eval<int>("2 + 2"), 4);
}

TEST_F(ErrorTest, PrecompiledChunksAreRefusedByTheNativeLoaders) {
    // A chunk that starts with Lua's binary signature, as string.dump would make (scripts have no
    // string.dump; the sandbox tests cover what scripts can load).
    const std::string binary = std::string(LUA_SIGNATURE) + std::string(32, '\0');
    ASSERT_TRUE(luabind::IsBinaryChunk(binary));

    luabind::CallError error;
    EXPECT_FALSE(luabind::LoadText(L(), binary, "=dumped", &error));
    EXPECT_EQ(error.message, "refused the precompiled chunk =dumped: only Lua text is loaded");
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_FALSE(lua.DoString(binary));
    EXPECT_TRUE(log.Contains("refused the precompiled chunk"));
}

TEST_F(ErrorTest, TextChunksRunInTheEnvironmentGiven) {
    // A script table that sees the globals through __index, as the Lua host gives its chunks.
    Run("shared = 'global'; env = setmetatable({}, {__index = _G})");
    lua_getglobal(L(), "env");
    ASSERT_TRUE(luabind::RunText(L(), "local_only = shared .. '!'", "chunk", -1));
    lua_pop(L(), 1);
    EXPECT_EQ(Eval<std::string>("env.local_only"), "global!");
    EXPECT_EQ(Eval<bool>("local_only == nil"), true);

    Run("print('line', 1, nil, true)");
    EXPECT_EQ(log.Count("line\t1\tnil\ttrue"), 1);
}

}  // namespace
