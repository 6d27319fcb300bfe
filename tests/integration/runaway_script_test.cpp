// The real executable on a package whose entry script never returns: the watchdog ends the script and
// the run goes on to --frames; a termination signal ends the script, then the run, with 128 + signal.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/test_world.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using qbtest::GameLog;
using qbtest::ParseGameLine;

constexpr const char* kLoopingMain = R"(
function Main()
    Debug.Log("[Main] the entry script loops for ever")
    while true do end
end
)";
// Must stay equal to the text logged in kLoopingMain, since ReadLines compares whole messages with
// it.
const std::string kStarted = "[Main] the entry script loops for ever";

// Reads the run's lines from `out` until it ends, or until a line equals `until` (then stops there).
void ReadLines(FILE* out, GameLog& run, const std::string& until = "") {
    std::string current;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, out)) {
        current += buffer;
        // A piece without a newline is the start of a longer line; the next fgets goes on with it.
        if (current.empty() || current.back() != '\n') continue;
        current.pop_back();
        run.lines.push_back(ParseGameLine(current));
        current.clear();
        // Output already read ahead stays in the FILE's own buffer, so a later call must be given
        // the same FILE to go on without losing lines.
        if (!until.empty() && run.lines.back().message == until) return;
    }
}

// The package is built once for the suite and only read by the tests, while each test gets a data
// folder of its own.
class RunawayScript : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new qbtest::TempDir;
        std::string scripts = *folder / "lua";
        fs::create_directories(scripts);
        std::ofstream(scripts + "/Main.lua") << kLoopingMain;
        // The sample game's package with this entry script instead of the game's.
        const std::string game = std::string(QB_SOURCE_DIR) + "/game";
        std::string command = std::string("'") + QB_BINARY_DIR + "/bin/quillabent-pack'";
        command += " --out '" + (*folder / "package") + "'";
        command += " --bundle loading.abpack='" + game + "/ui/loading'";
        command += " --bundle sound.abpack='" + game + "/sound' --prefix Assets/Res/Sound";
        // The prefix gives the script the path Assets/Res/LuaBytes/Main, under which the
        // watchdog's message names it.
        command += " --bundle lua.abpack='" + scripts + "' --prefix Assets/Res/LuaBytes --ext .lua=.bytes";
        command += " --copy '" + game + "/package/first_scene.json'";
        command += " --copy '" + game + "/package/host_settings.json' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { delete folder; }

    // The command line as separate strings for posix_spawn, which uses no shell and therefore
    // needs no quotes.
    std::vector<std::string> Arguments(const std::string& frames) {
        return {QB_QUILLABENT, "--platform",        "android",  "--data", data.path(),
                "--package",   *folder / "package", "--frames", frames};
    }

    static qbtest::TempDir* folder;
    qbtest::TempDir data;
};

qbtest::TempDir* RunawayScript::folder = nullptr;

// The run must outlive its entry script: the exception is logged, yet all 150 frames are played
// and the exit code is 0.
TEST_F(RunawayScript, TheWatchdogEndsTheEntryScriptAndTheRunGoesOnToItsLastFrame) {
    GameLog run = qbtest::RunAndroid(QB_QUILLABENT, *folder / "package", data.path(), "--frames 150");

    EXPECT_EQ(run.exitCode, 0) << run.Text();
    int started = run.Find(kStarted);
    ASSERT_GE(started, 0) << run.Text();
    EXPECT_TRUE(
        run.HasPart("LuaException: Assets/Res/LuaBytes/Main:4: the script call Main ran longer than its "
                    "limit of 5 s"))
        << run.Text();
    EXPECT_TRUE(run.Has("Quillabent stopped after 150 frames")) << run.Text();
}

// The game is spawned directly rather than through a shell, so that pid is the game's own and the
// signal reaches it.
TEST_F(RunawayScript, ATerminationSignalEndsTheScriptAndTheRunWith143) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go into the one pipe, so the log and any error text are read together in
    // the order written.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // A frame count far beyond what the test waits for, so that the signal is what ends the run.
    std::vector<std::string> arguments = Arguments("100000");
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, which must stay alive and unchanged until
    // posix_spawn has returned.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, QB_QUILLABENT, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the pipe would never report its end and the second
    // ReadLines would wait for ever.
    close(pipeFds[1]);
    FILE* out = fdopen(pipeFds[0], "r");

    GameLog run;
    // Waiting for this line keeps the signal from arriving during start-up, before there is a
    // script to interrupt.
    ReadLines(out, run, kStarted);
    ASSERT_GE(run.Find(kStarted), 0) << run.Text();
    kill(pid, SIGTERM);  // the script is in its loop now
    // Reads to the end before waitpid; a game blocked on a full pipe could not exit.
    ReadLines(out, run);
    fclose(out);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not cleanly\n" << run.Text();
    // 128 + 15 = 143, the exit code a shell would show for a process ended by SIGTERM.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << run.Text();
    EXPECT_TRUE(run.HasPart("the script call Main was interrupted by signal 15 (SIGTERM)")) << run.Text();
    EXPECT_TRUE(run.HasPart("Quillabent stopped after")) << run.Text();
}

}  // namespace
