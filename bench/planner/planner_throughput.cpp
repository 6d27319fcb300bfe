// Plan search throughput: plans per second on one thread, the scaling of the planner manager's
// worker threads, and the allocations a plan costs once the pools are warm.
//
// The domains (planner_domains.h): the crafting world (21 actions over 30 conditions, plans of 4 to 8
// steps) and, for the workers, also the larger boolean workshop (searches of hundreds of nodes). A
// global operator new counts allocations.
//
// Ratios are to baselines measured in the same run: Search/* to Search/default. Workers/N measures
// N workers and one worker in turn, several rounds, and gives the ratio of the medians:
//   speedup = median plans/s with N workers / median plans/s with one;  scaling = speedup / N
// (target: scaling at least 0.85). The workers poll without sleeping, so N workers and the delivering
// thread want N + 1 idle cores: pin the run with taskset to cores that are free. cpu_scaling compares
// the workers' processor time per plan (one worker's over N's), which tells contention between the
// workers apart from cores taken by other programs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/game_object.h"
#include "engine/world.h"
#include "planner/oruvel_log.h"
#include "planner/planner.h"
#include "planner/planner_mgr.h"
#include "planner/search_node.h"
#include "planner_domains.h"
#include "support/allocation_count.h"

namespace {

using plannertest::TestBrain;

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

double gSearchBaseline = 0;  // plans per second of Search/default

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
    for (int k = 0; k < 4; ++k) agents.push_back(benchdomains::CraftingAgent(k));
    Oruvel::Planner planner(settings);
    for (int round = 0; round < 3; ++round)
        for (auto& a : agents) planner.Plan(a.get(), nullptr, nullptr, {});
    long long steps = 0, plans = 0;
    long long allocationsBefore = benchsupport::Allocations();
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
    Report(state, plans, steps, benchsupport::Allocations() - allocationsBefore, seconds);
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

// Agents for the workers: 64 of the crafting world's four kinds, or the workshop's eight eight times.
std::vector<std::unique_ptr<TestBrain>> WorkerAgents(bool workshop) {
    std::vector<std::unique_ptr<TestBrain>> agents;
    static const benchdomains::BooleanDomain kWorkshop = benchdomains::BooleanWorkshop();
    for (int k = 0; k < 64; ++k)
        agents.push_back(workshop ? kWorkshop.Brain(static_cast<size_t>(k) % kWorkshop.agents.size())
                                  : benchdomains::CraftingAgent(k));
    return agents;
}

struct Throughput {
    double plansPerSecond = 0;
    double workerCpuPerPlan = 0;  // seconds of the workers' processor time per plan
    long long plans = 0, steps = 0, allocations = 0;
};

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The planner manager with `workers` worker threads and the agents, each posting its next request as
// soon as the last one is delivered (on this thread), so the queue never runs dry; measured for about
// `seconds` after a warm-up.
Throughput MeasureWorkers(int workers, std::vector<std::unique_ptr<TestBrain>>& agents, double seconds) {
    Throughput out;
    long long delivered = 0;
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Planner");
    go->SetActive(false);
    auto* mgr = go->AddComponent<Oruvel::PlannerMgr>(true, workers);
    go->SetActive(true);
    // The callbacks hold two words, so copying them into requests allocates nothing, as a brain's own
    // callback does not.
    struct Loop {
        Oruvel::PlannerMgr* mgr;
        std::vector<std::unique_ptr<TestBrain>>* agents;
        std::vector<Oruvel::GoalCallback> callbacks;
        long long* delivered;
        long long* steps;
        bool reposting = true;
    } loop{mgr, &agents, {}, &delivered, &out.steps};
    for (size_t i = 0; i < agents.size(); ++i)
        loop.callbacks.push_back([l = &loop, i](Oruvel::IGoal* goal) {
            ++*l->delivered;
            if (goal) *l->steps += goal->GetPlan().Count();
            if (l->reposting) l->mgr->Plan((*l->agents)[i].get(), nullptr, nullptr, l->callbacks[i]);
        });
    auto deliver = [&](long long count) {
        long long target = delivered + count;
        while (delivered < target) mgr->Tick();
    };
    const long long batch = static_cast<long long>(agents.size());
    for (size_t i = 0; i < agents.size(); ++i)
        mgr->Plan(agents[i].get(), nullptr, nullptr, loop.callbacks[i]);
    deliver(3 * batch);  // warm-up
    out.steps = 0;
    const long long allocationsBefore = benchsupport::Allocations();
    const long long deliveredBefore = delivered;
    // The workers' processor time is the process's less this (delivering) thread's.
    const double cpuBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    Clock::time_point start = Clock::now();
    double elapsed = 0;
    do {
        deliver(batch);
        elapsed = Seconds(start);
    } while (elapsed < seconds);
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
    out.allocations = benchsupport::Allocations() - allocationsBefore;
    out.plans = delivered - deliveredBefore;
    out.plansPerSecond = static_cast<double>(out.plans) / elapsed;
    out.workerCpuPerPlan = cpu / static_cast<double>(out.plans);
    loop.reposting = false;
    deliver(batch);  // the requests still out
    return out;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// range(0) workers against one worker, in turns.
void Workers(benchmark::State& state, bool workshop) {
    Quiet quiet;
    const int workers = static_cast<int>(state.range(0));
    constexpr int kRounds = 5;
    constexpr double kWindow = 0.25;
    auto agents = WorkerAgents(workshop);
    std::vector<double> many, one, manyCpu, oneCpu;
    long long plans = 0, steps = 0, allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            if (workers > 1) {
                Throughput single = MeasureWorkers(1, agents, kWindow);
                one.push_back(single.plansPerSecond);
                oneCpu.push_back(single.workerCpuPerPlan);
            }
            Throughput t = MeasureWorkers(workers, agents, kWindow);
            many.push_back(t.plansPerSecond);
            manyCpu.push_back(t.workerCpuPerPlan);
            plans += t.plans;
            steps += t.steps;
            allocations += t.allocations;
            seconds += static_cast<double>(t.plans) / t.plansPerSecond;
        }
        state.SetIterationTime(seconds);
    }
    if (plans == 0) return;
    Report(state, plans, steps, allocations, seconds);
    const double manyRate = Median(many);
    state.counters["plans_per_s"] = manyRate;
    state.counters["worker_cpu_us_per_plan"] = Median(manyCpu) * 1e6;
    if (workers > 1) {
        const double oneRate = Median(one);
        state.counters["one_worker_plans_per_s"] = oneRate;
        state.counters["speedup"] = manyRate / oneRate;
        state.counters["scaling"] = manyRate / oneRate / workers;
        // Processor time per plan with one worker against with N: below 1 when the workers slow each
        // other down (locks, shared memory), whatever share of the cores the machine leaves them.
        state.counters["cpu_scaling"] = Median(oneCpu) / Median(manyCpu);
    }
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_Workers_Crafting(benchmark::State& state) {
    Workers(state, false);
}
void BM_Workers_Workshop(benchmark::State& state) {
    Workers(state, true);
}

}  // namespace

BENCHMARK(BM_Search_Default)->UseRealTime();
BENCHMARK(BM_Search_EarlyExit)->UseRealTime();
BENCHMARK(BM_Search_NoReachCheck)->UseRealTime();
BENCHMARK(BM_Workers_Crafting)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Workers_Workshop)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime();
