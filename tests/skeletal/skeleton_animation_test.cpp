// The skeletal-animation component in the frame loop: completion timing, loops, time scales, queues.
#include "skeletal/skeleton_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "skeletal_fixture.h"
#include "support/test_world.h"

using namespace skeletal;

namespace {

class SkeletalFrames : public ::testing::Test {
protected:
    SkeletalFrames() {
        data = ReadSkeletonJson(skeletal_fixture::kSkeleton, ParseAtlas(skeletal_fixture::kAtlas, {}));
        ani = world.CreateGameObject("Hero")->AddComponent<SkeletonAnimation>();
        ani->skeletonData = data;
        ani->Initialize();
        AnimationState& s = *ani->state();
        s.Start.Add([this](const TrackEntry& e) { Note("start", e); });
        s.Complete.Add([this](const TrackEntry& e) { Note("complete", e); });
        s.End.Add([this](const TrackEntry& e) { Note("end", e); });
    }
    void Note(const char* what, const TrackEntry& e) {
        events.push_back(std::string(what) + " " + e.name() + " @" +
                         std::to_string(engine::Time::frameCount()));
    }

    qbtest::HeadlessWorld world;
    std::shared_ptr<const SkeletonData> data;
    SkeletonAnimation* ani;
    std::vector<std::string> events;
};

TEST_F(SkeletalFrames, AOneSecondAnimationCompletesOnTheSixtiethFrameOnce) {
    ani->loop = false;
    ani->SetAnimationName("idle");
    world.RunFrames(59);
    EXPECT_EQ(events, (std::vector<std::string>{"start idle @0"}));
    world.RunFrames(1);
    world.RunFrames(120);
    EXPECT_EQ(events, (std::vector<std::string>{"start idle @0", "complete idle @60"}));
    // It holds its last pose.
    EXPECT_NEAR(ani->skeleton()->FindBone("arm")->rotation, 90, 1e-3);
}

TEST_F(SkeletalFrames, ALoopingAnimationCompletesEveryLoop) {
    ani->SetAnimationName("idle");
    world.RunFrames(180);
    EXPECT_EQ(events, (std::vector<std::string>{"start idle @0", "complete idle @60", "complete idle @120",
                                                "complete idle @180"}));
    world.RunFrames(15);
    EXPECT_NEAR(ani->skeleton()->FindBone("arm")->rotation, 22.5, 1e-2);
}

TEST_F(SkeletalFrames, TimeScalesShortenOrStretchTheWait) {
    struct Case {
        float state, entry, game;
        long long frame;
    };
    const Case cases[] = {
        {2, 1, 1, 30}, {1, 2, 1, 30}, {0.5f, 1, 1, 120}, {1, 1, 0.5f, 120}, {2, 2, 0.5f, 30}};
    for (const Case& c : cases) {
        qbtest::HeadlessWorld w;
        SkeletonAnimation* a = w.CreateGameObject()->AddComponent<SkeletonAnimation>();
        a->skeletonData = data;
        a->Initialize();
        a->state()->timeScale = c.state;
        a->state()->SetAnimation(0, "idle", false)->timeScale = c.entry;
        engine::Time::set_timeScale(c.game);
        long long at = -1;
        a->state()->Complete.Add([&](const TrackEntry&) { at = engine::Time::frameCount(); });
        w.RunFrames(200);
        EXPECT_EQ(at, c.frame) << c.state << " " << c.entry << " " << c.game;
    }
}

TEST_F(SkeletalFrames, AQueuedAnimationFollowsTheCompletion) {
    ani->state()->SetAnimation(0, "idle", false);
    ani->state()->AddAnimation(0, "jump", false, 0);
    world.RunFrames(100);
    EXPECT_EQ(events, (std::vector<std::string>{"start idle @0", "complete idle @60", "end idle @60",
                                                "start jump @60", "complete jump @90"}));
    EXPECT_EQ(ani->animationName(), "jump");
}

TEST_F(SkeletalFrames, QueueDelaysCountFromThePreviousEntry) {
    struct Case {
        bool firstLoops;
        float delay;
        int framesBeforeQueueing;
        long long startFrame;
    };
    const Case cases[] = {
        {false, 0.25f, 0, 15},  // a positive delay: seconds into the previous entry
        {true, 0, 70, 120},     // behind a loop: the end of the loop being played
        {false, -0.5f, 0, 30},  // a negative delay starts that much before the end
    };
    for (const Case& c : cases) {
        events.clear();
        ani->state()->SetAnimation(0, "idle", c.firstLoops);
        world.RunFrames(c.framesBeforeQueueing);
        long long base = engine::Time::frameCount();
        std::shared_ptr<TrackEntry> jump = ani->state()->AddAnimation(0, "jump", false, c.delay);
        ASSERT_TRUE(jump);
        while (ani->animationName() != "jump" && engine::Time::frameCount() < base + 300) world.RunFrames(1);
        long long started = engine::Time::frameCount() - base + c.framesBeforeQueueing;
        EXPECT_EQ(started, c.startFrame) << c.delay;
    }
}

TEST_F(SkeletalFrames, AddingToAnEmptyTrackWaitsForTheDelay) {
    ani->state()->AddAnimation(0, "idle", false, 0.5f);
    world.RunFrames(100);
    EXPECT_EQ(events, (std::vector<std::string>{"start idle @0", "complete idle @90"}));
}

TEST_F(SkeletalFrames, HandlersMayChangeTheStateAndEachOther) {
    AnimationState& s = *ani->state();
    int second = 0;
    int secondId = 0;
    // The first handler chains the next animation and takes the second handler away mid-event.
    s.Complete.Add([&](const TrackEntry& e) {
        if (e.name() == "jump") {
            s.SetAnimation(0, "blink", false);
            s.Complete.Remove(secondId);
        }
    });
    secondId = s.Complete.Add([&](const TrackEntry&) { ++second; });
    s.Complete.Add([](const TrackEntry&) { throw std::runtime_error("script error"); });
    qbtest::LogCapture log;
    s.SetAnimation(0, "jump", false);
    world.RunFrames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"start jump @0", "complete jump @30", "end jump @30",
                                                "start blink @30", "complete blink @60"}));
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(log.Contains("[Skeletal] an animation event handler failed: script error"));
    // Removing what was never added removes nothing.
    EXPECT_FALSE(s.Complete.Remove(9999));
    EXPECT_EQ(s.Complete.size(), 3u);  // the fixture's, the chaining one, the throwing one
}

TEST_F(SkeletalFrames, MissingDataAndNamesAreErrorsNotCrashes) {
    qbtest::LogCapture log;
    ani->SetAnimationName("fly");
    EXPECT_TRUE(log.Contains("[Skeletal] no animation 'fly' in the skeleton"));
    EXPECT_FALSE(ani->state()->SetAnimation(-1, "idle", true));
    SkeletonAnimation* empty = world.CreateGameObject("Empty")->AddComponent<SkeletonAnimation>();
    empty->SetAnimationName("idle");
    EXPECT_TRUE(log.Contains("[Skeletal] SkeletonAnimation on 'Empty' has no skeleton data"));
    world.RunFrames(2);
    EXPECT_FALSE(empty->valid());
}

TEST_F(SkeletalFrames, OnlyEnabledComponentsAdvance) {
    ani->SetAnimationName("idle");
    ani->set_enabled(false);
    world.RunFrames(90);
    ani->set_enabled(true);
    world.RunFrames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"start idle @0"}));
    world.RunFrames(30);
    EXPECT_EQ(events.back(), "complete idle @150");
}

}  // namespace
