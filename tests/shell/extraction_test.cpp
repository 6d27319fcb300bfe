// The sandbox check and the first-run extraction, on the phone and on the desktop.
#include <filesystem>

#include "ecs/module_logs.h"
#include "engine/file_path.h"
#include "shell_fixture.h"
#include "support/file_faults.h"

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
    // Starts the check and runs frames until the continuation ran (or a cap); whether it ran.
    bool StartAndRun() {
        done = false;
        Start();
        for (int frame = 0; frame < 200 && !done; ++frame) world.RunFrames(1);
        return done;
    }
    // Temporary files left anywhere in the sandbox.
    int PartFiles() const {
        int parts = 0;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(Sandbox(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            parts += it->path().extension() == ".part";
        return parts;
    }
    bool done = false;
};

// Bytes as "<count> x '<c>'" when they repeat one character, for short failure messages.
std::string Describe(const std::string& bytes) {
    if (!bytes.empty() && bytes.find_first_not_of(bytes[0]) == std::string::npos)
        return std::to_string(bytes.size()) + " x '" + bytes[0] + "'";
    return std::to_string(bytes.size()) + " mixed bytes";
}

// A package of three files, one of them far larger than the others.
struct PackageFiles {
    std::string lua, sound, panel;
    void WriteTo(const std::string& folder) const {
        WriteFile(folder + "lua.abpack", lua);
        WriteFile(folder + "sound.abpack", sound);
        WriteFile(folder + "ui/panel.abpack", panel);
        WriteFile(folder + "files.txt", "lua.abpack|1\nsound.abpack|2\nui/panel.abpack|3\n");
    }
    // Every file of the sandbox is this version's, whole.
    void ExpectIn(const std::string& sandbox) const {
        EXPECT_EQ(Describe(ReadFile(sandbox + "lua.abpack")), Describe(lua));
        EXPECT_EQ(Describe(ReadFile(sandbox + "sound.abpack")), Describe(sound));
        EXPECT_EQ(Describe(ReadFile(sandbox + "ui/panel.abpack")), Describe(panel));
    }
};

PackageFiles Version(char mark, size_t soundBytes) {
    return {std::string(900, mark), std::string(soundBytes, mark), std::string(700, mark)};
}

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

// The disk fills up in the middle of the extraction (file_faults.h: a file-size limit below the largest
// packaged file). No real name holds half a file and no temporary file is left; an extraction that
// could not finish writes neither the sandbox manifest nor the version, so the next start extracts
// again (on the iPhone too, where a sandbox manifest would vouch for the sandbox); the game goes on.
TEST_F(Extraction, ADiskThatFillsUpLeavesNoHalfFileAndTheNextStartExtractsAgain) {
    const PackageFiles before = Version('o', 1000), now = Version('n', 256 * 1024);
    MakeAssist();
    for (engine::Platform platform : {engine::Platform::Android, engine::Platform::IPhone}) {
        SCOPED_TRACE(engine::PlatformName(platform));
        UsePlatform(platform);
        AppConst::IsDebugMode = false;  // release, as shipped: the iPhone's presence check then counts
        std::filesystem::remove_all(Sandbox());
        // An earlier extraction that did not finish: its files are there, its manifest is not.
        before.WriteTo(Sandbox());
        std::filesystem::remove(Sandbox() + "files.txt");
        now.WriteTo(Package());
        std::filesystem::create_directories(Package() + "lua");  // the iPhone's LuaPathOnSandBox
        engine::Prefs::SetString("AppVersion", "0.9.0");
        log.Clear();
        {
            qbtest::FileSizeLimit full(64 * 1024);
            EXPECT_TRUE(StartAndRun()) << "the game goes on";
        }
        EXPECT_EQ(Describe(ReadFile(Sandbox() + "lua.abpack")), Describe(now.lua));
        EXPECT_EQ(Describe(ReadFile(Sandbox() + "sound.abpack")), Describe(before.sound))
            << "the whole earlier copy, not half of this one";
        EXPECT_EQ(Describe(ReadFile(Sandbox() + "ui/panel.abpack")), Describe(now.panel));
        EXPECT_EQ(PartFiles(), 0);
        EXPECT_FALSE(Exists(Sandbox() + "files.txt"));
        EXPECT_EQ(engine::Prefs::GetString("AppVersion"), "0.9.0");
        EXPECT_TRUE(log.Contains("Cannot write " + Sandbox() + "sound.abpack: "));
        EXPECT_TRUE(log.Contains("is incomplete (1 file(s) unwritten); it runs again at the next start"));

        log.Clear();
        EXPECT_TRUE(StartAndRun());
        EXPECT_TRUE(log.Contains("4 _CheckIsNeedExtractResource"));
        now.ExpectIn(Sandbox());
        EXPECT_EQ(ReadFile(Sandbox() + "files.txt"), ReadFile(Package() + "files.txt"));
        EXPECT_EQ(engine::Prefs::GetString("AppVersion"), AppConst::AppVersion);
        EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 0u);
        EXPECT_EQ(PartFiles(), 0);
    }
}

// The sandbox made read-only while the game runs, then a login runs the loading stage, and with it the
// extraction, again: no file can be replaced, so each keeps its whole earlier copy, nothing is left
// half written, and the game goes on.
TEST_F(Extraction, ASandboxMadeReadOnlyWhileRunningKeepsEveryFileWhole) {
    qbtest::ActAsNobody nobody(dir.path());  // root would write through any permission
    UsePlatform(engine::Platform::Android);
    MakeAssist();
    const PackageFiles first = Version('1', 5000), second = Version('2', 6000);
    first.WriteTo(Package());
    ASSERT_TRUE(StartAndRun());
    first.ExpectIn(Sandbox());

    second.WriteTo(Package());
    log.Clear();
    {
        qbtest::ReadOnlyTree readOnly(Sandbox());
        EXPECT_TRUE(StartAndRun()) << "the game goes on";
    }
    first.ExpectIn(Sandbox());
    EXPECT_EQ(PartFiles(), 0);
    for (const char* file : {"lua.abpack", "sound.abpack", "ui/panel.abpack"})
        EXPECT_TRUE(log.Contains("Cannot write " + Sandbox() + file + ": ")) << file;
    EXPECT_TRUE(log.Contains("is incomplete (3 file(s) unwritten)"));

    EXPECT_TRUE(StartAndRun());
    second.ExpectIn(Sandbox());
}

// A packaged file that cannot be read is not written over the sandbox's copy; the rest goes on.
TEST_F(Extraction, APackagedFileThatCannotBeReadLeavesTheSandboxCopy) {
    UsePlatform(engine::Platform::Android);
    MakeAssist();
    WriteFile(Sandbox() + "gone.abpack", "earlier copy");
    WriteFile(Package() + "here.abpack", "here");
    WriteFile(Package() + "files.txt", "gone.abpack\nhere.abpack\n");
    ASSERT_TRUE(StartAndRun());
    EXPECT_EQ(ReadFile(Sandbox() + "gone.abpack"), "earlier copy");
    EXPECT_EQ(ReadFile(Sandbox() + "here.abpack"), "here");
    EXPECT_TRUE(log.Contains("Cannot write " + Sandbox() + "gone.abpack: the packaged file cannot be read"));
    EXPECT_FALSE(Exists(Sandbox() + "files.txt"));
}

TEST_F(Extraction, UncoveredPropertiesKeepTheLastPath) {
    UsePlatform(engine::Platform::MacOS);
    const std::string last = Assist::LuaPathOnPkg();
    EXPECT_EQ(Assist::InPkgPath(), last);
    EXPECT_TRUE(log.Contains("Todo"));
}

}  // namespace
}  // namespace Scripts
