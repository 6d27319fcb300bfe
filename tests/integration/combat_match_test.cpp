// A combat match through the real executable: eight robots against eight with the autoplayed player,
// five game minutes headless with the Android identity, run twice with the same input script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using qbtest::GameLog;

// "blue_dead=57 red_dead=211 ..." after "match over after 300.0 s: ".
std::map<std::string, std::string> Counters(const std::string& message) {
    std::map<std::string, std::string> out;
    std::istringstream words(message.substr(message.find(": ") + 2));
    std::string word;
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

int Number(const std::map<std::string, std::string>& c, const char* key) {
    auto it = c.find(key);
    return it == c.end() ? -1 : std::stoi(it->second);
}

class CombatMatch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qbtest::PackSampleGame(package));
        // The same taps on the HUD's reload and jump buttons in both runs, beside the autoplay (screen
        // points of the portrait HUD at 1080 x 1920, y up).
        std::ofstream(input) << "600 touch 0 began 655 170\n602 touch 0 ended 655 170\n"
                                "3000 touch 1 began 943 631\n3003 touch 1 ended 943 631\n";
    }

    GameLog Play(const std::string& data) {
        return qbtest::RunAndroid(
            QB_QUILLABENT, package, data,
            "--input '" + input +
                "' --seconds 330 --script-setting start=combat --script-setting combat.bots=8"
                " --script-setting combat.seconds=300 --script-setting combat.autoplay=1"
                " --script-setting combat.quit=1");
    }

    qbtest::TempDir dir;
    std::string package = dir / "package";
    std::string input = dir / "input.txt";
};

TEST_F(CombatMatch, EightAgainstEightForFiveMinutesCountsKillsRespawnsAndRepeatsExactly) {
    GameLog first = Play(dir / "data-1");
    ASSERT_EQ(first.exitCode, 0) << first.Text();
    ASSERT_TRUE(first.HasPart("[Combat] match started: 8 v 8, 300 s")) << first.Text();
    const qbtest::GameLine* over = first.FindPart("[Combat] match over after 300.0 s:");
    ASSERT_NE(over, nullptr) << first.Text();
    std::cout << over->message << "\n";
    auto counters = Counters(over->message);
    EXPECT_GT(Number(counters, "blue_dead"), 0);
    EXPECT_GT(Number(counters, "red_dead"), 0);
    EXPECT_GT(Number(counters, "respawns"), 0);
    EXPECT_EQ(counters["bots_replanned"], "16/16");
    EXPECT_GT(Number(counters, "player_hits"), 0);
    EXPECT_GT(Number(counters, "bot_hits"), 0);
    for (const qbtest::GameLine& l : first.lines) {
        EXPECT_NE(l.level, 'E') << l.message;
        EXPECT_NE(l.level, 'X') << l.message;
    }

    GameLog second = Play(dir / "data-2");
    ASSERT_EQ(second.exitCode, 0) << second.Text();
    const qbtest::GameLine* again = second.FindPart("[Combat] match over after 300.0 s:");
    ASSERT_NE(again, nullptr) << second.Text();
    EXPECT_EQ(Counters(again->message), counters);
    EXPECT_EQ(again->frame, over->frame);
}

}  // namespace
