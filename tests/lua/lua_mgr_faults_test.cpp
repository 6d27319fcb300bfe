// The Lua host when scripts misbehave: a script that closes the environment it runs on, errors raised
// through the by-path calls, calls that run for ever, scripts that allocate without end, and modules
// that must not load from outside the host's own sources.
#include <filesystem>

#include "ecs/lua_value.h"
#include "lua_fixture.h"
#include "services/timer_lua_bindings.h"
#include "services/timer_mgr.h"

namespace {

namespace fs = std::filesystem;

using GameMain::ECS::Value;
using luatest::LuaHost;

// Functions for the tests to reach by dotted path. Owner gives x back only when its first argument
// is the GameMgr table itself, otherwise false. Hoard keeps its strings of about 64 KiB in a local
// table, so the collector cannot reclaim them while it runs.
constexpr const char* kGame = R"(
Global = { GameMgr = {} }
function Global.GameMgr.Raise(self) error("scripted failure") end
function Global.GameMgr.Echo(self, v) return v end
function Global.GameMgr.Owner(owner, x) return owner == Global.GameMgr and x end
function Global.GameMgr.Spin(self) while true do end end
function Global.GameMgr.Hoard(self) local t = {} while true do t[#t + 1] = ('x'):rep(65536) .. #t end end
function Global.GameMgr.Close(self) LuaMgr.Close() Debug.Log("the call that closed goes on") end
)";

// Adds the timer bindings to the plain host and puts the limits back after a test.
class LuaHostFaults : public LuaHost {
protected:
    void SetUp() override {
        LuaHost::SetUp();
        // Static for the same reason as the flag in the base class: a registrar added once serves
        // later environments too. It has to be added before the test makes its environment, which
        // the base SetUp has just closed.
        static bool timers = false;
        if (!timers) {
            LuaMgr::AddBindings(Scripts::RegisterTimerBindings);
            timers = true;
        }
    }
    void TearDown() override {
        // Settings is static, so without this a short time limit or small memory limit set by one
        // test would apply to the tests after it.
        LuaMgr::Settings = {};
        LuaHost::TearDown();
    }
    // The manager with the game's functions loaded, and the manager itself as the global `mgr`.
    LuaMgr* StartGame(const std::string& extra = "") {
        LuaMgr* mgr = MakeManager();
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one. The "=" makes Lua show the chunk name as plain "game" in
        // messages.
        EXPECT_TRUE(luabind::RunText(L(), std::string(kGame) + extra, "=game"));
        luabind::Push(L(), mgr);
        lua_setglobal(L(), "mgr");
        return mgr;
    }
};

// Closing at once would free the Lua state under the running script. The close is therefore put
// off until the outermost native call into Lua has returned, however deep the request was made.
TEST_F(LuaHostFaults, ACloseAskedForByAScriptWaitsForTheOutermostCall) {
    struct Case {
        const char* what;
        const char* script;  // run by a native call; closes the environment and goes on
    };
    const Case cases[] = {
        {"the call itself", "LuaMgr.Close() Debug.Log('goes on')"},
        {"inside pcall", "pcall(LuaMgr.Close) Debug.Log('goes on')"},
        {"twice", "LuaMgr.Close() LuaMgr.Close() Debug.Log('goes on')"},
        {"a by-path call it made", "mgr:CallLuaFuncVoid('Global.GameMgr.Close') Debug.Log('goes on')"},
    };
    for (const Case& c : cases) {
        // The environment ends in each round, so the game functions have to be loaded again for
        // the next case.
        LuaMgr* mgr = StartGame();
        qbtest::LogCapture log;
        EXPECT_TRUE(mgr->DoLuaString(c.script)) << c.what;
        EXPECT_TRUE(log.Contains("goes on")) << c.what;
        // This is asked after DoLuaString has returned, when no script is running any more and the
        // delayed close has taken place.
        EXPECT_FALSE(LuaMgr::HasLuaEnv()) << c.what << ": closed once the call returned";
        // Afterwards by-path calls find nothing and do nothing.
        log.Clear();
        // Raise would log an error if it were reached, so the empty log checked below shows that
        // the call ended before any Lua ran.
        mgr->CallLuaFuncVoid("Global.GameMgr.Raise", {});
        EXPECT_TRUE(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {Value(1)}).empty()) << c.what;
        EXPECT_EQ(mgr->GetVariable<int>("Global"), std::nullopt);
        EXPECT_TRUE(log.messages().empty()) << c.what;
        // A later first use makes a fresh environment, without the old one's globals.
        EXPECT_EQ(luabind::RunText(L(), "assert(Global == nil)", "=fresh"), true) << c.what;
    }
}

TEST_F(LuaHostFaults, ACloseFromTheEntryScriptOrATimerLeavesNothingToCall) {
    // From the entry script's Main, as the start-up chain runs it.
    std::filesystem::create_directories(dir / "lua");
    // Requiring this file only defines Main. The separate call below runs it, so the close is
    // asked for inside a by-path call and not while the module loads.
    luatest::WriteFile(dir / "lua/Main.lua", "function Main() LuaMgr.Close() Debug.Log('Main goes on') end");
    LuaMgr* mgr = MakeManager();
    {
        qbtest::LogCapture log;
        ASSERT_TRUE(mgr->DoLuaString("require 'Main'"));
        mgr->CallStaticLuaFunc("Main", {});
        EXPECT_TRUE(log.Contains("Main goes on"));
        EXPECT_FALSE(LuaMgr::HasLuaEnv());
    }

    // From a timer: the closing callback finishes, the next timer's Lua callback is dropped.
    std::shared_ptr<Scripts::TimerMgr> timers = Scripts::TimerMgr::Create();
    timers->Tick();
    // The first half closed the environment, so this loads the game into a fresh one, and the
    // timers must be pushed into that one.
    StartGame();
    luabind::Push(L(), timers);
    lua_setglobal(L(), "timers");
    // The first timer is due at the next tick and closes the environment. The other two are still
    // pending then, and their callbacks belong to a Lua state that no longer exists, so the timer
    // manager must not call them when they come due.
    ASSERT_TRUE(luabind::RunText(L(), R"(
        timers:AddTimer(0, function() LuaMgr.Close() Debug.Log('timer goes on') end)
        timers:AddTimer(100, function() Debug.Log('second timer') end)
        timers:AddTimer(100, 100, function() Debug.Log('repeating timer') end)
    )",
                                 "=timers"));
    qbtest::LogCapture log;
    world.RunFrames(1);
    timers->Tick();
    EXPECT_TRUE(log.Contains("timer goes on"));
    // Time moves on past the close before the second tick, which gives the pending timers their
    // chance to fire.
    world.RunFrames(30);
    timers->Tick();
    EXPECT_FALSE(log.Contains("second timer"));
    EXPECT_FALSE(log.Contains("repeating timer"));
    EXPECT_FALSE(LuaMgr::HasLuaEnv());
    Scripts::TimerMgr::Destroy(timers);
}

// When a script calls native code that calls Lua again, an inner error has to travel back through
// the native layer to the script's own pcall, instead of being logged and swallowed halfway.
TEST_F(LuaHostFaults, ErrorsInCallsAScriptMadeReachThatScript) {
    LuaMgr* mgr = StartGame();
    struct Case {
        const char* call;
    };
    const Case cases[] = {
        {"mgr:CallLuaFuncVoid('Global.GameMgr.Raise')"},
        {"mgr:CallLuaFuncReturn('Global.GameMgr.Raise', {})"},
        {"mgr:CallLuaFunc('Global.GameMgr.Raise', {1})"},
        {"mgr:CallStaticLuaFunc('Global.GameMgr.Raise', {mgr})"},
    };
    for (const Case& c : cases) {
        qbtest::LogCapture log;
        // The call is wrapped in pcall: ok must be false and e must hold the text given to error.
        // The global counter goes up only after both asserts have passed.
        std::string code = std::string("local ok, e = pcall(function() ") + c.call +
                           " end) assert(not ok, 'the error did not reach the script') "
                           "assert(e:find('scripted failure'), e) caught = (caught or 0) + 1";
        luabind::CallError error;
        EXPECT_TRUE(luabind::RunText(L(), code, "=caller", 0, 0, &error)) << c.call << ": " << error.message;
        EXPECT_TRUE(log.messages().empty()) << c.call << ": a caught error is not logged";
    }
    // One count for each of the four cases, all run in the same environment.
    EXPECT_EQ(mgr->GetVariable<int>("caught"), 4);

    // The calls still pass arguments and results, and what they find nothing for does nothing.
    luabind::CallError error;
    // A left-out argument list counts as an empty one, so Echo then returns nil. With two
    // arguments the call is refused, and the script sees nil rather than an error.
    EXPECT_TRUE(luabind::RunText(L(), R"(
        assert(mgr:CallLuaFuncReturn('Global.GameMgr.Echo', {'hi'}) == 'hi')
        assert(mgr:CallLuaFuncReturn('Global.GameMgr.Echo') == nil)
        assert(mgr:CallLuaFuncReturn('Global.Nothing.Here', {}) == nil)
        assert(mgr:CallLuaFuncReturn('Global.GameMgr.Echo', {1, 2}) == nil)
        mgr:CallLuaFuncVoid('Global.Nothing.Here')
        mgr:CallLuaFunc('Global.GameMgr.Owner', {5})
    )",
                                 "=caller", 0, 0, &error))
        << error.message;

    // An error the script does not catch ends its call, which its own native caller logs.
    qbtest::LogCapture log;
    // Exactly one entry: the inner by-path call passes the error on without logging, and the outer
    // call logs it once. The chunk name "=caller" with its single line appears in the traceback as
    // caller:1.
    luabind::RunText(L(), "mgr:CallLuaFuncVoid('Global.GameMgr.Raise')", "=caller");
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].message.find("scripted failure"), std::string::npos);
    EXPECT_NE(entries[0].stackTrace.find("caller:1"), std::string::npos)
        << "the traceback reaches the script";
}

TEST_F(LuaHostFaults, ARunawayCallIsEndedByTheWatchdogAndTheGameGoesOn) {
    if (!qbtest::kSignalsReachSpinningCode)
        GTEST_SKIP() << "the watchdog's signal cannot reach a spinning script here";
    // Set before StartGame, so that the limit is in place before the environment and its calls
    // exist.
    LuaMgr::Settings.callTimeLimitSeconds = 0.2;
    LuaMgr* mgr = StartGame();
    qbtest::LogCapture log;
    mgr->CallLuaFuncVoid("Global.GameMgr.Spin", {});
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    // The message gives the dotted path of the call and the limit, so a maintainer can find the
    // function that hangs.
    EXPECT_NE(
        entries[0].message.find("the script call Global.GameMgr.Spin ran longer than its limit of 0.2 s"),
        std::string::npos)
        << entries[0].message;
    EXPECT_NE(entries[0].stackTrace.find("in function"), std::string::npos);
    world.RunFrames(2);
    // The environment outlives the ended call, and the expired limit does not carry over to the
    // next one.
    EXPECT_EQ(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {Value(3)}), Value(3));
}

TEST_F(LuaHostFaults, AScriptThatAllocatesWithoutEndGetsAMemoryErrorAndTheGameGoesOn) {
    // 32 << 20 is 33,554,432 bytes, reported as 32 MiB. At about 64 KiB a string, Hoard gets there
    // within some 512 rounds, so the test ends quickly.
    LuaMgr::Settings.memoryLimitBytes = size_t{32} << 20;
    LuaMgr* mgr = StartGame();
    qbtest::LogCapture log;
    mgr->CallLuaFuncVoid("Global.GameMgr.Hoard", {});
    EXPECT_TRUE(log.Contains("not enough memory: the scripts reached their memory limit of 32 MiB"));
    // Once Hoard has failed, its local table is unreachable and can be collected, which leaves
    // room for this call.
    EXPECT_EQ(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {Value("still here")}), Value("still here"));
}

TEST_F(LuaHostFaults, ModulesLoadFromTheHostsSourcesOnly) {
    // The script bundle is unusable; a Main.lua waits in the working folder.
    AppConst::IsDebugMode = false;
    qbtest::TempDir workingFolder;
    luatest::WriteFile(workingFolder / "Main.lua", "Debug.Log('the working folder ran')");
    // Reports failure by passing no bundle, and does so before returning. The whole load,
    // including the require of Main, thus happens while the working folder is changed.
    LuaMgr::Shell.loadAssetBundleAsync = [](const std::string& path, auto, auto finished) {
        finished(path, nullptr);
    };
    LuaMgr* mgr = MakeManager();
    fs::path previous = fs::current_path();
    // Lua's stock package.path contains ./?.lua, so a require that still used it would find the
    // Main.lua waiting here.
    fs::current_path(workingFolder.path());
    qbtest::LogCapture log;
    mgr->LoadScriptAssetBundle(nullptr);
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before the temporary folder is removed.
    fs::current_path(previous);
    EXPECT_FALSE(log.Contains("the working folder ran"));
    EXPECT_TRUE(log.Contains("module 'Main' not found"));
}

TEST_F(LuaHostFaults, ScriptsOpenFilesInTheDataRootOnly) {
    MakeManager();
    luatest::WriteFile(dir / "note.txt", "inside");
    qbtest::TempDir outside;
    luatest::WriteFile(outside / "note.txt", "outside");
    // The paths go in as globals so they need no quoting inside the script. lua_pushstring copies
    // the text, so the temporary string may end with this statement.
    lua_pushstring(L(), (dir / "note.txt").c_str());
    lua_setglobal(L(), "inside");
    lua_pushstring(L(), (outside / "note.txt").c_str());
    lua_setglobal(L(), "outside");
    luabind::CallError error;
    // A refused io.open returns nil as for an ordinary failure and raises nothing, so scripts can
    // handle it the usual way. The data root is the folder given to Application::Configure in
    // SetUp.
    EXPECT_TRUE(
        luabind::RunText(L(), "assert(io.open(inside):read('a') == 'inside') assert(io.open(outside) == nil)",
                         "=files", 0, 0, &error))
        << error.message;
}

}  // namespace
