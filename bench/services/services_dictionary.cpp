// Lookups and inserts of the serializable dictionary as a ratio to std::unordered_map, measured in the
// same run on the same keys: ratio = dictionary time / unordered_map time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/serializable_dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

template <class K>
std::vector<K> MakeKeys(int n);
template <>
std::vector<int> MakeKeys<int>(int n) {
    // The fixed seed gives the same keys in each run, and the mask clears the top bit, so none is
    // negative.
    std::vector<int> keys(n);
    std::mt19937 rng(11);
    for (auto& k : keys) k = static_cast<int>(rng() & 0x7FFFFFFF);
    return keys;
}
template <>
std::vector<std::string> MakeKeys<std::string>(int n) {
    std::vector<std::string> keys;
    // Distinct keys sharing a prefix: i = 2 gives fact_15838. The largest product at 100000 keys
    // is 791892081, which fits an int; from i = 271182 it would overflow.
    for (int i = 0; i < n; ++i) keys.push_back("fact_" + std::to_string(i * 7919));
    return keys;
}

// Keys in a shuffled order for the lookups.
template <class K>
std::vector<K> Shuffled(std::vector<K> keys) {
    std::mt19937 rng(13);
    std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
}

// Probes are the inserted keys themselves, so this times hits and no misses. Both containers are
// filled outside the timed loop.
template <class K>
void BM_Lookup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto keys = MakeKeys<K>(n);
    const auto probes = Shuffled(keys);
    Scripts::SerializableDictionary<K, int> dict;
    std::unordered_map<K, int> map;
    for (int i = 0; i < n; ++i) {
        dict.Add(keys[i], i);
        map.emplace(keys[i], i);
    }
    double ours = 0, base = 0;
    // Both loops add into this sum, which is consumed at the end, so the compiler cannot drop the
    // lookups.
    int64_t sum = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const K& k : probes) {
            int v;
            if (dict.TryGetValue(k, v)) sum += v;
        }
        auto t1 = Clock::now();
        for (const K& k : probes) {
            auto it = map.find(k);
            if (it != map.end()) sum += it->second;
        }
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        base += Seconds(t1, t2);
        // Reported time and items per second are the dictionary's alone; the map shows only in the
        // ratio.
        state.SetIterationTime(Seconds(t0, t1));
    }
    benchmark::DoNotOptimize(sum);
    // Totals over all iterations, not a mean of ratios: 3 ms against 2 ms gives 1.5.
    state.counters["ratio"] = ours / base;
    state.SetItemsProcessed(state.iterations() * n);
}

// Each iteration starts both containers empty with no reserve, so growth is part of the cost.
template <class K>
void BM_Insert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto keys = MakeKeys<K>(n);
    double ours = 0, base = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            Scripts::SerializableDictionary<K, int> dict;
            for (int i = 0; i < n; ++i) dict.Set(keys[i], i);
            benchmark::DoNotOptimize(dict.Count());
        }
        auto t1 = Clock::now();
        {
            std::unordered_map<K, int> map;
            for (int i = 0; i < n; ++i) map.insert_or_assign(keys[i], i);
            benchmark::DoNotOptimize(map.size());
        }
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        base += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["ratio"] = ours / base;
    state.SetItemsProcessed(state.iterations() * n);
}

// Manual time is needed because each iteration runs both containers; wall time would mix the map's
// work into the result.
BENCHMARK(BM_Lookup<int>)->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(BM_Lookup<std::string>)->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(BM_Insert<int>)->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(BM_Insert<std::string>)->Arg(1000)->Arg(100000)->UseManualTime();

}  // namespace
