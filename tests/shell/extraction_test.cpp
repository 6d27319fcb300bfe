// The sandbox check and the first-run extraction, on the phone and on the desktop.
#include <filesystem>

#include "ecs/module_logs.h"
#include "engine/file_path.h"
#include "shell_fixture.h"

namespace Scripts {
namespace {

using shelltest::Exists;
using shelltest::ReadFile;
using shelltest::ShellTest;
using shelltest::WriteFile;

class Extraction : public ShellTest {
protected:
    // Starts the check; `done` tells whether the continuation ran.
    void Start() {
        Assist::UncompressedAssetBundleInPkg([this] { done = true; });
    }
    std::string Sandbox() const { return engine::FileUrlToPath(Assist::SandBoxPath()); }
    bool done = false;
};

TEST_F(Extraction, AndroidCopiesEveryManifestFileOnePerFrame) {
    UsePlatform(engine::Platform::Android);
    MakeAssist();
    WriteFile(Package() + "lua.abpack", "lua bytes");
    WriteFile(Package() + "sub/dir/sound.abpack", "sound bytes");
    WriteFile(Package() + "empty.bin", "");
    const std::string manifest =
        "lua.abpack|md5|9\n\nsub/dir/sound.abpack\n../../escape.txt|x\n/abs.txt\nempty.bin\n";
    WriteFile(Package() + "files.txt", manifest);
    WriteFile(dir / "escape.txt", "untouched");

    Start();
    std::vector<int> copiedEachFrame;
    for (int frame = 0; frame < 20 && !done; ++frame) {
        world.RunFrames(1);
        int copied = 0;
        for (const char* f : {"lua.abpack", "sub/dir/sound.abpack", "empty.bin"})
            copied += Exists(Sandbox() + f);
        copiedEachFrame.push_back(copied);
    }
    ASSERT_TRUE(done);
    for (size_t i = 1; i < copiedEachFrame.size(); ++i)
        EXPECT_LE(copiedEachFrame[i] - copiedEachFrame[i - 1], 1) << "frame " << i;
    EXPECT_EQ(ReadFile(Sandbox() + "lua.abpack"), "lua bytes");
    EXPECT_EQ(ReadFile(Sandbox() + "sub/dir/sound.abpack"), "sound bytes");
    EXPECT_TRUE(Exists(Sandbox() + "empty.bin"));
    EXPECT_EQ(ReadFile(Sandbox() + "files.txt"), manifest);
    EXPECT_EQ(ReadFile(dir / "escape.txt"), "untouched");
    EXPECT_FALSE(Exists("/abs.txt"));
    EXPECT_EQ(engine::Prefs::GetString("AppVersion"), AppConst::AppVersion);
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 2u) << "one line for each refused path";
    EXPECT_TRUE(log.Contains("4 _CheckIsNeedExtractResource"));
    EXPECT_TRUE(log.Contains("1 _CheckIsVersionUpdate"))
        << "nothing stored yet: the version check answers true";
}

TEST_F(Extraction, AndroidFallsBackToEmptyTxtAndStopsWithoutEither) {
    UsePlatform(engine::Platform::Android);
    MakeAssist();
    WriteFile(Package() + "empty.txt", "");
    Start();
    world.RunFrames(10);
    EXPECT_TRUE(done) << "an empty manifest completes";
    EXPECT_TRUE(log.Contains("安卓平台:files.txt not exist:" + Assist::InPkgPath() + "files.txt"));
    EXPECT_EQ(ReadFile(Sandbox() + "files.txt"), "");
    EXPECT_EQ(engine::Prefs::GetString("AppVersion"), AppConst::AppVersion);

    done = false;
    log.Clear();
    std::filesystem::remove(Package() + "empty.txt");
    Start();
    world.RunFrames(10);
    EXPECT_FALSE(done);
    auto errors = log.messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "安卓平台:files.txt not exist:" + Assist::InPkgPath() + "files.txt");
    EXPECT_EQ(errors[1], "安卓平台:empty.txt not exist:" + Assist::InPkgPath() + "empty.txt");
    EXPECT_EQ(errors[2], "安卓平台:资源文件不存在，无法运行");
}

TEST_F(Extraction, VersionCheckAgainstTheStoredVersion) {
    struct Case {
        const char* stored;
        const char* current;
        bool update;
    };
    const Case cases[] = {
        {"", "1.0.0", true},      {"1.0.0", "1.0.0", false},        {"1.0.0", "1.2.0", false},
        {"1.2.0", "1.0.0", true}, {"not a version", "1.0.0", true},
    };
    for (const Case& c : cases) {
        if (*c.stored)
            engine::Prefs::SetString("AppVersion", c.stored);
        else
            engine::Prefs::DeleteKey("AppVersion");
        AppConst::AppVersion = c.current;
        EXPECT_EQ(Assist::_CheckIsVersionUpdate(), c.update) << c.stored << " / " << c.current;
    }
}

TEST_F(Extraction, ANewerStoredVersionDropsTheSandboxManifestFirst) {
    UsePlatform(engine::Platform::Android);
    AppConst::IsDebugMode = true;  // the presence check passes in debug mode, so the manifest is dropped
    MakeAssist();
    WriteFile(Sandbox() + "files.txt", "old");
    engine::Prefs::SetString("AppVersion", "9.0.0");
    Start();
    EXPECT_TRUE(log.Contains("1 _CheckIsVersionUpdate"));
    EXPECT_TRUE(log.Contains("2 _CheckIsNeedExtractResource"));
    EXPECT_TRUE(log.Contains("3 _CheckIsNeedExtractResource"));
    EXPECT_FALSE(Exists(Sandbox() + "files.txt"));
    EXPECT_TRUE(done);
}

TEST_F(Extraction, DesktopChecksTheManifestsAndExtractsNothing) {
    MakeAssist();
    WriteFile(Package() + "files.txt", "lua.abpack\n");
    Start();
    EXPECT_TRUE(done) << "no extraction: the continuation runs at once";
    EXPECT_FALSE(Exists(dir / "persistent/quillabent/lua.abpack"));

    done = false;
    std::filesystem::remove(Package() + "files.txt");
    Start();
    EXPECT_FALSE(done);
    auto errors = log.messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "files.txt not exist:" + Assist::InPkgPath() + "files.txt");
    EXPECT_EQ(errors[2], "资源文件不存在，无法运行");
}

TEST_F(Extraction, AndroidPresenceCheckNeverPassesInRelease) {
    UsePlatform(engine::Platform::Android);
    WriteFile(Sandbox() + "files.txt", "");
    std::filesystem::create_directories(Sandbox() + "lua");
    EXPECT_FALSE(Assist::_CheckIsNeedExtractResource()) << "LuaPathOnSandBox is inside the package";
    EXPECT_EQ(Assist::LuaPathOnSandBox(), "file://" + engine::Application::streamingAssetsFolder() + "/lua/");
}

TEST_F(Extraction, FileExistLooksAtLocalFilesOnly) {
    WriteFile(dir / "here.txt", "x");
    EXPECT_TRUE(Assist::FileExist(dir / "here.txt"));
    EXPECT_TRUE(Assist::FileExist("file://" + (dir / "here.txt")));
    EXPECT_FALSE(Assist::FileExist(dir / "gone.txt"));
    EXPECT_TRUE(Assist::FileExist("https://example.com/x.png"))
        << "a remote address cannot be known without asking";
}

TEST_F(Extraction, UncoveredPropertiesKeepTheLastPath) {
    UsePlatform(engine::Platform::MacOS);
    const std::string last = Assist::LuaPathOnPkg();
    EXPECT_EQ(Assist::InPkgPath(), last);
    EXPECT_TRUE(log.Contains("Todo"));
}

}  // namespace
}  // namespace Scripts
