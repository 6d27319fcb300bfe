// The main job's contract, through the script ./run.sh ends in (scripts/play-game.sh): the whole sample
// game played by itself against the development backend ends cleanly with its summary, its pictures of
// the key moments and no error, warning or exception line, and leaves no backend running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/texture.h"
#include "support/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

TEST(MainJob, PlaysTheWholeGameAgainstTheBackendAndSumsItUp) {
    qbtest::TempDir dir;
    const std::string package = dir / "package", run = dir / "run";
    ASSERT_TRUE(qbtest::PackSampleGame(package));
    // A small screen keeps the pictures cheap; the game is the same.
    qbtest::GameLog log =
        qbtest::RunCommand("QB_PACKAGE='" + package + "' QB_RUN_DIR='" + run + "' '" + QB_SOURCE_DIR +
                           "/scripts/play-game.sh' '" + QB_BINARY_DIR + "' --screen 540x960");
    ASSERT_EQ(log.exitCode, 0) << log.Text();

    for (char level : {'W', 'E', 'X', 'A'})
        for (const qbtest::GameLine& l : log.AtLevel(level)) ADD_FAILURE() << level << " " << l.message;

    // Logged in through the host against the backend, the road played round and back, the wallet stored.
    const char* inOrder[] = {
        "[Login] the login panel is up",
        "[Login] the host logged in 旅行者; the backend is asked",
        "[Game] net handle called: the scripts take over",
        "[Road] the combat station",
        "[Road] the road is done after 7 stations",
        "[Summary] stations played: 7 (Translate 2, Turn 1, Box 1, Museum 1, Dig 1, Combat 1)",
        "[Summary] backend: logged in as 旅行者 (10001); remote configuration applied; wallet stored",
    };
    int at = 0;
    for (const char* message : inOrder) {
        const int found = log.Find(message, at);
        ASSERT_GE(found, 0) << "missing, or out of order: " << message << "\n" << log.Text();
        at = found + 1;
    }
    EXPECT_GE(log.FindStart("[Combat] match started: 4 v 4, 30 s"), 0) << "the remote configuration's match";
    EXPECT_GE(log.FindStart("[Summary] rewards this run: Vip "), 0);
    EXPECT_GE(log.FindStart("[Summary] match score: blue "), 0);
    const qbtest::GameLine* cost = log.FindPart("Frames: ");
    ASSERT_NE(cost, nullptr);
    EXPECT_TRUE(std::regex_search(cost->message, std::regex(R"(^Frames: \d+, CPU \d+\.\d\d ms per frame)")))
        << cost->message;

    // Every picture the tour named is a picture of the screen, in the data folder.
    std::set<std::string> named;
    for (const qbtest::GameLine& l : log.lines)
        if (l.message.rfind("[Tour] picture ", 0) == 0) named.insert(l.message.substr(15));
    for (const char* moment : {"01-loading.png", "02-login.png", "04-translate-cards.png", "07-paper.png",
                               "08-museum.png", "10-combat.png", "13-the-end.png"})
        EXPECT_TRUE(named.count(moment)) << moment;
    for (const std::string& file : named) {
        const std::string path = run + "/data/screenshots/" + file;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto picture = engine::Texture2D::Decode(bytes);
        ASSERT_TRUE(picture) << path;
        EXPECT_EQ(picture->width(), 540) << path;
        EXPECT_EQ(picture->height(), 960) << path;
    }

    // The backend took the signed wallet and was stopped with the run.
    std::ifstream backendLog(run + "/backend.log");
    const std::string backend((std::istreambuf_iterator<char>(backendLog)), std::istreambuf_iterator<char>());
    EXPECT_NE(backend.find("POST /api/collect/v1/gamebase/store/value 200"), std::string::npos) << backend;
    EXPECT_NE(backend.find("stopped; 1 value(s) stored"), std::string::npos) << backend;
}

}  // namespace
