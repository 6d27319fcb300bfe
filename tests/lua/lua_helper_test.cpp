// The Lua source locator: search paths, file lookup, the "no file" explanation, bundle reads.
#include <filesystem>

#include "lua_fixture.h"

namespace {

using luatest::LuaHost;

// Adding a path that is already listed is refused even when the front is asked for, and the entry
// keeps its place. So /a/? stays behind /c/?, which came later but went to the front: c, a, b. The
// package path has a semicolon before, between and after its entries.
TEST_F(LuaHost, SearchPathsKeepOneEntryAndFrontGoesFirst) {
    EXPECT_TRUE(lua::LuaHelper::AddSearchPath("/a/?", false));
    EXPECT_TRUE(lua::LuaHelper::AddSearchPath("/b/?", false));
    EXPECT_FALSE(lua::LuaHelper::AddSearchPath("/a/?", true));
    EXPECT_TRUE(lua::LuaHelper::AddSearchPath("/c/?", true));
    EXPECT_EQ(lua::LuaHelper::GetPackagePath(), ";/c/?;/a/?;/b/?;");
    EXPECT_TRUE(lua::LuaHelper::RemoveSearchPath("/a/?"));
    EXPECT_FALSE(lua::LuaHelper::RemoveSearchPath("/a/?"));
    EXPECT_EQ(lua::LuaHelper::GetPackagePath(), ";/c/?;/b/?;");
}

// The .bytes file lies in the path added first and the .lua file in the second. A search that
// finished one folder before going to the next would return one/ui/Main.bytes, so the expected
// answer fixes the order: all paths for .lua, then .bytes.
TEST_F(LuaHost, FindFileTriesLuaThenBytesInEveryPath) {
    std::filesystem::create_directories(dir / "one/ui");
    std::filesystem::create_directories(dir / "two/ui");
    luatest::WriteFile(dir / "two/ui/Main.lua", "return 1");
    luatest::WriteFile(dir / "one/ui/Main.bytes", "return 2");
    lua::LuaHelper::AddSearchPath(dir / "one/?", false);
    lua::LuaHelper::AddSearchPath(dir / "two/?", false);
    // An empty name gives an empty string, not nullopt, so callers can tell it from a file that
    // was looked for and not found.
    EXPECT_EQ(lua::LuaHelper::FindFile(""), "");
    EXPECT_EQ(lua::LuaHelper::FindFile("ui.Main"),
              dir / "two/ui/Main.lua");  // .lua in any path before .bytes
    EXPECT_EQ(lua::LuaHelper::FindFile("nothing.here"), std::nullopt);
    // The dots are folder separators first, so a name ending in .lua looks for <name>/lua.lua.
    luatest::WriteFile(dir / "one/x.lua", "");
    EXPECT_EQ(lua::LuaHelper::FindFile("x.lua"), std::nullopt);
}

TEST_F(LuaHost, FindFileErrorListsEveryPlaceAndTheBundle) {
    lua::LuaHelper::AddSearchPath("/s/lua/?", false);
    lua::LuaHelper::AddSearchPath("/p/?", false);
    // The last line names the bundle derived from the module's folder: a/b/c has the folder a/b,
    // whose slash becomes an underscore, giving lua_a_b.abpack. A module without a folder, such as
    // Main, belongs to lua.abpack, and a .lua ending is dropped first.
    EXPECT_EQ(lua::LuaHelper::FindFileError("a/b/c"),
              "\n\tno file '/s/lua/a/b/c'\n\tno file '/p/a/b/c'\n\tno file 'a/b/c' in lua_a_b.abpack");
    EXPECT_EQ(lua::LuaHelper::FindFileError("Main.lua"),
              "\n\tno file '/s/lua/Main'\n\tno file '/p/Main'\n\tno file 'Main' in lua.abpack");
    EXPECT_EQ(lua::LuaHelper::FindFileError("/abs/path"), "/abs/path");
    // Dispose empties the search paths, and with IsZip off the bundle line goes too, so nothing is
    // left to list. IsZip is static and shared with other tests, hence the reset at the end.
    lua::LuaHelper::Dispose();
    lua::LuaHelper::IsZip = false;
    EXPECT_EQ(lua::LuaHelper::FindFileError("Main"), "");
    lua::LuaHelper::IsZip = true;
}

TEST_F(LuaHost, BundleReadsMapModulesToBytesAssets) {
    luatest::WriteZip(dir / "lua.abpack", {{"Assets/Res/LuaBytes/Main.bytes", "return 'main'"}});
    auto bundle = engine::AssetBundle::LoadFromFile(dir / "lua.abpack");
    ASSERT_TRUE(bundle);
    // The bundle is registered under the short name "lua", which is the name ReadInnerFile takes,
    // not the file name lua.abpack.
    lua::LuaHelper::AddSearchBundle("lua", bundle);
    lua::LuaHelper* helper = world.CreateGameObject("Entry")->AddComponent<lua::LuaHelper>();
    // Capturing starts once the helper exists, so the log holds just what the reads below write.
    qbtest::LogCapture log;
    // The name is passed as a variable because the reading calls may rewrite it. This read leaves
    // it without the .bytes ending it adds for the lookup.
    std::string name = "Assets/Res/LuaBytes/Main";
    EXPECT_EQ(helper->ReadInnerFile("lua", name), "return 'main'");
    EXPECT_EQ(name, "Assets/Res/LuaBytes/Main");
    std::string asLua = "x.lua", unknownBundle = "Main";
    EXPECT_EQ(helper->ReadInnerFile("lua", asLua), std::nullopt);
    EXPECT_EQ(helper->ReadInnerFile("nope", unknownBundle), std::nullopt);
    EXPECT_TRUE(log.messages().empty());  // both are silent
    std::string missing = "Assets/Res/LuaBytes/Gone";
    // Here the bundle is known but lacks the asset, and unlike the two cases above this is logged,
    // with the full asset name that was tried.
    EXPECT_EQ(helper->ReadInnerFile("lua", missing), std::nullopt);
    EXPECT_TRUE(log.Contains("[Scripts]_ReadZipFile fileName=Assets/Res/LuaBytes/Gone.bytes"));
    EXPECT_TRUE(log.Contains("[Scripts]FindFileError fileName="));
}

TEST_F(LuaHost, ReadFileOnThePhonesReadsFileAddresses) {
    // The platform is process-wide. It need not be put back here, because SetUp configures Linux
    // again for the next test.
    engine::Application::Configure(engine::Platform::Android, dir.path());
    std::filesystem::create_directories(dir / "pkg");
    luatest::WriteFile(dir / "pkg/Main.lua", "return 3");
    lua::LuaHelper::AddSearchPath("file://" + (dir / "pkg/?"), false);
    lua::LuaHelper* helper = world.CreateGameObject("Entry")->AddComponent<lua::LuaHelper>();
    std::string name = "Main";
    EXPECT_EQ(helper->ReadFile(name), "return 3");
    EXPECT_EQ(name, "file://" + (dir / "pkg/Main.lua"));
    qbtest::LogCapture log;
    std::string gone = "Gone";
    EXPECT_EQ(helper->ReadFile(gone), std::nullopt);  // taken unprobed, then not there
    EXPECT_TRUE(log.Contains("[Scripts]LuaHelper ReadFile path=file://"));
}

}  // namespace
