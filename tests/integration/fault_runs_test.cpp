// The real executable with the Android identity when the machine misbehaves: the disk fills up during
// the first-run extraction, the data folder turns read-only while the game runs, and the host answers
// every call with an exception. The faults come from tests/support/file_faults.h (a file-size limit and
// permissions, which the executable inherits or meets as an unprivileged user) and from the desktop
// host's behaviour file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "host/desktop_host.h"
#include "shell/manifest.h"
#include "shell/scripts_assist.h"
#include "support/game_process.h"
#include "support/file_faults.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using qbtest::GameLog;

class FaultRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package = new std::string(qbtest::PackSampleGameToScratch());
        ASSERT_FALSE(package->empty()) << "scripts/pack-game.sh failed";
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*package, ec);
        delete package;
    }
    void TearDown() override { engine::Prefs::Close(); }

    // The sample package installed in the data folder, as the phone's installer would have put it (the
    // executable then runs on it in place). `answers`, when given, is the desktop host's behaviour file.
    std::string Install(const std::string& answers = {}) {
        std::string installed = data + "/package";
        fs::create_directories(data);
        fs::copy(*package, installed, fs::copy_options::recursive);
        if (!answers.empty()) {
            std::ofstream(installed + "/answers.json") << answers;
            std::ofstream(installed + "/host_settings.json")
                << R"({"startupObject": "Entry", "behaviourFile": "answers.json"})";
        }
        return installed;
    }
    std::string Sandbox() const { return data + "/persistent/quillabent/"; }
    std::vector<std::string> ManifestFiles(const std::string& folder) const {
        std::ifstream in(folder + "/files.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> files;
        for (const Scripts::ManifestLine& line : Scripts::ReadManifest(text.str()))
            files.push_back(line.path);
        return files;
    }
    // Files of the sandbox whose bytes differ from the package's (or are missing), and temporary files.
    std::vector<std::string> NotWhole(const std::string& installed, const std::vector<std::string>& files) {
        std::vector<std::string> bad;
        for (const std::string& f : files) {
            std::error_code ec;
            if (!fs::exists(Sandbox() + f, ec) ||
                Scripts::Assist::Md5file(Sandbox() + f) != Scripts::Assist::Md5file(installed + "/" + f))
                bad.push_back(f);
        }
        for (auto it = fs::recursive_directory_iterator(Sandbox()); it != fs::recursive_directory_iterator();
             ++it)
            if (it->path().extension() == ".part") bad.push_back(it->path().string());
        return bad;
    }
    std::string StoredAppVersion() {
        engine::Prefs::SetStorePath(data + "/persistent/prefs.sqlite");
        std::string version = engine::Prefs::GetString("AppVersion");
        engine::Prefs::Close();
        return version;
    }

    static std::string* package;
    qbtest::TempDir dir;
    std::string data = dir / "data";
};

std::string* FaultRuns::package = nullptr;

// The disk fills up during the first-run extraction: a bundle larger than the room left cannot be
// written. The game goes on; no half bundle sits under its real name; the extraction is not recorded as
// done, so the next start (with room again) extracts everything and stores the version.
TEST_F(FaultRuns, ADiskThatFillsUpDuringTheFirstExtractionIsMendedByTheNextStart) {
    const std::string installed = Install();
    {
        // A bundle far larger than anything else the run writes (its log file, its preferences).
        std::ofstream(installed + "/movie.abpack", std::ios::binary) << std::string(512 * 1024, 'm');
        std::ifstream in(installed + "/files.txt");
        std::stringstream lines;
        lines << "movie.abpack|0|524288\n" << in.rdbuf();
        std::ofstream(installed + "/files.txt") << lines.str();
    }
    const std::vector<std::string> files = ManifestFiles(installed);

    GameLog full;
    {
        qbtest::FileSizeLimit room(192 * 1024);  // the executable inherits it
        full = qbtest::RunAndroid(QB_QUILLABENT, installed, data, "--frames 150");
    }
    ASSERT_EQ(full.exitCode, 0) << full.Text();
    EXPECT_TRUE(full.HasPart("Cannot write " + Sandbox() + "movie.abpack: ")) << full.Text();
    EXPECT_TRUE(full.HasPart("is incomplete (1 file(s) unwritten); it runs again at the next start"));
    EXPECT_TRUE(full.Has("[Game] net handle called: the scripts take over")) << "the game goes on";
    EXPECT_FALSE(fs::exists(Sandbox() + "movie.abpack")) << "never half of it under its name";
    EXPECT_EQ(NotWhole(installed, files), std::vector<std::string>{"movie.abpack"});
    EXPECT_FALSE(fs::exists(Sandbox() + "files.txt"));
    EXPECT_EQ(StoredAppVersion(), "");

    GameLog next = qbtest::RunAndroid(QB_QUILLABENT, installed, data, "--frames 150");
    ASSERT_EQ(next.exitCode, 0) << next.Text();
    EXPECT_TRUE(next.Has("[Scripts]1 _CheckIsVersionUpdate")) << "no version was stored";
    EXPECT_TRUE(next.Has("[Scripts][Assist]Extracted movie.abpack"));
    EXPECT_FALSE(next.HasPart("is incomplete"));
    EXPECT_EQ(NotWhole(installed, files), std::vector<std::string>{});
    EXPECT_EQ(Scripts::Assist::Md5file(Sandbox() + "files.txt"),
              Scripts::Assist::Md5file(installed + "/files.txt"));
    EXPECT_EQ(StoredAppVersion(), "1.0.0");
}

// The data folder turns read-only while the game runs (as an unprivileged user: root writes through any
// permission), and a WeChat login then runs the loading stage and its extraction again. Nothing can be
// replaced, so every extracted file stays whole; the game goes on through the second start-up; the
// values the scripts stored are all there at the next start, once the folder takes writes again.
TEST_F(FaultRuns, ADataFolderMadeReadOnlyWhileRunningKeepsTheSandboxWholeAndLosesNoValue) {
    const std::string installed = Install(R"({"behaviours": [{"at": 6.0, "answer": "OnWxLogin"}]})");
    const std::vector<std::string> files = ManifestFiles(installed);
    qbtest::GiveToNobody(dir.path());
    // Paced to the wall clock, so the folder turns read-only (once the first start-up is done, in well
    // under a second) long before the host's login answer at 6 s of game time.
    std::unique_ptr<qbtest::ReadOnlyTree> readOnly;
    int madeReadOnlyAt = -1;
    GameLog run = qbtest::RunAndroid(QB_QUILLABENT, 
        installed, data, "--realtime --seconds 8",
        [&](const qbtest::GameLine& line) {
            if (!readOnly && line.message == "[Game] net handle called: the scripts take over") {
                readOnly = std::make_unique<qbtest::ReadOnlyTree>(data);
                madeReadOnlyAt = static_cast<int>(line.frame);
            }
        },
        qbtest::ActAsNobody::CommandPrefix());
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    ASSERT_GE(madeReadOnlyAt, 0) << run.Text();
    const int login = run.Find("[Game] net handle called: the scripts take over",
                               run.Find("[Game] net handle called: the scripts take over") + 1);
    ASSERT_GE(login, 0) << "the second start-up after the login\n" << run.Text();
    const int again = run.Find("[Scripts]4 _CheckIsNeedExtractResource",
                               run.Find("[Game] net handle called: the scripts take over"));
    ASSERT_GT(again, 0);
    EXPECT_GT(run.lines[again].frame, madeReadOnlyAt) << "the second extraction met the read-only folder";
    for (const std::string& f : files) EXPECT_TRUE(run.HasPart("Cannot write " + Sandbox() + f + ": ")) << f;
    EXPECT_TRUE(run.HasPart("is incomplete (" + std::to_string(files.size()) + " file(s) unwritten)"));
    EXPECT_TRUE(run.Has("[Game] launches before this one: 1")) << run.Text();
    readOnly.reset();
    EXPECT_EQ(NotWhole(installed, files), std::vector<std::string>{});

    GameLog next = qbtest::RunAndroid(QB_QUILLABENT, installed, data, "--frames 150", {},
                                                qbtest::ActAsNobody::CommandPrefix());
    ASSERT_EQ(next.exitCode, 0) << next.Text();
    EXPECT_TRUE(next.Has("[Game] launches before this one: 2")) << "both launches were stored\n"
                                                                << next.Text();
    EXPECT_EQ(NotWhole(installed, files), std::vector<std::string>{});
}

// The host answers every call with an exception: each is an error line, and the game starts, runs and
// ends as it would without a host.
TEST_F(FaultRuns, AHostThatAnswersEveryCallWithAnExceptionLeavesTheGameRunning) {
    nlohmann::json throws;
    for (const std::string& method : host::DesktopHost::MethodNames()) throws[method] = "the host broke";
    const std::string installed = Install(nlohmann::json{{"throws", throws}}.dump());
    GameLog run = qbtest::RunAndroid(QB_QUILLABENT, installed, data, "--frames 200");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    EXPECT_TRUE(run.Has("[JavaBridge] com.zobl.MyJavaClass.umEvent threw: the host broke")) << run.Text();
    EXPECT_TRUE(run.Has("[Game] net handle called: the scripts take over"));
    EXPECT_TRUE(run.Has("[Game] timer tick 2 of 5"));
    EXPECT_TRUE(run.Has("Quillabent stopped after 200 frames"));
    for (const qbtest::GameLine& l : run.lines) EXPECT_NE(l.level, 'X') << l.message;
}

}  // namespace
