// The Lua manager: loaders in both modes, the entry script, calls by dotted path, values across.
#include <filesystem>

#include "ecs/lua/lua_value.h"
#include "lua_fixture.h"

namespace {

using GameMain::ECS::Value;
using GameMain::ECS::ValueKind;
using GameMain::ECS::ValueList;
using luatest::LuaHost;

// The functions record what they were given in the global table calls. In OnExitGame, n counts the
// arguments after self, nils included, and first keeps just the first of them. Kind falls back to
// type because math.type gives nil for anything but a number.
constexpr const char* kMain = R"(
Global = { GameMgr = {} }
calls = {}
function Global.GameMgr.OnExitGame(self, ...)
    calls.count = (calls.count or 0) + 1
    calls.last = { self = self, n = select('#', ...), first = ... }
end
function Global.GameMgr.Echo(self, v) return v end
function Global.GameMgr.Kind(self, v) return math.type(v) or type(v) end
function Global.GameMgr.Owner(owner, x) calls.owner = owner; calls.x = x end
function Global.GameMgr.Raise(self) error("scripted failure") end
function Main() mainRan = true end
)";

// The entry module in the sandbox Lua folder, as the debug loader finds it.
void WriteDebugMain(const qbtest::TempDir& dir, const std::string& text) {
    // The fixture's sandbox Lua folder is <dir>/lua/, searched as <dir>/lua/?, so require 'Main'
    // resolves to this file.
    std::filesystem::create_directories(dir / "lua");
    luatest::WriteFile(dir / "lua/Main.lua", text);
}

TEST_F(LuaHost, CreationLogsTheVersionsAndPutsTheSandboxFirstInDebugMode) {
    // Has to be set before MakeManager, because the manager logs the stored version while it is
    // being created. The log capture starts early for the same reason.
    lua::LuaMgr::Shell.storedAppVersion = [] { return std::string("0.9.0"); };
    qbtest::LogCapture log;
    MakeManager();
    auto lines = log.messages();
    // These compare whole messages, not parts, so the comma that ends the version line belongs to
    // the expected text.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Scripts]Current App Name:Quillabent"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Scripts]Current App Version:1.0.0,"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Scripts]Localstorage App Version:0.9.0"), lines.end());
    EXPECT_EQ(lua::LuaHelper::SearchPaths().front(), dir.path() + "/lua/?");
}

TEST_F(LuaHost, DebugLoaderRunsMainFromTheSearchPaths) {
    WriteDebugMain(dir, kMain);
    lua::LuaMgr* mgr = MakeManager();
    // The require runs the chunk, which defines the functions, but does not call Main. Compare the
    // bundle load below, which does.
    EXPECT_TRUE(mgr->DoLuaString("require 'Main'"));
    mgr->CallLuaFuncVoid("Global.GameMgr.OnExitGame", {});
    EXPECT_EQ(mgr->GetVariable<int>("calls.last.n"), 0);
    // The first argument is the manager's script table, whose "self" is the manager.
    EXPECT_EQ(mgr->GetVariable<lua::LuaMgr*>("calls.last.self.self"), mgr);
}

TEST_F(LuaHost, ReleaseLoaderReadsTheBundleAndStartsMain) {
    // Set before the manager is created, since the mode decides where it looks for scripts.
    settings::AppConst::IsDebugMode = false;
    // The release loader builds the asset name from a fixed folder, the module name and .bytes, so
    // Main has to be stored under exactly this path.
    luatest::WriteZip(dir / "lua.abpack", {{"Assets/Res/LuaBytes/Main.bytes", kMain}});
    // Calls both callbacks before returning, so the load is complete when LoadScriptAssetBundle
    // returns and the checks need no frames in between.
    lua::LuaMgr::Shell.loadAssetBundleAsync = [](const std::string& path, auto progress, auto finished) {
        progress(path, 0.5f);
        finished(path, engine::AssetBundle::LoadFromFile(path));
    };
    std::vector<std::string> panel;
    // The callbacks hold a reference to a local, while Shell is static and keeps them until the
    // next SetUp. Nothing may report loading progress once this test's body has ended.
    lua::LuaMgr::Shell.setLoadingTitle = [&panel](const std::string& t) { panel.push_back("title " + t); };
    lua::LuaMgr::Shell.loadingAt = [&panel](float p) { panel.push_back("at " + std::to_string(p)); };
    lua::LuaMgr::Shell.loadingAt100 = [&panel] { panel.push_back("100"); };
    lua::LuaMgr* mgr = MakeManager();
    bool called = false;
    mgr->LoadScriptAssetBundle([&called] { called = true; });
    EXPECT_TRUE(called);
    // No call to Main is made here: the load itself requires the module and then runs its Main
    // function.
    EXPECT_EQ(mgr->GetVariable<bool>("mainRan"), true);
    // The order counts: the title is set first, then the progress of 0.5, which std::to_string
    // writes with six decimals, and last the full bar.
    EXPECT_EQ(panel, (std::vector<std::string>{"title 正在加载脚本...", "at 0.500000", "100"}));
}

// A missing bundle does not stop the start-up chain. The finishing callback still runs, and the
// failure shows up as Lua's usual error for a module it cannot find.
TEST_F(LuaHost, AFailedScriptBundleLeavesRequireToReportTheMissingModule) {
    settings::AppConst::IsDebugMode = false;
    lua::LuaMgr::Shell.loadAssetBundleAsync = [](const std::string& path, auto, auto finished) {
        finished(path, nullptr);
    };
    lua::LuaMgr* mgr = MakeManager();
    qbtest::LogCapture log;
    bool called = false;
    mgr->LoadScriptAssetBundle([&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains("module 'Main' not found"));
}

TEST_F(LuaHost, PrecompiledChunksAreRefusedByTheLoaders) {
    // ESC followed by "Lua" is the signature by which Lua recognises a precompiled chunk. The hex
    // escape ends at L, which is not a hex digit. The 40 zero bytes need a std::string with a
    // length, as a C string would stop at the first.
    WriteDebugMain(dir, std::string("\x1bLua") + std::string(40, '\0'));
    lua::LuaMgr* mgr = MakeManager();
    qbtest::LogCapture log;
    EXPECT_FALSE(mgr->DoLuaString("require 'Main'"));
    // This wording means the file was found but refused. Had the search failed, the message would
    // say that the module was not found.
    EXPECT_TRUE(log.Contains("error loading module 'Main'"));
}

TEST_F(LuaHost, ByPathCallsPassTheRightArguments) {
    WriteDebugMain(dir, kMain);
    lua::LuaMgr* mgr = MakeManager();
    qbtest::LogCapture log;
    mgr->CallLuaFuncVoid("Global.GameMgr.OnExitGame", {});  // before the entry script: nothing at all
    EXPECT_TRUE(log.messages().empty());
    ASSERT_TRUE(mgr->DoLuaString("require 'Main'"));

    // One argument arrives after self, so n is 1 and first is 7. This is also the first call to
    // reach the function, because the earlier one was made before it existed.
    mgr->CallLuaFuncVoid("Global.GameMgr.OnExitGame", {Value(7)});
    EXPECT_EQ(mgr->GetVariable<int>("calls.last.n"), 1);
    EXPECT_EQ(mgr->GetVariable<int>("calls.last.first"), 7);
    // The refusal is logged and the function does not run, so count keeps the 1 left by the call
    // before.
    mgr->CallLuaFuncVoid("Global.GameMgr.OnExitGame", {Value(1), Value(2)});
    EXPECT_EQ(mgr->GetVariable<int>("calls.count"), 1);  // two arguments: refused, not called
    EXPECT_TRUE(log.Contains("[Scripts]原生代码调用Lua函数暂不支持两个及以上的参数"));
    EXPECT_TRUE(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {Value(1), Value(2)}).empty());

    EXPECT_EQ(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {Value("hi")}), Value("hi"));
    // Echo returns nil here, and for the caller that looks the same as a path that leads to no
    // function: an empty value.
    EXPECT_TRUE(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {}).empty());
    EXPECT_TRUE(mgr->CallLuaFuncReturn("Global.Nothing.Here", {}).empty());

    // CallLuaFunc puts the table that holds the function in front of the arguments, here
    // Global.GameMgr, whereas CallLuaFuncVoid passes the manager's script table as self.
    mgr->CallLuaFunc("Global.GameMgr.Owner", {Value(5)});
    EXPECT_EQ(mgr->GetVariable<int>("calls.x"), 5);
    // Lua compares tables by identity, so this proves that the owner was the GameMgr table itself
    // and not a copy.
    ASSERT_TRUE(mgr->DoLuaString("_G.ownerIsGameMgr = calls.owner == Global.GameMgr"));
    EXPECT_EQ(mgr->GetVariable<bool>("ownerIsGameMgr"), true);
    mgr->CallLuaFunc("Global.GameMgr.Owner", {});  // no arguments at all, not even the owner
    // Read as a Value, a nil variable gives an empty Value rather than nullopt.
    EXPECT_EQ(mgr->GetVariable<Value>("calls.owner"), Value());

    // With nothing put in front, 1 lands in self and 2 is the one remaining argument. The limit of
    // one argument does not apply to this call.
    mgr->CallStaticLuaFunc("Global.GameMgr.OnExitGame", {Value(1), Value(2)});
    EXPECT_EQ(mgr->GetVariable<int>("calls.last.self"), 1);  // exactly the arguments given
    EXPECT_EQ(mgr->GetVariable<int>("calls.last.n"), 1);
    EXPECT_EQ(mgr->GetVariable<int>("calls.last.first"), 2);
}

TEST_F(LuaHost, ALuaErrorInACallIsLoggedWithItsTracebackAndTheGameGoesOn) {
    WriteDebugMain(dir, kMain);
    lua::LuaMgr* mgr = MakeManager();
    ASSERT_TRUE(mgr->DoLuaString("require 'Main'"));
    qbtest::LogCapture log;
    mgr->CallLuaFuncVoid("Global.GameMgr.Raise", {});
    auto entries = log.entries();
    // One failure makes one entry, with the traceback kept apart from the message.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].message.find("scripted failure"), std::string::npos);
    EXPECT_NE(entries[0].stackTrace.find("stack traceback"), std::string::npos);
    world.RunFrames(2);
    EXPECT_EQ(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {Value(3)}), Value(3));
}

TEST_F(LuaHost, FrameworkValuesKeepTheirKindsThroughTheScripts) {
    WriteDebugMain(dir, kMain);
    lua::LuaMgr* mgr = MakeManager();
    ASSERT_TRUE(mgr->DoLuaString("require 'Main'"));
    // The first two hold the same number in different kinds, which a plain Lua integer could not
    // tell apart. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through a
    // double would come back as ...992.
    const Value values[] = {Value(int32_t{7}),
                            Value(int64_t{7}),
                            Value(int64_t{9007199254740993}),
                            Value(7.0),
                            Value(0.1f),
                            Value(true),
                            Value("text"),
                            Value()};
    for (const Value& v : values) {
        Value back = mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {v});
        // The kind is checked apart from the value, so a number that comes back equal but in
        // another kind is reported as such.
        EXPECT_EQ(back.kind(), v.kind()) << v.KindName();
        EXPECT_EQ(back, v) << v.KindName() << " " << v.ToString();
    }
    // The two sevens stay distinct inside Lua too: an int32 arrives as its integer subtype and a
    // double as its float subtype.
    EXPECT_EQ(mgr->CallLuaFuncReturn("Global.GameMgr.Kind", {Value(int32_t{7})}), Value("integer"));
    EXPECT_EQ(mgr->CallLuaFuncReturn("Global.GameMgr.Kind", {Value(7.0)}), Value("float"));
    // Boxed numbers still do arithmetic and make plain numbers.
    ASSERT_TRUE(
        mgr->DoLuaString("_G.big = Int64(5) * 2; _G.half = Single(1.5) + 1; _G.s = tostring(Int64(12)); "
                         "_G.lt = Int64(1) < Int64(2)"));
    // Arithmetic drops the box: Int64(5) * 2 is a plain Lua integer, which reads as an int32, and
    // Single(1.5) + 1 gives an ordinary double of 2.5.
    EXPECT_EQ(mgr->GetVariable<Value>("big"), Value(int32_t{10}));
    EXPECT_EQ(mgr->GetVariable<Value>("half"), Value(2.5));
    EXPECT_EQ(mgr->GetVariable<std::string>("s"), "12");
    EXPECT_EQ(mgr->GetVariable<bool>("lt"), true);
    // A Lua table handed over and back is the same table.
    ASSERT_TRUE(mgr->DoLuaString("_G.t = {}"));
    // The dereference relies on t having been set by the script just above, as an absent variable
    // can give nullopt.
    Value table = *mgr->GetVariable<Value>("t");
    EXPECT_EQ(table.KindName(), "LuaTable");
    EXPECT_EQ(mgr->CallLuaFuncReturn("Global.GameMgr.Echo", {table}), table);
}

}  // namespace

namespace {

using luatest::LuaHost;

TEST_F(LuaHost, TheManagerOffersTheFrameworkPropertiesToScripts) {
    lua::LuaMgr* mgr = MakeManager();
    // Scripts get the manager object itself, so what they change through mgr is visible to native
    // code through the same pointer. The later value, 4, is the one read back.
    luabind::Push(L(), mgr);
    lua_setglobal(L(), "mgr");
    ASSERT_TRUE(mgr->DoLuaString("mgr:AP('Volume', 3); mgr:SP('Volume', 4)"));
    const GameMain::ECS::VariablePtr& v = mgr->GP("Volume");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetValue(), GameMain::ECS::Value(4));
}

}  // namespace
