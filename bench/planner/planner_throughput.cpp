// Plan search throughput: plans per second on one thread, the scaling of the planner manager's
// worker threads, and the allocations a plan costs once the pools are warm.
//
// The domain: 21 actions over 30 conditions (a crafting, trading and resting world with five places),
// four agents whose plans take 4 to 8 steps. A global operator new counts allocations.
//
// Ratios are to baselines measured in the same run: Search/* to Search/default, Workers/* to
// Workers/1 (per-worker "scaling" = speedup / workers).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

#include "engine/game_object.h"
#include "engine/world.h"
#include "planner/oruvel_log.h"
#include "planner/planner.h"
#include "planner/planner_mgr.h"
#include "planner/search_node.h"
#include "planner_fixture.h"

namespace {

std::atomic<long long> gAllocations{0};

}  // namespace

// These replace the global allocation functions, so free() does get what malloc() gave.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using plannertest::Pairs;
using plannertest::TestBrain;

// Conditions that no action touches but every world state carries, as a real agent's memory would.
const Pairs kNoise = {{"weather", "rain"}, {"daytime", 12}, {"enemyNear", false}, {"hp", 100},
                      {"stamina", 80},     {"gold", 3},     {"hasMap", true},     {"knowsRoute", false},
                      {"hasTorch", false}, {"isLit", true}, {"hasWater", true},   {"isClean", false}};

void AddActions(TestBrain& b) {
    b.Action("GoForest", {}, {{"at", "forest"}}, 2);
    b.Action("GoMine", {}, {{"at", "mine"}}, 2);
    b.Action("GoForge", {}, {{"at", "forge"}}, 2);
    b.Action("GoMarket", {}, {{"at", "market"}}, 2);
    b.Action("GoHome", {}, {{"at", "home"}}, 1);
    b.Action("GatherStone", {{"at", "mine"}}, {{"hasStone", true}});
    b.Action("MakeAxe", {{"hasStone", true}, {"at", "home"}}, {{"hasAxe", true}});
    b.Action("ChopWood", {{"hasAxe", true}, {"at", "forest"}}, {{"hasWood", true}});
    b.Action("MineOre", {{"hasPickaxe", true}, {"at", "mine"}}, {{"hasOre", true}});
    b.Action("MakePickaxe", {{"hasWood", true}, {"hasStone", true}, {"at", "forge"}}, {{"hasPickaxe", true}},
             2);
    b.Action("Smelt", {{"hasOre", true}, {"hasCoal", true}, {"at", "forge"}}, {{"hasIngot", true}});
    b.Action("BurnCoal", {{"hasWood", true}, {"at", "forge"}}, {{"hasCoal", true}});
    b.Action("ForgeSword", {{"hasIngot", true}, {"at", "forge"}}, {{"hasSword", true}, {"isArmed", true}}, 2);
    // Trading comes in three settings variants (which stall to use), each a branch of the search.
    b.Action("SellWood", {{"hasWood", true}, {"at", "market"}}, {{"hasMoney", true}})
        .SetVariants({{{"stall", 1}}, {{"stall", 2}}, {{"stall", 3}}});
    b.Action("BuyBread", {{"hasMoney", true}, {"at", "market"}}, {{"hasBread", true}})
        .SetVariants({{{"stall", 1}}, {{"stall", 2}}});
    b.Action("Eat", {{"hasBread", true}}, {{"isFed", true}});
    b.Action("BuyRod", {{"hasMoney", true}, {"at", "market"}}, {{"hasRod", true}}, 3);
    b.Action("Fish", {{"hasRod", true}, {"at", "forest"}}, {{"hasFish", true}});
    b.Action("CookFish", {{"hasFish", true}, {"at", "home"}}, {{"isFed", true}}, 2);
    b.Action("Sleep", {{"isFed", true}, {"at", "home"}}, {{"isRested", true}});
    b.Action("MakeShield", {{"hasWood", true}, {"hasIngot", true}, {"at", "forge"}},
             {{"hasShield", true}, {"isGuarded", true}}, 2);
}

std::unique_ptr<TestBrain> Agent(int kind) {
    Pairs world = kNoise;
    Pairs goal;
    switch (kind % 4) {
        case 0:  // market, bread, eat, home, sleep
            world.insert(world.end(), {{"at", "forest"}, {"hasMoney", true}});
            goal = {{"isRested", true}};
            break;
        case 1:  // forest, chop, market, sell
            world.insert(world.end(), {{"at", "home"}, {"hasAxe", true}});
            goal = {{"hasMoney", true}};
            break;
        case 2:  // mine, ore, forge, coal, smelt, sword
            world.insert(world.end(), {{"at", "home"}, {"hasPickaxe", true}, {"hasWood", true}});
            goal = {{"isArmed", true}};
            break;
        default:  // mine, stone, home, axe, forest, chop, forge, pickaxe
            world.insert(world.end(), {{"at", "home"}});
            goal = {{"hasPickaxe", true}};
            break;
    }
    auto brain = std::make_unique<TestBrain>(world, "agent" + std::to_string(kind));
    AddActions(*brain);
    brain->Goal("want", goal, 1);
    // A goal that is already met: passed over after its empty search, as in a real agent.
    brain->Goal("stayLit", {{"isLit", true}}, 5);
    return brain;
}

struct Quiet {
    Quiet() { Oruvel::OruvelLog::Level = Oruvel::DebugLevel::Warn; }
    ~Quiet() { Oruvel::OruvelLog::Level = Oruvel::DebugLevel::Full; }
};

void WarmPools() {
    Oruvel::Node::WarmUp(1000);
    Oruvel::Precondition::WarmUp(10000);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double gSearchBaseline = 0;   // plans per second of Search/default
double gWorkersBaseline = 0;  // plans per second of Workers/1

void Report(benchmark::State& state, long long plans, long long steps, long long allocations,
            double seconds) {
    state.SetItemsProcessed(plans);
    state.counters["steps_per_plan"] = static_cast<double>(steps) / static_cast<double>(plans);
    state.counters["allocs_per_plan"] = static_cast<double>(allocations) / static_cast<double>(plans);
    state.counters["plans_per_s"] = static_cast<double>(plans) / seconds;
}

// One planner on this thread, the four agents in turn.
void Search(benchmark::State& state, Oruvel::PlannerSetting settings, bool baseline) {
    Quiet quiet;
    WarmPools();
    std::vector<std::unique_ptr<TestBrain>> agents;
    for (int k = 0; k < 4; ++k) agents.push_back(Agent(k));
    Oruvel::Planner planner(settings);
    for (int round = 0; round < 3; ++round)
        for (auto& a : agents) planner.Plan(a.get(), nullptr, nullptr, {});
    long long steps = 0, plans = 0;
    long long allocationsBefore = gAllocations.load();
    Clock::time_point start = Clock::now();
    size_t next = 0;
    for (auto _ : state) {
        TestBrain& agent = *agents[next++ % agents.size()];
        Oruvel::IGoal* goal = planner.Plan(&agent, nullptr, nullptr, {});
        if (!goal) {
            state.SkipWithError("an agent found no plan");
            break;
        }
        steps += goal->GetPlan().Count();
        ++plans;
    }
    double seconds = Seconds(start);
    if (plans == 0) return;
    Report(state, plans, steps, gAllocations.load() - allocationsBefore, seconds);
    double rate = static_cast<double>(plans) / seconds;
    if (baseline) gSearchBaseline = rate;
    if (gSearchBaseline > 0) state.counters["ratio_to_default"] = rate / gSearchBaseline;
}

Oruvel::PlannerSetting Settings(bool earlyExit, bool dynamicActions) {
    Oruvel::PlannerSetting s;
    s.IsPlanningEarlyExit = earlyExit;
    s.IsUsingDynamicAdtions = dynamicActions;
    return s;
}

void BM_Search_Default(benchmark::State& state) {
    Search(state, Settings(false, false), true);
}
void BM_Search_EarlyExit(benchmark::State& state) {
    Search(state, Settings(true, false), false);
}
void BM_Search_NoReachCheck(benchmark::State& state) {
    Search(state, Settings(false, true), false);
}

// The planner manager with range(0) worker threads and 64 agents, each posting its next request as
// soon as the last one is delivered (on this thread), so the queue never runs dry. An iteration is
// 64 deliveries.
void BM_Workers(benchmark::State& state) {
    Quiet quiet;
    const int workers = static_cast<int>(state.range(0));
    constexpr int kAgents = 64;
    long long steps = 0, delivered = 0, plans = 0;
    double seconds = 0;
    long long allocations = 0;
    {
        engine::World world;
        engine::GameObject* go = world.CreateGameObject("Planner");
        go->SetActive(false);
        auto* mgr = go->AddComponent<Oruvel::PlannerMgr>(true, workers);
        go->SetActive(true);
        std::vector<std::unique_ptr<TestBrain>> agents;
        for (int k = 0; k < kAgents; ++k) agents.push_back(Agent(k));
        // The callbacks hold two words, so copying them into requests allocates nothing, as a brain's
        // own callback does not.
        struct Loop {
            Oruvel::PlannerMgr* mgr;
            std::vector<std::unique_ptr<TestBrain>>* agents;
            std::vector<Oruvel::GoalCallback> callbacks;
            long long* delivered;
            long long* steps;
            bool reposting = true;
        } loop{mgr, &agents, {}, &delivered, &steps};
        for (size_t i = 0; i < agents.size(); ++i)
            loop.callbacks.push_back([l = &loop, i](Oruvel::IGoal* goal) {
                ++*l->delivered;
                if (goal) *l->steps += goal->GetPlan().Count();
                if (l->reposting) l->mgr->Plan((*l->agents)[i].get(), nullptr, nullptr, l->callbacks[i]);
            });
        auto& callbacks = loop.callbacks;
        auto deliver = [&](long long count) {
            long long target = delivered + count;
            while (delivered < target) mgr->Tick();
        };
        for (size_t i = 0; i < agents.size(); ++i) mgr->Plan(agents[i].get(), nullptr, nullptr, callbacks[i]);
        deliver(3 * kAgents);  // warm-up
        steps = 0;
        long long allocationsBefore = gAllocations.load();
        Clock::time_point start = Clock::now();
        for (auto _ : state) {
            deliver(kAgents);
            plans += kAgents;
        }
        seconds = Seconds(start);
        allocations = gAllocations.load() - allocationsBefore;
        loop.reposting = false;
        deliver(kAgents);  // the requests still out
    }
    Report(state, plans, steps, allocations, seconds);
    double rate = static_cast<double>(plans) / seconds;
    if (workers == 1) gWorkersBaseline = rate;
    if (gWorkersBaseline > 0) {
        state.counters["speedup"] = rate / gWorkersBaseline;
        state.counters["scaling"] = rate / gWorkersBaseline / workers;
    }
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

}  // namespace

BENCHMARK(BM_Search_Default)->UseRealTime();
BENCHMARK(BM_Search_EarlyExit)->UseRealTime();
BENCHMARK(BM_Search_NoReachCheck)->UseRealTime();
BENCHMARK(BM_Workers)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->MinTime(1.0);
