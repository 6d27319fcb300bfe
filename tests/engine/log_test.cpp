// The engine log: levels, listeners, stack texts, and whole lines from many threads.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "support/test_world.h"

using namespace engine;

namespace {

// Two captures listen at once, and the last check compares their messages, so a line that reached
// just one of them would fail the test.
TEST(EngineLog, LevelsReachEveryListenerWithStacksOnExceptions) {
    qbtest::LogCapture a, b;
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Exception("x");
    // An assertion that holds writes nothing, which is why six calls leave five entries.
    Log::Assert(true, "not written");
    Log::Assert(false, "a");
    auto entries = a.entries();
    // The size must be fatal when wrong, because the checks below index up to entries[4].
    ASSERT_EQ(entries.size(), 5u);
    const LogLevel levels[] = {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception,
                               LogLevel::Assert};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(entries[i].level, levels[i]);
    EXPECT_TRUE(entries[0].stackTrace.empty());
    EXPECT_FALSE(entries[3].stackTrace.empty());
    EXPECT_EQ(b.messages(), a.messages());
}

TEST(EngineLog, AListenerMayLogAndTheNestedEntryFollows) {
    qbtest::LogCapture capture;
    // Logging from inside a listener re-enters the log. The nested "inner" matches neither
    // condition, so the recursion ends after one level. The exception must not leave Log::Info or
    // stop later lines: "after" still arrives.
    int id = Log::AddListener([](const LogEntry& e) {
        if (e.message == "outer") Log::Info("inner");
        if (e.message == "throws") throw std::runtime_error("listener failed");
    });
    Log::Info("outer");
    Log::Info("throws");
    Log::Info("after");
    Log::RemoveListener(id);
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"outer", "inner", "throws", "after"}));
}

TEST(EngineLog, AListenerThatSwapsListenersMidLineChangesOnlyTheLinesAfter) {
    qbtest::LogCapture capture;
    std::vector<std::string> heard;
    // Both ids are captured by reference because AddListener returns them after the lambda exists;
    // swapper is set before "one" is logged.
    int late = 0;
    int swapper = 0;
    swapper = Log::AddListener([&](const LogEntry& e) {
        heard.push_back("swapper:" + e.message);
        Log::RemoveListener(swapper);
        late = Log::AddListener([&](const LogEntry& e2) { heard.push_back("late:" + e2.message); });
    });
    int after = Log::AddListener([&](const LogEntry& e) { heard.push_back("after:" + e.message); });
    Log::Info("one");
    Log::Info("two");
    Log::RemoveListener(late);
    Log::RemoveListener(after);
    // "one" still reaches the listener after the removed one and misses the newly added one. "two"
    // reaches late last, since it was added after the other.
    EXPECT_EQ(heard, (std::vector<std::string>{"swapper:one", "after:one", "after:two", "late:two"}));
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"one", "two"}));
}

TEST(EngineLog, LinesFromEightThreadsArriveWhole) {
    qbtest::LogCapture capture;
    // Keep kThreads at 10 or below: the check reads the thread number from a single character.
    constexpr int kThreads = 8, kLines = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Length and letter both depend on the thread (64 of 'a' for thread 0, 71 of 'h' for
            // thread 7), so text mixed from two lines shows up.
            std::string pad(64 + t, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i)
                Log::Info("T" + std::to_string(t) + ":" + std::to_string(i) + ":" + pad);
        });
    for (auto& th : threads) th.join();
    auto lines = capture.messages();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::set<std::string> seen(lines.begin(), lines.end());
    // A set drops duplicates, so equal sizes mean no line came twice.
    EXPECT_EQ(seen.size(), lines.size());
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        int t = line[1] - '0';
        // In "T3:17:ddd" the colon found is at index 2, the number starts at 3, and the padding at
        // 3 + 2 + 1 = 6.
        size_t colon = line.find(':', 2);
        ASSERT_EQ(line.substr(colon + 1 + std::to_string(next[t]).size() + 1), std::string(64 + t, 'a' + t))
            << line;
        ASSERT_EQ(std::stoi(line.substr(colon + 1)), next[t]) << "each thread's lines keep their order";
        ++next[t];
    }
}

}  // namespace
