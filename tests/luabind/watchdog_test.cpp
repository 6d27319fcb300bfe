// The watchdog: a call from native code that runs past its limit ends with a Lua error, whatever the
// script does to stay alive; an interrupt ends a running call the same way; calls that end in time are
// not touched, and the state goes on working.
#include <csignal>
#include <thread>

#include "lua_fixture.h"

namespace {

using luatest::LuaTest;

constexpr double kLimit = 0.2;

// callNative(f): native code calling back into Lua, the way bound methods and host callbacks do.
int CallBack(lua_State* L) {
    lua_pushvalue(L, 1);
    luabind::ProtectedCall(L, 0, 0);
    return 0;
}

class WatchdogTest : public LuaTest {
protected:
    void SetUp() override {
        luabind::SetCallTimeLimit(L(), kLimit);
        lua_pushcfunction(L(), CallBack);
        lua_setglobal(L(), "callNative");
    }
    void TearDown() override { luabind::ClearInterrupt(); }
};

TEST_F(WatchdogTest, ARunawayCallEndsWithAnErrorNamingItsLimitAndTheStateGoesOn) {
    if (!qbtest::kSignalsReachSpinningCode)
        GTEST_SKIP() << "the watchdog's signal cannot reach a spinning script here";
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"a plain loop", "while true do end"},
        {"a loop whose every turn is caught by pcall",
         "while true do pcall(function() while true do end end) end"},
        {"a loop in a message handler", "while true do xpcall(error, function() while true do end end) end"},
        {"a loop in a wrapped coroutine", "coroutine.wrap(function() while true do end end)()"},
        {"a loop in a resumed coroutine, resumed again",
         "local co = coroutine.create(function() while true do end end) "
         "while true do coroutine.resume(co) end"},
        {"a loop behind native code", "callNative(function() while true do end end) while true do end"},
        {"a loop that calls functions", "local function f() return 1 end while true do f() end"},
    };
    for (const Case& c : cases) {
        log.Clear();
        luabind::CallError error;
        EXPECT_FALSE(luabind::RunText(L(), c.script, "=runaway", 0, 0, &error)) << c.what;
        EXPECT_NE(error.message.find("ran longer than its limit of 0.2 s"), std::string::npos)
            << c.what << ": " << error.message;
        EXPECT_NE(error.message.find("runaway:1:"), std::string::npos) << c.what << ": where it was";
        EXPECT_FALSE(error.traceback.empty()) << c.what;
        EXPECT_EQ(Eval<int>("2 + 2"), 4) << c.what << ": the next call runs as usual";
        EXPECT_EQ(lua_gethook(L()), nullptr) << c.what << ": no hook left behind";
    }
}

TEST_F(WatchdogTest, TheMessageNamesTheCallItsCallerNamed) {
    if (!qbtest::kSignalsReachSpinningCode)
        GTEST_SKIP() << "the watchdog's signal cannot reach a spinning script here";
    Run("function Spin() while true do end end");
    lua_getglobal(L(), "Spin");
    luabind::NameNextCall("Global.GameMgr.OnExitGame");
    EXPECT_FALSE(luabind::ProtectedCall(L(), 0, 0));
    EXPECT_TRUE(log.Contains("the script call Global.GameMgr.OnExitGame ran longer than its limit of 0.2 s"));
    // The next call, unnamed, is described by its function.
    lua_getglobal(L(), "Spin");
    EXPECT_FALSE(luabind::ProtectedCall(L(), 0, 0));
    EXPECT_TRUE(log.Contains("the script call the function defined at test:1 ran longer"));
}

TEST_F(WatchdogTest, CallsThatEndInTimeAreNotTouched) {
    // Many short calls whose total is well past the limit, and one long-ish call inside it.
    Run("function Work(n) local x = 0 for i = 1, n do x = x + i end return x end");
    lua_getglobal(L(), "Work");
    luabind::LuaFunction work(L(), -1);
    lua_pop(L(), 1);
    auto start = std::chrono::steady_clock::now();
    int calls = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kLimit * 2)) {
        ASSERT_EQ(work.Return<int64_t>(100000), 5000050000);
        ++calls;
    }
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(WatchdogTest, AnInterruptEndsTheRunningCallAndEveryLaterOne) {
    if (!qbtest::kSignalsReachSpinningCode)
        GTEST_SKIP() << "the watchdog's signal cannot reach a spinning script here";
    luabind::SetCallTimeLimit(L(), 30);  // only the interrupt can end it
    std::thread interrupter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        luabind::InterruptCalls(SIGTERM);
    });
    std::string error = ErrorOf("while true do pcall(function() while true do end end) end");
    interrupter.join();
    EXPECT_NE(error.find("was interrupted by signal 15 (SIGTERM)"), std::string::npos) << error;
    EXPECT_EQ(luabind::InterruptSignal(), SIGTERM);
    EXPECT_NE(ErrorOf("local x = 0 for i = 1, 10 do x = x + i end").find("interrupted"), std::string::npos)
        << "a call that begins after the interrupt ends at once";
    luabind::ClearInterrupt();
    EXPECT_EQ(Eval<int>("2 + 2"), 4);
}

TEST_F(WatchdogTest, WithoutALimitCallsAreNotTimed) {
    luabind::SetCallTimeLimit(L(), 0);
    EXPECT_EQ(luabind::CallTimeLimit(L()), 0);
    EXPECT_EQ(
        ErrorOf("local t = os.clock() + " + std::to_string(kLimit * 2) + " while os.clock() < t do end"), "");
}

TEST_F(WatchdogTest, TheWrappedLibraryFunctionsBehaveAsTheLibrarys) {
    // The watchdog follows coroutines through its own resume and wrap, and guards xpcall's handler;
    // what scripts see is the library's behaviour.
    EXPECT_EQ(
        Eval<std::string>("select(2, pcall(function() coroutine.wrap(function() error('boom') end)() end))"),
        "test:1: test:1: boom");
    EXPECT_EQ(
        Eval<std::string>("select(2, coroutine.resume(coroutine.create(function() error('boom') end)))"),
        "test:1: boom");
    EXPECT_EQ(Eval<int>("select(2, coroutine.resume(coroutine.create(function(a) return a * 2 end), 21))"),
              42);
    EXPECT_NE(ErrorOf("coroutine.resume(5)").find("bad argument #1"), std::string::npos);
    EXPECT_EQ(Eval<std::string>("select(2, xpcall(error, function(m) return 'handled ' .. m end, 'it'))"),
              "handled it");
    EXPECT_EQ(Eval<int>("select(2, xpcall(function(a, b) return a + b end, print, 2, 3))"), 5);
    // A protected call inside a coroutine may yield through xpcall.
    EXPECT_EQ(
        Eval<int>("coroutine.wrap(function() return select(2, xpcall(coroutine.yield, print, 8)) end)()"), 8);
}

}  // namespace
