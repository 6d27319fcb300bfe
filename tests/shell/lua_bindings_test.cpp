// The shell's classes and TimerMgr as the scripts call them.
#include "lua/lua_bindings.h"

#include "ecs/lua/lua_bindings.h"
#include "ecs/lua/lua_value.h"
#include "lua/lua_mgr.h"
#include "lua/platform_bindings.h"
#include "luabind/luabind.h"
#include "sdk/lua_bindings.h"
#include "services/lua_bindings.h"
#include "services/timer_mgr.h"
#include "settings/lua_bindings.h"
#include "shell/entry.h"
#include "shell/lua_bindings.h"
#include "shell/shutdown.h"
#include "shell_fixture.h"
#include "support/lua_eval.h"

namespace Scripts {
namespace {

// Runs Lua chunks against the shell's bindings and checks what the scripts see and what changes on
// the C++ side. Every chunk goes through Eval on the one state that SetUp fetches after the
// bindings are added, and its result comes back as text. Tests often work in turns: a chunk leaves
// a callback or a counter in a Lua global, C++ then runs the world or ticks the timer manager, and
// a later chunk reads the global.
class ShellLua : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // SetUp runs before each test, but the binding list belongs to LuaMgr and not to the
        // fixture, so this flag lets the calls run once per process, ahead of the first LuaEnv()
        // below.
        static bool registered = false;
        if (!registered) {
            registered = true;
            lua::LuaMgr::AddBindings(lua::RegisterPlatformBindings);
            lua::LuaMgr::AddBindings(settings::RegisterSettingsBindings);
            lua::LuaMgr::AddBindings(lua::RegisterLuaHostBindings);
            lua::LuaMgr::AddBindings(GameMain::ECS::RegisterConsoleBindings);
            lua::LuaMgr::AddBindings(services::RegisterServicesBindings);
            lua::LuaMgr::AddBindings(services::RegisterTimerBindings);
            lua::LuaMgr::AddBindings(sdk::RegisterSdkBindings);
            lua::LuaMgr::AddBindings(shell::RegisterShellBindings);
        }
        assist = MakeAssist();
        L = lua::LuaMgr::LuaEnv().L();
    }
    void TearDown() override {
        // The shell goes down before the base fixture it was set up on, the reverse of SetUp.
        ShutDownShell();
        ShellTest::TearDown();
    }
    std::string Eval(const std::string& chunk) { return qbtest::EvalLua(L, chunk); }
    Assist* assist = nullptr;
    lua_State* L = nullptr;
};

TEST_F(ShellLua, StaticServicesByTheirScriptNames) {
    // Results are compared as text, so the number kind shows: ClampAngle adds a full turn to -400
    // and gives the float "-40.0", inside -90..90. Random(1, 2) can be compared exactly because
    // the integer form excludes its upper bound. Shuffle's order is random, so the table is sorted
    // first and the case only proves that no element was lost or doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"return Scripts.Assist.Uid('ab_cd_12')", "12"},
        {"return math.type(Scripts.Assist.Random(1, 2))", "integer"},
        {"return Scripts.Assist.Random(1, 2)", "1"},
        {"return math.type(Scripts.Assist.Random(0.5, 0.5))", "float"},
        {"return string.format('%.2f', Scripts.Assist.Float(0.375))", "0.38"},
        {"return Scripts.Assist.Int('42')", "42"},
        {"return Scripts.Assist.ClampAngle(-400, -90, 90)", "-40.0"},
        {"return Scripts.Assist.MD5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
        {"return select(2, pcall(Scripts.Assist.Md5file, '/no/such/file')):match('md5file%(%) fail, error:') "
         "~= nil",
         "true"},
        {"return AppConst.AppName .. ' ' .. AppConst.AppVersion .. ' ' .. tostring(AppConst.IsDebugMode)",
         "Quillabent 1.0.0 true"},
        {"AppConst.isAdvertising = true; return AppConst.isAdvertising", "true"},
        {"return Scripts.Assist.InPkgPath == Application.streamingAssetsPath .. '/'", "true"},
        {"local t = {1, 2, 3, 4, 5}; Utils.Shuffle(t); table.sort(t); return table.concat(t, ',')",
         "1,2,3,4,5"},
        {"return math.type(Utils.GetTickCount())", "integer"},
        {"return Scripts.Assist.Instance ~= nil", "true"},
        {"return GameContext.Inst ~= nil", "true"},
    };
    for (auto [chunk, expected] : cases) EXPECT_EQ(Eval(chunk), expected) << chunk;
    // The assignment made by the chunk above must reach the C++ static itself, not a copy on the
    // Lua side.
    EXPECT_TRUE(settings::AppConst::isAdvertising);
}

TEST_F(ShellLua, ScriptsStoreValuesAndHandOverTheirStartFunction) {
    EXPECT_EQ(Eval("Scripts.Assist.Instance:WritePrefsData('Game.name', 'String', 'quill'); return 1"), "1");
    // The write is only queued by the call; the store's tick puts it into the preferences, with
    // its type tag in front.
    world.RunSeconds(0.2);
    EXPECT_EQ(engine::Prefs::GetString("Game.name"), "String|quill");
    EXPECT_EQ(Eval("return Scripts.Assist.Instance:GetPrefsData('Game.name')"), "quill");
    EXPECT_EQ(Eval("return Scripts.Assist.Instance:GetPrefsData('Game.none')"), "nil");

    EXPECT_EQ(Eval("started = false; Entry.setNetHandle(function() started = true end); return 1"), "1");
    EXPECT_TRUE(log.Contains("-------------setNetHandle----------------"));
    ASSERT_TRUE(Entry::NetHandle);
    // The script's function was only stored so far; this call from C++ is what sets the global.
    Entry::NetHandle.Call();
    EXPECT_EQ(Eval("return started"), "true");

    // The callbacks add 1, 10 and 100, so each digit of the sum counts one of them. The chunk
    // itself returns 0 because none may run inside the call that schedules it.
    EXPECT_EQ(Eval("later = 0; Scripts.Assist.Instance:DelayCall(0.2, function() later = later + 1 end); "
                   "local r = Scripts.Assist.Instance:Delay(0.1, function() later = later + 10 end); "
                   "Scripts.Assist.Instance:Yield(r, function() later = later + 100 end); return later"),
              "0");
    world.RunSeconds(0.3);
    EXPECT_EQ(Eval("return later"), "111");
}

TEST_F(ShellLua, TimersCarryUpToFourArgumentsWithTheirKinds) {
    auto mgr = TimerMgr::Create();
    luabind::Push(L, mgr);
    lua_setglobal(L, "mgr");
    // One argument of each kind (integer, string, boolean, Int64) is passed, and the callback
    // records how each arrived.
    EXPECT_EQ(
        Eval("got = {}; id = mgr:AddTimer(0, 100, function(a, b, c, d) "
             "got[#got + 1] = table.concat({math.type(a), b, tostring(c), tostring(d:ToNumber())}, ' ') end, "
             "7, 'x', true, Int64(5)); return math.type(id)"),
        "integer");
    // Without an interval before the function, the timer fires once.
    EXPECT_EQ(Eval("once = 0; mgr:AddTimer(0, function() once = once + 1 end); return 1"), "1");
    world.RunFrames(1);
    mgr->Tick();
    world.RunSeconds(0.25);
    mgr->Tick();
    // Starting at 0 with an interval of 100 ms, calls fall due at about 0, 100 and 200 ms of the
    // 250 ms run: three, against one for the single shot.
    EXPECT_EQ(Eval("return #got .. ' ' .. once"), "3 1");
    EXPECT_EQ(Eval("return got[1]"), "integer x true 5");
    EXPECT_EQ(Eval("mgr:DelTimer(id); return 1"), "1");
    world.RunSeconds(0.25);
    mgr->Tick();
    EXPECT_EQ(Eval("return #got"), "3");

    // Each chunk is wrapped in pcall, whose second result is the error message, so a refusal must
    // surface as a Lua error that scripts can catch.
    const std::pair<const char*, const char*> refused[] = {
        {"mgr:AddTimer(0, function() end, 1, 2, 3, 4, 5)", "at most 4 arguments"},
        {"mgr:AddTimer(0, 10, 'not a function')", "function expected"},
        {"mgr:AddTimer(-1, function() end)", "start must be"},
    };
    for (auto [chunk, why] : refused)
        EXPECT_NE(Eval(std::string("return select(2, pcall(function() ") + chunk + " end))").find(why),
                  std::string::npos)
            << chunk;
    TimerMgr::Destroy(mgr);
}

TEST_F(ShellLua, ARaisingTimerFunctionEndsTheTickAndTheRestFireNext) {
    auto mgr = TimerMgr::Create();
    luabind::Push(L, mgr);
    lua_setglobal(L, "mgr");
    mgr->Tick();  // the tick clock starts counting
    // Equal due ticks fire the one added last first: the raising one.
    Eval(
        "fired = 0; mgr:AddTimer(0, function() fired = fired + 1 end); "
        "mgr:AddTimer(0, function() error('boom') end); return 1");
    world.RunFrames(1);
    mgr->Tick();
    // The raising timer ran first and ended the tick, so the counting one has not run yet. The
    // error lands in the log instead of reaching the caller of Tick.
    EXPECT_EQ(Eval("return fired"), "0");
    EXPECT_TRUE(log.Contains("boom"));
    world.RunFrames(1);
    mgr->Tick();
    // Exactly 1: the timer that was cut off stayed due, and it fired once.
    EXPECT_EQ(Eval("return fired"), "1");
    TimerMgr::Destroy(mgr);
}

}  // namespace
}  // namespace Scripts
