// Preferences: kinds by key, persistence across processes, durability under SIGKILL, a damaged store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs.h"
#include "support/test_world.h"

using namespace engine;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::SetStorePath(dir / "prefs.sqlite"); }
    void TearDown() override { Prefs::Close(); }
    qbtest::TempDir dir;
};

TEST_F(PrefsTest, EachKeyHoldsOneKindAndOtherKindsReadAsTheDefault) {
    Prefs::SetInt("coins", 42);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "雪");
    EXPECT_EQ(Prefs::GetInt("coins"), 42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "雪");
    EXPECT_EQ(Prefs::GetString("coins", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    Prefs::SetString("coins", "now text");  // a key may change its kind
    EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
    EXPECT_EQ(Prefs::GetString("coins"), "now text");
    Prefs::DeleteKey("coins");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("name"));
}

TEST_F(PrefsTest, ValuesSurviveARestartOfTheProcess) {
    Prefs::Close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::SetStorePath(dir / "prefs.sqlite");
        Prefs::SetInt("AppVersionCode", 3);
        Prefs::SetFloat("pi", 3.14159f);
        Prefs::SetString("AppVersion", "1.2.0");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(Prefs::GetInt("AppVersionCode"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("pi"), 3.14159f);
    EXPECT_EQ(Prefs::GetString("AppVersion"), "1.2.0");
}

TEST_F(PrefsTest, AKilledWriterLeavesEveryReturnedWrite) {
    Prefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Prefs::SetStorePath(dir / "prefs.sqlite");
        for (int i = 0;; ++i) {
            Prefs::SetString("key" + std::to_string(i), "value" + std::to_string(i));
            // Reported only once the write has returned.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(fds[1]);
    int last = -1, got = 0;
    while (last < 150 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
    close(fds[0]);
    ASSERT_GE(last, 150);
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(Prefs::GetString("key" + std::to_string(i)), "value" + std::to_string(i)) << "write " << i;
}

TEST_F(PrefsTest, ADamagedStoreIsKeptAsideAndANewOneTakesItsPlace) {
    Prefs::Close();
    {
        std::ofstream out(dir / "prefs.sqlite", std::ios::binary);
        out << std::string(4096, '\x5a');
    }
    qbtest::LogCapture log;
    Prefs::SetInt("fresh", 1);
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_TRUE(log.Contains("could not be read; kept it as"));
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        kept += e.path().filename().string().find("prefs.sqlite.unreadable-") == 0;
    EXPECT_EQ(kept, 1);
}

}  // namespace
