// The real executable with the Android identity on the sample game's package: the start-up chain, the
// first-run extraction, the stored values across runs, and the chain's stops when manifests are missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "shell/manifest.h"
#include "shell/scripts_assist.h"
#include "support/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using qbtest::GameLog;

// The packed game is shared by the suite and must not be changed; a test that needs a damaged
// package works on a copy. Each test has its own data folder, and runs within one test share it,
// which is how a later run finds what an earlier one stored.
class StartupChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package = new std::string(qbtest::PackSampleGameToScratch());
        ASSERT_FALSE(package->empty()) << "scripts/pack-game.sh failed";
    }
    static void TearDownTestSuite() {
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // clean-up.
        std::error_code ec;
        fs::remove_all(*package, ec);
        delete package;
    }
    // Closes the store also when an assertion left the test early, and does so before the
    // fixture's members are destroyed and the folder with them.
    void TearDown() override { engine::Prefs::Close(); }

    // A copy of the package without the named files.
    std::string PackageWithout(std::initializer_list<const char*> names) {
        std::string copy = dir / "package-copy";
        // Without an overwrite option the copy throws on a file that already exists, so a second
        // call in one test needs package-copy removed first. Removing a name that is not there is
        // no error.
        fs::copy(*package, copy, fs::copy_options::recursive);
        for (const char* name : names) fs::remove(copy + "/" + name);
        return copy;
    }

    GameLog RunGame(const std::string& pkg, const std::string& extra = "--frames 150") {
        return qbtest::RunAndroid(QB_QUILLABENT, pkg, data, extra);
    }

    // Reads (or writes) the run's preferences between runs.
    void OpenPrefs() { engine::Prefs::SetStorePath(data + "/persistent/prefs.sqlite"); }
    std::string Sandbox() const { return data + "/persistent/quillabent/"; }
    std::string WriteInput(const std::string& text) {
        std::string path = dir / "input.txt";
        std::ofstream(path) << text;
        return path;
    }

    // A pointer, because the folder is made in SetUpTestSuite and deleted in TearDownTestSuite,
    // around all the tests.
    static std::string* package;
    qbtest::TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    std::string data = dir / "data";
};

std::string* StartupChain::package = nullptr;

TEST_F(StartupChain, FirstRunExtractsStartsTheScriptsAndTheSecondRunReadsWhatWasStored) {
    // Escape goes down at frame 120 and up at 121. The 200 frames are only an upper limit, as the
    // back key is expected to end the run sooner.
    GameLog run = RunGame(
        *package, "--frames 200 --input '" + WriteInput("120 key down Escape\n121 key up Escape\n") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.Text();

    // The chain's lines in the chain's order.
    const char* order[] = {
        "[Scripts]dot:Loading1",
        "[Scripts]dot:Loading2",
        "[Scripts]Game Context Initialize()  完成初始化",
        "[Scripts]Current App Name:Quillabent",
        "[Scripts]Current App Version:1.0.0,",
        "[Scripts]Localstorage App Version:",
        "[Scripts]1 _CheckIsVersionUpdate",
        "[Scripts]4 _CheckIsNeedExtractResource",
        "[Scripts][Assist]Extracted first_scene.json",
        "[Scripts][Assist]Extracted sound.abpack",
        "[Scripts]正在加载脚本...",
        "Loading 100% 加载完成！",
        "[Main] the scripts run on android, version 1.0.0",
        "[Scripts]-------------setNetHandle----------------",
        "[Game] net handle called: the scripts take over",
        "[Game] launches before this one: 0",
        "[Game] timer tick 1 of 5",
        "[Game] timer tick 2 of 5",
        "[Game] back key: the game quits",
    };
    // The search resumes one past each match, so other lines may stand between two entries but one
    // line cannot serve for both.
    int at = 0;
    for (const char* message : order) {
        int found = run.Find(message, at);
        ASSERT_GE(found, 0) << "missing, or out of order: " << message << "\n" << run.Text();
        at = found + 1;
    }
    EXPECT_FALSE(run.HasPart("[Game] timer tick 5 of 5"))
        << "the back key ended the run before the fifth tick";

    // Every manifest file is in the sandbox with the package's digest, copied one per frame.
    std::ifstream manifestFile(*package + "/files.txt");
    std::stringstream manifest;
    manifest << manifestFile.rdbuf();
    std::vector<Scripts::ManifestLine> files = Scripts::ReadManifest(manifest.str());
    ASSERT_GE(files.size(), 5u);
    // -1 means that no file has been seen yet, so the first one has no frame to be compared with.
    long long previousFrame = -1;
    for (const Scripts::ManifestLine& file : files) {
        EXPECT_EQ(Scripts::Assist::Md5file(Sandbox() + file.path),
                  Scripts::Assist::Md5file(*package + "/" + file.path))
            << file.path;
        int line = run.Find("[Scripts][Assist]Extracted " + file.path);
        ASSERT_GE(line, 0) << file.path;
        // Files must appear in the manifest's order, one frame apart: if one is logged at frame
        // 40, the next has to be at 41.
        if (previousFrame >= 0) EXPECT_EQ(run.lines[line].frame, previousFrame + 1) << file.path;
        previousFrame = run.lines[line].frame;
    }
    // The manifest is compared by itself, besides the files it lists.
    EXPECT_EQ(Scripts::Assist::Md5file(Sandbox() + "files.txt"),
              Scripts::Assist::Md5file(*package + "/files.txt"));

    OpenPrefs();
    EXPECT_EQ(engine::Prefs::GetString("AppVersion"), "1.0.0");
    // The stored text carries the type's name before the value. The run logged 0 earlier launches
    // and left 1 behind for the next.
    EXPECT_EQ(engine::Prefs::GetString("GameContext.LaunchCount"), "Int32|1");
    // Closed before the next run, which opens the same store from another process.
    engine::Prefs::Close();

    GameLog second = RunGame(*package);
    ASSERT_EQ(second.exitCode, 0) << second.Text();
    EXPECT_TRUE(second.Has("[Scripts]Localstorage App Version:1.0.0"));
    // The stored version now equals the current one, so the update step is skipped; extraction
    // still takes place.
    EXPECT_FALSE(second.Has("[Scripts]1 _CheckIsVersionUpdate"));
    EXPECT_TRUE(second.Has("[Scripts]4 _CheckIsNeedExtractResource"))
        << "on Android the package is extracted at every start";
    EXPECT_TRUE(second.Has("[Game] launches before this one: 1")) << second.Text();
    EXPECT_TRUE(second.Has("[Game] timer tick 1 of 5"));
}

TEST_F(StartupChain, AWeChatLoginRunsTheLoadingStageAgainOnTheSameBundles) {
    // The desktop host answers as the phone's would: the login finishes a second into the game.
    std::string pkg = PackageWithout({"host_settings.json"});
    // The answer comes at 1.0 s, after the scripts have taken over once, so the log of this single
    // run holds two passes of the chain.
    std::ofstream(pkg + "/answers.json") << R"({"behaviours": [{"at": 1.0, "answer": "OnWxLogin"}]})";
    std::ofstream(pkg + "/host_settings.json")
        << R"({"startupObject": "Entry", "behaviourFile": "answers.json"})";
    GameLog run = RunGame(pkg, "--frames 150");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    int first = run.Find("[Game] net handle called: the scripts take over");
    // Starting at first + 1 finds the second pass; the checks below use first and second to tell
    // which pass a line belongs to.
    int second = run.Find("[Game] net handle called: the scripts take over", first + 1);
    ASSERT_GE(second, 0) << run.Text();
    // Asking for an index above first also fails when the line is missing, since Find then gives
    // -1.
    EXPECT_GT(run.Find("[Scripts]4 _CheckIsNeedExtractResource", first), first);
    EXPECT_FALSE(run.HasPart("lua.abpack' cannot be loaded")) << "the loaded script bundle is used again";
    EXPECT_FALSE(run.HasPart("sound.abpack' cannot be loaded")) << "and so is the sound bundle";
    // The count has to be the very next line after the second takeover. It is 1 because the first
    // pass of this same run already stored its launch.
    EXPECT_EQ(run.Find("[Game] launches before this one: 1", first), second + 1) << "stored once, read back";
    // The new timer manager counts from the moment it was made: the ticks come half a second apart.
    int tick1 = run.Find("[Game] timer tick 1 of 5", second);
    int tick2 = run.Find("[Game] timer tick 2 of 5", second);
    ASSERT_GE(tick1, 0);
    ASSERT_GE(tick2, 0);
    // Half a second is 30 frames at 60 frames a second. A timer that kept time from the first pass
    // would not give this distance reliably.
    EXPECT_EQ(run.lines[tick2].frame - run.lines[tick1].frame, 30);
    // The overworld is made once: one stage, one road.
    int stages = 0, roads = 0;
    for (const qbtest::GameLine& l : run.lines) {
        // Each comparison adds 1 when it holds and 0 when not, so both passes are counted over the
        // whole log.
        stages += l.message == "==================== GameMgr Awake ====================";
        roads += l.message == "[Road] NextGamePrepare(0, 1)";
    }
    EXPECT_EQ(stages, 1);
    EXPECT_EQ(roads, 1);
}

TEST_F(StartupChain, ANewerStoredVersionExtractsAgainAndStoresTheCurrentOne) {
    // A short run comes first, so that the version written below replaces one in a data folder
    // that has already been played on.
    ASSERT_EQ(RunGame(*package, "--frames 20").exitCode, 0);
    OpenPrefs();
    // 9.9.9 is above the current 1.0.0: the update step has to run for any stored version that
    // differs in this way, not just for an older one.
    engine::Prefs::SetString("AppVersion", "9.9.9");
    engine::Prefs::Close();

    GameLog run = RunGame(*package);
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    EXPECT_TRUE(run.Has("[Scripts]Localstorage App Version:9.9.9"));
    int check = run.Find("[Scripts]1 _CheckIsVersionUpdate");
    ASSERT_GE(check, 0) << run.Text();
    // Extraction must follow the version check; a line found before it, or none at all, fails
    // here.
    EXPECT_GT(run.Find("[Scripts][Assist]Extracted lua.abpack", check), check);
    EXPECT_TRUE(run.Has("[Game] net handle called: the scripts take over"));
    OpenPrefs();
    EXPECT_EQ(engine::Prefs::GetString("AppVersion"), "1.0.0");
}

// Only files.txt is taken away, so empty.txt remains as the fallback and the chain carries on with
// no files to copy.
TEST_F(StartupChain, WithoutFilesTxtTheEmptyManifestIsExtracted) {
    std::string pkg = PackageWithout({"files.txt"});
    GameLog run = RunGame(pkg, "--frames 60");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    EXPECT_TRUE(run.Has("[Scripts]4 _CheckIsNeedExtractResource"));
    // The address lies under the data folder and not under pkg, so the expected text is built from
    // data.
    EXPECT_TRUE(run.Has("安卓平台:files.txt not exist:file://" + data + "/package/files.txt")) << run.Text();
    EXPECT_FALSE(run.HasPart("[Assist]Extracted")) << "the fallback manifest lists nothing";
    EXPECT_TRUE(run.Has("[Scripts]正在加载脚本...")) << "the chain goes on";
    // The fallback is written to the sandbox under the name files.txt, with a size of 0 bytes.
    EXPECT_EQ(fs::file_size(Sandbox() + "files.txt"), 0u);
    OpenPrefs();
    // The version is stored even though nothing was extracted.
    EXPECT_EQ(engine::Prefs::GetString("AppVersion"), "1.0.0");
}

// With the fallback gone as well, the scripts are never loaded, but the process still plays its 60
// frames and exits with 0.
TEST_F(StartupChain, WithoutEitherManifestTheChainStopsAndTheProcessEndsCleanly) {
    std::string pkg = PackageWithout({"files.txt", "empty.txt"});
    GameLog run = RunGame(pkg, "--frames 60");
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    const std::string url = "file://" + data + "/package/";
    int first = run.Find("安卓平台:files.txt not exist:" + url + "files.txt");
    ASSERT_GE(first, 0) << run.Text();
    // The three messages must stand on consecutive lines: files.txt, then empty.txt, then the
    // final one that gives up.
    EXPECT_EQ(run.Find("安卓平台:empty.txt not exist:" + url + "empty.txt"), first + 1);
    EXPECT_EQ(run.Find("安卓平台:资源文件不存在，无法运行"), first + 2);
    EXPECT_FALSE(run.Has("[Scripts]正在加载脚本..."));
    EXPECT_FALSE(run.HasPart("[Main]"));
    EXPECT_TRUE(run.Has("Quillabent stopped after 60 frames"));
}

// Runs that cannot start: the first scene cannot be read, or the command line is refused. Each ends at
// once with a non-zero status and says why; nothing is extracted.
TEST_F(StartupChain, ARunThatCannotStartEndsAtOnceSayingWhy) {
    // One way to make a start fail. damage alters the copied package before the run and does
    // nothing where the command line is at fault; exitCode is 1 for a first scene that cannot be
    // read and 2 for a refused argument.
    struct Case {
        const char* label;
        std::function<void(const std::string& pkg)> damage;
        const char* extra;
        int exitCode;
        const char* line;  // part of the output
    };
    const std::string scene = "/first_scene.json";
    const Case cases[] = {
        {"no first scene", [&](const std::string& pkg) { fs::remove(pkg + scene); }, "--frames 60", 1,
         "first_scene.json': cannot be opened"},
        {"an empty first scene", [&](const std::string& pkg) { fs::resize_file(pkg + scene, 0); },
         "--frames 60", 1, "first_scene.json': not valid JSON at line 1, column 1"},
        {"a first scene cut short", [&](const std::string& pkg) { fs::resize_file(pkg + scene, 100); },
         "--frames 60", 1, "first_scene.json': not valid JSON"},
        {"a refused flag", [](const std::string&) {}, "--frames 60 --seconds nan", 2, "--seconds"},
        {"a missing input script", [](const std::string&) {}, "--frames 60 --input /nonexistent/play.txt", 2,
         "--input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ec;
        // Both folders go before each case: the copy would throw on files left by the last one,
        // and old data would make the run something other than a first run.
        fs::remove_all(dir / "package-copy", ec);
        fs::remove_all(data, ec);
        std::string pkg = PackageWithout({});
        c.damage(pkg);
        GameLog run = RunGame(pkg, c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.Text();
        EXPECT_TRUE(run.HasPart(c.line)) << run.Text();
        // A refused command line ends before the scene is tried, so this closing message is
        // expected for exit code 1 alone.
        if (c.exitCode == 1) EXPECT_TRUE(run.HasPart("the first scene could not be loaded; nothing to run"));
        EXPECT_FALSE(run.HasPart("[Assist]Extracted")) << run.Text();
    }
}

}  // namespace
