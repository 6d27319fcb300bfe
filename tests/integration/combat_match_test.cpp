// A combat match through the real executable: eight robots against eight with the autoplayed player,
// five game minutes headless with the Android identity, run twice with the same input script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game_run.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using qbintegration::GameRun;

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
        std::string command = "QB_PACK_PREBUILT=1 '" + std::string(QB_SOURCE_DIR) +
                              "/scripts/pack-game.sh' '" + QB_BINARY_DIR + "' '" + package + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The same taps on the HUD's reload and jump buttons in both runs, beside the autoplay.
        std::ofstream(input) << "600 touch 0 began 1100 1500\n602 touch 0 ended 1100 1500\n"
                                "3000 touch 1 began 1000 1000\n3003 touch 1 ended 1000 1000\n";
    }

    GameRun Play(const std::string& data) {
        return qbintegration::RunCommand(
            std::string("'") + QB_QUILLABENT + "' --platform android --data '" + data + "' --package '" +
            package + "' --input '" + input +
            "' --seconds 330 --script-setting start=combat --script-setting combat.bots=8"
            " --script-setting combat.seconds=300 --script-setting combat.autoplay=1"
            " --script-setting combat.quit=1 2>&1");
    }

    qbtest::TempDir dir;
    std::string package = dir / "package";
    std::string input = dir / "input.txt";
};

TEST_F(CombatMatch, EightAgainstEightForFiveMinutesCountsKillsRespawnsAndRepeatsExactly) {
    GameRun first = Play(dir / "data-1");
    ASSERT_EQ(first.exitCode, 0) << first.Text();
    ASSERT_TRUE(first.HasPart("[Combat] match started: 8 v 8, 300 s")) << first.Text();
    const qbintegration::Line* over = first.FindPart("[Combat] match over after 300.0 s:");
    ASSERT_NE(over, nullptr) << first.Text();
    std::cout << over->message << "\n";
    auto counters = Counters(over->message);
    EXPECT_GT(Number(counters, "blue_dead"), 0);
    EXPECT_GT(Number(counters, "red_dead"), 0);
    EXPECT_GT(Number(counters, "respawns"), 0);
    EXPECT_EQ(counters["bots_replanned"], "16/16");
    EXPECT_GT(Number(counters, "player_hits"), 0);
    EXPECT_GT(Number(counters, "bot_hits"), 0);
    for (const qbintegration::Line& l : first.lines) {
        EXPECT_NE(l.level, 'E') << l.message;
        EXPECT_NE(l.level, 'X') << l.message;
    }

    GameRun second = Play(dir / "data-2");
    ASSERT_EQ(second.exitCode, 0) << second.Text();
    const qbintegration::Line* again = second.FindPart("[Combat] match over after 300.0 s:");
    ASSERT_NE(again, nullptr) << second.Text();
    EXPECT_EQ(Counters(again->message), counters);
    EXPECT_EQ(again->frame, over->frame);
}

}  // namespace
