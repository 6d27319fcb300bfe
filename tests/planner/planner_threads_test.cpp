// The planner manager: frame timing in single-thread mode, delivery from worker threads, shutdown
// during a search, forgetting a brain, and the searches on the workers' own trace tracks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/game_time.h"
#include "engine/trace.h"
#include "planner/planner_mgr.h"
#include "planner_fixture.h"
#include "support/test_world.h"

namespace plannertest {
namespace {

using Oruvel::IGoal;
using Oruvel::PlannerMgr;

// A headless world with one planner manager, for tests that drive the frames by hand. The manager
// goes down with the world, so a test that ends this in an inner scope can check what is left
// afterwards.
struct ManagerWorld {
    ManagerWorld(bool multiThread, int threads, Oruvel::PlannerSetting settings = {}) {
        engine::GameObject* go = world.CreateGameObject("Planner");
        // The object stays inactive until the component has its settings and warm-up counts, so
        // activation finds these values and not the defaults.
        go->SetActive(false);
        mgr = go->AddComponent<PlannerMgr>(multiThread, threads);
        mgr->PlannerSetting = settings;
        mgr->NodeWarmUpCount = 100;
        mgr->BehaviorWarmUpCount = 1000;
        go->SetActive(true);
    }
    qbtest::HeadlessWorld world;
    // Not owned: the component belongs to its game object in world, and the pointer dangles once a
    // test destroys that object.
    PlannerMgr* mgr = nullptr;
};

// A brain whose goal {fed: true} takes three steps.
std::unique_ptr<TestBrain> HungryBrain(std::string name) {
    // Read back from the goal: fed comes from Eat, its hasFood from Buy, its hasMoney from Work,
    // and Work needs nothing. So the plan must be Work, Buy, Eat.
    auto brain = std::make_unique<TestBrain>(Pairs{{"fed", false}}, std::move(name));
    brain->Action("Eat", {{"hasFood", true}}, {{"fed", true}});
    brain->Action("Buy", {{"hasMoney", true}}, {{"hasFood", true}});
    brain->Action("Work", {}, {{"hasMoney", true}});
    brain->Goal("Fed", {{"fed", true}});
    return brain;
}

// A brain whose search never closes; only its budget or a cancellation ends it.
std::unique_ptr<TestBrain> EndlessBrain() {
    auto brain = std::make_unique<TestBrain>(Pairs{}, "endless");
    // A worker reads countSettings as a plain bool, so it is set before the brain reaches the
    // manager. A must also stay the first action, because AwaitSearch and Expansions look at
    // action 0.
    brain->Action("A", {{"h", true}}, {{"g", true}}).countSettings = true;  // read by AwaitSearch
    // A needs h, which only B gives, and B needs g, which only A gives. The world holds neither,
    // so going back from the goal alternates between the two for ever.
    brain->Action("B", {{"g", true}}, {{"h", true}});
    brain->Goal("G", {{"g", true}});
    return brain;
}

TEST(SingleThreadMode, PlansOneRequestPerFrameAndDeliversItTheNextFrame) {
    ManagerWorld w(false, 1);
    auto first = HungryBrain("first"), second = HungryBrain("second");
    std::vector<std::pair<std::string, long long>> delivered;
    auto record = [&](const char* who) {
        return [&delivered, who](IGoal* g) {
            delivered.push_back({g ? who : "none", engine::Time::frameCount()});
        };
    };
    w.mgr->Plan(first.get(), nullptr, nullptr, record("first"));
    w.mgr->Plan(second.get(), nullptr, nullptr, record("second"));
    // Frame 1 plans the first request and leaves the second queued. Frame 2 delivers the first and
    // frame 3 the second, which gives the frame numbers expected below.
    w.world.RunFrames(1);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(w.mgr->DoneCount(), 1);
    EXPECT_EQ(w.mgr->QueuedCount(), 1);
    w.world.RunFrames(2);
    EXPECT_EQ(delivered, (std::vector<std::pair<std::string, long long>>{{"first", 2}, {"second", 3}}));
}

TEST(SingleThreadMode, FailedPlanDeliversNone) {
    ManagerWorld w(false, 1);
    TestBrain brain({{"a", false}});
    brain.Goal("Unreachable", {{"a", true}});
    std::vector<IGoal*> results;
    w.mgr->Plan(&brain, nullptr, nullptr, [&](IGoal* g) { results.push_back(g); });
    w.world.RunFrames(2);
    // One null entry, not an empty list: the callback must run once even though no goal could be
    // planned.
    EXPECT_EQ(results, std::vector<IGoal*>{nullptr});
}

TEST(SingleThreadMode, ForgottenBrainIsNeitherPlannedNorAnswered) {
    ManagerWorld w(false, 1);
    auto gone = HungryBrain("gone"), kept = HungryBrain("kept");
    std::vector<std::string> answered;
    w.mgr->Plan(gone.get(), nullptr, nullptr, [&](IGoal*) { answered.push_back("gone"); });
    w.mgr->Plan(kept.get(), nullptr, nullptr, [&](IGoal*) { answered.push_back("kept"); });
    w.mgr->Plan(gone.get(), nullptr, nullptr, [&](IGoal*) { answered.push_back("gone"); });
    w.world.RunFrames(1);  // the first request of gone is planned and waits for delivery
    PlannerMgr::ForgetBrain(gone.get());
    // Enough frames for a leftover to show: at one request per frame, the second request of gone
    // would be planned in frame 3 and answered in frame 4.
    w.world.RunFrames(4);
    EXPECT_EQ(answered, std::vector<std::string>{"kept"});
}

// The parameter is the number of worker threads.
class MultiThreadTest : public ::testing::TestWithParam<int> {};

// Many brains post at once; every callback posts the brain's second request from inside the
// delivery, while the main thread keeps writing into the world states the workers read.
TEST_P(MultiThreadTest, EveryRequestIsAnsweredExactlyOnceOnTheMainThread) {
    ManagerWorld w(true, GetParam());
    ASSERT_EQ(static_cast<int>(w.mgr->Workers().size()), GetParam());
    constexpr int kBrains = 48;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::unique_ptr<TestBrain>> brains;
    std::map<TestBrain*, int> answers;
    int offMainThread = 0, wrongResults = 0;
    // A std::function, so that the callback can post again through it. The callback outlives this
    // call, so it holds brain and round by value; post and the counters are held by reference and
    // must live until the last delivery.
    std::function<void(TestBrain*, int)> post = [&](TestBrain* brain, int round) {
        w.mgr->Plan(brain, nullptr, nullptr, [&, brain, round](IGoal* g) {
            ++answers[brain];
            if (std::this_thread::get_id() != mainThread) ++offMainThread;
            auto* goal = dynamic_cast<TestGoal*>(g);
            if (!goal || StepNames(goal->plan) != std::vector<std::string>{"Work", "Buy", "Eat"})
                ++wrongResults;
            // Only round 0 posts again, so each brain gets two answers, 96 for the 48 brains.
            if (round == 0) post(brain, 1);
        });
    };
    for (int i = 0; i < kBrains; ++i) brains.push_back(HungryBrain("brain" + std::to_string(i)));
    for (auto& b : brains) post(b.get(), 0);

    int total = 0;
    // The frame limit turns a lost answer into a failed check instead of an endless loop.
    for (int frame = 0; frame < 200000 && total < 2 * kBrains; ++frame) {
        // No goal or action names tick, so these writes contend with the workers' reads without
        // changing the expected plan.
        for (auto& b : brains) b->World()->Set("tick", frame);
        w.world.RunFrames(1);
        total = 0;
        for (auto& [brain, n] : answers) total += n;
    }
    ASSERT_EQ(static_cast<int>(answers.size()), kBrains);
    for (auto& [brain, n] : answers) EXPECT_EQ(n, 2) << brain->GetName();
    EXPECT_EQ(offMainThread, 0);
    EXPECT_EQ(wrongResults, 0);
    w.world.RunFrames(3);
    EXPECT_EQ(total, 2 * kBrains);  // nothing more arrives
}

INSTANTIATE_TEST_SUITE_P(Workers, MultiThreadTest, ::testing::Values(2, 8),
                         [](const auto& info) { return std::to_string(info.param) + "_workers"; });

// A traced run shows each search on its worker's own track, apart from the frames.
TEST(MultiThreadMode, SearchesAreTracedOnTheWorkersTracks) {
    qbtest::TempDir dir;
    // Tracing starts before the manager exists and stops after the inner scope has destroyed it,
    // so the workers' whole life falls inside the trace.
    engine::Trace::Start();
    int answered = 0;
    {
        ManagerWorld w(true, 2);
        std::vector<std::unique_ptr<TestBrain>> brains;
        for (int i = 0; i < 6; ++i) brains.push_back(HungryBrain("brain" + std::to_string(i)));
        for (auto& b : brains) w.mgr->Plan(b.get(), nullptr, nullptr, [&](IGoal*) { ++answered; });
        for (int frame = 0; frame < 200000 && answered < 6; ++frame) w.world.RunFrames(1);
    }
    ASSERT_TRUE(engine::Trace::Stop(dir / "trace.json"));
    ASSERT_EQ(answered, 6);

    std::ifstream in(dir / "trace.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json trace = nlohmann::json::parse(text.str());
    std::map<int, std::string> tracks;
    // Metadata events (M) give each track its name; the complete events (X) read below are the
    // timed spans, tied to a track by tid.
    for (const auto& e : trace.at("traceEvents"))
        if (e.at("ph") == "M") tracks[e.at("tid").get<int>()] = e.at("args").at("name").get<std::string>();
    std::set<int> searchTracks, frameTracks;
    for (const auto& e : trace.at("traceEvents")) {
        if (e.at("ph") != "X") continue;
        if (e.at("name") == "Planner.Plan") searchTracks.insert(e.at("tid").get<int>());
        if (e.at("name") == "Frame") frameTracks.insert(e.at("tid").get<int>());
    }
    // One worker may take all six searches, so the test asks for at least one search track, not
    // two.
    ASSERT_FALSE(searchTracks.empty());
    ASSERT_EQ(frameTracks.size(), 1u);
    for (int tid : searchTracks) {
        EXPECT_EQ(tracks[tid], "planner worker");
        EXPECT_FALSE(frameTracks.count(tid));
    }
}

// Waits until a worker is inside the endless brain's search.
void AwaitSearch(TestBrain& brain) {
    // The cast holds because TestBrain creates only TestAction objects. Without countSettings on
    // action 0 the count stays at zero and the wait never ends.
    auto& action = static_cast<TestAction&>(*brain.GetActionsSet()[0]);
    while (action.settingsCalls.load() < 100) std::this_thread::yield();
}

// How far the search has come, measured by the GetSettings calls on the first action.
int Expansions(TestBrain& brain) {
    return static_cast<TestAction&>(*brain.GetActionsSet()[0]).settingsCalls.load();
}

Oruvel::PlannerSetting HugeBudget() {
    Oruvel::PlannerSetting s;
    // Large enough that the endless search is still running when a test cancels it, and the
    // yardstick for how early it ended.
    s.MaxIterations = 2000000;
    return s;
}

TEST(Shutdown, DestroyingTheManagerEndsAWorkerInsideASearch) {
    // Declared outside the manager's scope, so the brain outlives the workers that read it.
    auto endless = EndlessBrain();
    bool delivered = false;
    {
        ManagerWorld w(true, 2, HugeBudget());
        w.mgr->Plan(endless.get(), nullptr, nullptr, [&](IGoal*) { delivered = true; });
        AwaitSearch(*endless);
        engine::DestroyImmediate(w.mgr->gameObject());  // returns once every worker has been joined
    }
    EXPECT_FALSE(delivered);
    // Fewer than 1000000 calls shows that the search was cut off and did not run through its
    // budget.
    EXPECT_LT(Expansions(*endless), HugeBudget().MaxIterations / 2);
}

TEST(Shutdown, ForgettingABrainAbandonsItsSearchAndOthersGoOn) {
    ManagerWorld w(true, 2, HugeBudget());
    auto endless = EndlessBrain();
    auto hungry = HungryBrain("hungry");
    bool endlessAnswered = false;
    IGoal* hungryGoal = nullptr;
    w.mgr->Plan(endless.get(), nullptr, nullptr, [&](IGoal*) { endlessAnswered = true; });
    AwaitSearch(*endless);
    PlannerMgr::ForgetBrain(endless.get());
    // Read straight after ForgetBrain returns. The equal count at the end shows that the worker
    // had already left the brain by then, so its owner may destroy it.
    int afterForget = Expansions(*endless);
    w.mgr->Plan(hungry.get(), nullptr, nullptr, [&](IGoal* g) { hungryGoal = g; });
    for (int frame = 0; frame < 100000 && !hungryGoal; ++frame) w.world.RunFrames(1);
    EXPECT_NE(hungryGoal, nullptr);
    EXPECT_FALSE(endlessAnswered);
    EXPECT_EQ(Expansions(*endless), afterForget);  // no worker touches the brain any more
}

}  // namespace
}  // namespace plannertest
