// The sample game's road through the real executable with the Android identity: one event's road from
// NextGamePrepare to the Translate report, a museum visit and a paper sheet, all played by the scripts'
// autoplay with touches on the engine's input; and the same game waiting for the player without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

using qbtest::GameLog;

class OverworldRoad : public ::testing::Test {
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
    GameLog Play(const std::string& extra) {
        return qbtest::RunAndroid(QB_QUILLABENT, *package, dir / "data", extra);
    }

    // The index of the next line beginning with `prefix` after `from`; fails the test when there is none.
    int Next(const GameLog& run, const std::string& prefix, int from) {
        int at = run.FindStart(prefix, from + 1);
        EXPECT_GE(at, 0) << "missing, or out of order: " << prefix;
        return at;
    }

    static std::string* package;
    qbtest::TempDir dir;
};

std::string* OverworldRoad::package = nullptr;

TEST_F(OverworldRoad, OneEventsRoadThenAMuseumVisitAndAPaperSheet) {
    GameLog run = Play("--seconds 75");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    for (const qbtest::GameLine& l : run.lines)
        EXPECT_TRUE(l.level != 'E' && l.level != 'X') << "an error line: " << l.message;
    const auto& lines = run.lines;

    // One event's road, in order.
    int prepare = run.Find("[Road] NextGamePrepare(0, 1)");
    ASSERT_GE(prepare, 0) << run.Text();
    int arrived = Next(run, "[Road] OnStartNewGame: Translate", prepare);
    ASSERT_GE(arrived, 0) << run.Text();
    EXPECT_EQ(lines[arrived].frame - lines[prepare].frame, 90) << "the box rolls in over 1.5 s";
    int deal = Next(run, "[Road] initTranslateModule ", arrived);
    ASSERT_GE(deal, 0);
    nlohmann::json cards = nlohmann::json::parse(lines[deal].message.substr(27));
    ASSERT_TRUE(cards.is_array());
    EXPECT_EQ(cards.size(), 4u);
    int tap = Next(run, "[AutoPlay] tap card ", deal);
    int click = Next(run, "[Scripts]click object = Cards_", tap);
    int openbox = Next(run, "[Road] Event_OnRoleAniOpenbox", click);
    int open = Next(run, "[Road] Event_OnBoxAniOpen", openbox);
    int report = Next(run, "[Road] onTranslateGameSucc ", open);
    ASSERT_TRUE(tap >= 0 && click >= 0 && openbox >= 0 && open >= 0 && report >= 0) << run.Text();
    // The clip starts in the frame of the tap and has played 0.5 s by the end of the 29th frame after it.
    EXPECT_EQ(lines[openbox].frame - lines[click].frame, 29) << "the role's clip event at 0.5 s";
    EXPECT_EQ(lines[report].frame - lines[open].frame, 78) << "1.3 s after the box opened";
    const std::string result = lines[report].message.substr(27);
    EXPECT_EQ(result.find(R"({"rewardType":)"), 0u) << result;
    EXPECT_LT(result.find(R"(,"count":)"), result.find(R"(,"pos":{"x":)")) << "the members in their order";
    nlohmann::json r = nlohmann::json::parse(result);
    EXPECT_TRUE(r["count"].is_number_integer());
    // In the UI's logical units: a point on the 750-wide design, measured from its top.
    EXPECT_GT(r["pos"]["x"].get<double>(), 0);
    EXPECT_LT(r["pos"]["x"].get<double>(), 750);
    EXPECT_GT(r["pos"]["y"].get<double>(), 0);
    EXPECT_LT(r["pos"]["y"].get<double>(), 1334);

    // The road goes on to the paper sheet at the old man's box ...
    int paper = Next(run, "[Paper] NextGamePrepare", report);
    int sheet = Next(run, "[Paper] StartGame ", paper);
    int fold = Next(run, "[AutoPlay] tap face 3", sheet);
    fold = Next(run, "[AutoPlay] tap face 1", fold);
    fold = Next(run, "[AutoPlay] tap face 2", fold);
    int solved = Next(run, "[Road] onPaperGameSucc", fold);
    ASSERT_GE(solved, 0) << run.Text();
    EXPECT_EQ(lines[solved - 1].message, "[Road] Event_OnBoxAniOpen") << "the paper's box opened";

    // ... and to a museum visit: the car, the visitors, rewards tapped where they land, the statistics.
    int museum = Next(run, "[Museum] StartMuseum ", solved);
    int group = Next(run, "[Museum] OnAddVisitors ", museum);
    int car = Next(run, "[Road] Event_OnCarEnter", group);
    int visitor = Next(run, "[Scripts]VisitorCom Start", car);
    int reward = Next(run, "[Museum] OnAddMuseumReward {\"rewardType\":", visitor);
    int statistics = Next(run, "[Museum] OpenVisitStatistics [", reward);
    int closed = Next(run, "[Museum] ExitMuseum", statistics);
    ASSERT_GE(closed, 0) << run.Text();
    EXPECT_GE(Next(run, "[Road] NextGamePrepare(4, 3)", closed), 0)
        << "back on the road from the old man to the mine";
}

TEST_F(OverworldRoad, WithoutAutoplayTheRoadWaitsForThePlayersPick) {
    GameLog run = Play("--seconds 12 --script-setting autoplay=0");
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    EXPECT_GE(run.FindStart("[Road] initTranslateModule "), 0) << run.Text();
    EXPECT_FALSE(run.HasPart("[AutoPlay]"));
    EXPECT_FALSE(run.HasPart("onTranslateGameSucc"));
    EXPECT_FALSE(run.HasPart("click object"));
}

}  // namespace
