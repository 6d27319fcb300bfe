// The keyed priority queue: order and tie-breaks, removal by key against a model, head-changed events,
// the pruned search by priority, and subscribing from several threads.
#include "services/keyed_priority_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

using Scripts::KeyedPriorityQueue;

namespace {

using Queue = KeyedPriorityQueue<int, std::string, int>;

std::vector<std::string> Drain(Queue& q) {
    std::vector<std::string> out;
    while (q.Count() > 0) out.push_back(q.Dequeue());
    return out;
}

struct Op {
    enum Kind { Enqueue, Dequeue, Remove, Clear } kind;
    int key = 0;
    std::string value;
    int priority = 0;
};
Op E(int key, std::string value, int priority) {
    return {Op::Enqueue, key, std::move(value), priority};
}
Op D() {
    return {Op::Dequeue};
}
Op R(int key) {
    return {Op::Remove, key};
}

using Event = std::pair<std::string, std::string>;  // old head, new head ("" for none)

struct EventCase {
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<Op> ops;
    std::vector<Event> events;
};

class HeadChanged : public ::testing::TestWithParam<EventCase> {};

TEST_P(HeadChanged, RaisedOnlyWhenTheHeadChanges) {
    Queue q;
    std::vector<Event> seen;
    q.AddFirstElementChanged([&](const Queue& sender, const Queue::EventArgs& e) {
        EXPECT_EQ(&sender, &q);
        seen.emplace_back(e.OldFirstElement, e.NewFirstElement);
    });
    for (const Op& op : GetParam().ops) {
        switch (op.kind) {
            case Op::Enqueue:
                q.Enqueue(op.key, op.value, op.priority);
                break;
            case Op::Dequeue:
                q.Dequeue();
                break;
            case Op::Remove:
                q.Remove(op.key);
                break;
            case Op::Clear:
                q.Clear();
                break;
        }
    }
    EXPECT_EQ(seen, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Queue, HeadChanged,
    ::testing::Values(
        EventCase{"EnqueueIntoEmpty", {E(1, "a", 5)}, {{"", "a"}}},
        EventCase{"EnqueueBehindHead", {E(1, "a", 5), E(2, "b", 7)}, {{"", "a"}}},
        EventCase{"EnqueueBeforeHead", {E(1, "a", 5), E(2, "b", 3)}, {{"", "a"}, {"a", "b"}}},
        EventCase{"EqualPriorityTakesTheHead", {E(1, "a", 5), E(2, "b", 5)}, {{"", "a"}, {"a", "b"}}},
        EventCase{"DequeueReportsNoOldHead", {E(1, "a", 5), E(2, "b", 7), D()}, {{"", "a"}, {"", "b"}}},
        EventCase{"DequeueOfTheLastElementIsSilent", {E(1, "a", 5), D()}, {{"", "a"}}},
        EventCase{"DequeueOfEmptyIsSilent", {D()}, {}},
        EventCase{"RemoveOfTheHead", {E(1, "a", 5), E(2, "b", 7), R(1)}, {{"", "a"}, {"a", "b"}}},
        EventCase{"RemoveOfTheOnlyElement", {E(1, "a", 5), R(1)}, {{"", "a"}, {"a", ""}}},
        EventCase{"RemoveBehindHeadIsSilent", {E(1, "a", 5), E(2, "b", 7), R(2)}, {{"", "a"}}},
        EventCase{"RemoveOfMissingKeyIsSilent", {E(1, "a", 5), R(9)}, {{"", "a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueueEvents, UnsubscribedHandlersHearNothing) {
    Queue q;
    int calls = 0;
    const int token = q.AddFirstElementChanged([&](const Queue&, const Queue::EventArgs&) { ++calls; });
    q.Enqueue(1, "a", 1);
    q.RemoveFirstElementChanged(token);
    q.Enqueue(2, "b", 0);
    EXPECT_EQ(calls, 1);
}

TEST(QueueEvents, SubscribingFromManyThreadsKeepsEverySubscriber) {
    Queue q;
    std::atomic<int> calls{0};
    std::vector<int> tokens(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            tokens[t] = q.AddFirstElementChanged([&](const Queue&, const Queue::EventArgs&) { ++calls; });
        });
    for (auto& th : threads) th.join();
    q.Enqueue(1, "a", 1);
    EXPECT_EQ(calls.load(), 8);

    threads.clear();
    for (int t = 0; t < 8; ++t) threads.emplace_back([&, t] { q.RemoveFirstElementChanged(tokens[t]); });
    for (auto& th : threads) th.join();
    q.Enqueue(2, "b", 0);
    EXPECT_EQ(calls.load(), 8);
}

struct OrderCase {
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<std::pair<std::string, int>> enqueued;  // value, priority (keys are positions)
    std::vector<std::string> dequeued;
};

class QueueOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(QueueOrder, LowestPriorityLeavesFirst) {
    Queue q;
    int key = 0;
    for (const auto& [value, priority] : GetParam().enqueued) q.Enqueue(++key, value, priority);
    EXPECT_EQ(Drain(q), GetParam().dequeued);
}

INSTANTIATE_TEST_SUITE_P(
    Queue, QueueOrder,
    ::testing::Values(
        OrderCase{"Ascending", {{"c", 3}, {"a", 1}, {"b", 2}}, {"a", "b", "c"}},
        OrderCase{"TwoEqualSecondFirst", {{"a", 1}, {"b", 1}}, {"b", "a"}},
        OrderCase{"NewEqualRisesAboveEqualAncestors", {{"a", 1}, {"b", 1}, {"c", 1}}, {"c", "a", "b"}},
        OrderCase{"EqualsAfterALowerOne", {{"x", 0}, {"a", 4}, {"b", 4}}, {"x", "a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueueEmpty, PeekDequeueAndRemoveYieldEmpty) {
    Queue q;
    EXPECT_EQ(q.Peek(), "");
    EXPECT_EQ(q.Dequeue(), "");
    EXPECT_EQ(q.Remove(1), "");
    EXPECT_EQ(q.Count(), 0);
}

TEST(QueueRemove, MissingKeyChangesNothing) {
    Queue q;
    q.Enqueue(1, "a", 2);
    q.Enqueue(2, "b", 1);
    EXPECT_EQ(q.Remove(7), "");
    EXPECT_EQ(q.Count(), 2);
    EXPECT_EQ(Drain(q), (std::vector<std::string>{"b", "a"}));
}

// Heap by index: 1, 10, 2, 11, 12, 3, 4. Taking out 11 (index 4) moves 4 from the last slot into a subtree
// under 10, where it must rise.
TEST(QueueRemove, DeepReplacementSmallerThanItsNewParentRises) {
    Queue q;
    for (int p : {1, 10, 2, 11, 12, 3, 4}) q.Enqueue(p, std::to_string(p), p);
    EXPECT_EQ(q.Remove(11), "11");
    EXPECT_EQ(Drain(q), (std::vector<std::string>{"1", "2", "3", "4", "10", "12"}));
}

TEST(QueueRemove, RemovingTheLastSlotLeavesTheHeapWhole) {
    Queue q;
    for (int p : {1, 5, 2, 6}) q.Enqueue(p, std::to_string(p), p);  // 6 sits in the last slot
    EXPECT_EQ(q.Remove(6), "6");
    q.Enqueue(9, "9", 9);
    EXPECT_EQ(Drain(q), (std::vector<std::string>{"1", "2", "5", "9"}));
}

// Random enqueues, dequeues, removals and clears against a plain model; frequent equal priorities.
TEST(QueueModel, AgreesWithAModelOverARandomRun) {
    Queue q;
    std::map<int, std::pair<std::string, int>> model;  // key -> value, priority
    std::mt19937 rng(12345);
    int nextKey = 0;
    for (int step = 0; step < 20000; ++step) {
        const int roll = static_cast<int>(rng() % 100);
        if (roll < 45) {
            const int key = ++nextKey, priority = static_cast<int>(rng() % 20);
            q.Enqueue(key, "v" + std::to_string(key), priority);
            model[key] = {"v" + std::to_string(key), priority};
        } else if (roll < 70) {
            const std::string got = q.Dequeue();
            if (model.empty()) {
                ASSERT_EQ(got, "");
                continue;
            }
            int lowest = INT32_MAX;
            for (const auto& [k, vp] : model) lowest = std::min(lowest, vp.second);
            const int key = std::stoi(got.substr(1));
            ASSERT_TRUE(model.count(key)) << got;
            ASSERT_EQ(model[key].second, lowest) << "step " << step;
            model.erase(key);
        } else if (roll < 99) {
            const int key = nextKey > 0 ? 1 + static_cast<int>(rng() % nextKey) : 0;
            const std::string got = q.Remove(key);
            ASSERT_EQ(got, model.count(key) ? model[key].first : "") << "step " << step;
            model.erase(key);
        } else {
            q.Clear();
            model.clear();
        }
        ASSERT_EQ(q.Count(), static_cast<int>(model.size()));
    }
}

TEST(QueueClear, LeavesAUsableQueue) {
    Queue q;
    for (int k = 1; k <= 5; ++k) q.Enqueue(k, std::to_string(k), k);
    q.Clear();
    EXPECT_EQ(q.Peek(), "");
    q.Enqueue(9, "z", 3);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_EQ(q.Peek(), "z");
}

// Priorities 1..15 enqueued in order fill the heap level by level, so index i holds priority i. Pre-order
// from the head is 1 2 4 8 9 5 10 11 3 6 12 13 7 14 15; with a limit of 5 only 1 2 4 5 3 are visited.
class FindByPriority : public ::testing::Test {
protected:
    KeyedPriorityQueue<int, std::shared_ptr<int>, int> q;
    std::vector<int> visited;
    void SetUp() override {
        for (int p = 1; p <= 15; ++p) q.Enqueue(p, std::make_shared<int>(p), p);
    }
    auto Recorder(std::function<bool(int)> match) {
        return [this, match](const std::shared_ptr<int>& v) {
            visited.push_back(*v);
            return match(*v);
        };
    }
};

TEST_F(FindByPriority, VisitsOnlyElementsAtOrBeforeTheLimitInPreOrder) {
    EXPECT_EQ(q.FindByPriority(5, Recorder([](int) { return false; })), nullptr);
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 5, 3}));
}

TEST_F(FindByPriority, YieldsTheFirstMatchInPreOrder) {
    auto found = q.FindByPriority(7, Recorder([](int p) { return p == 3 || p == 5; }));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, 5);
}

TEST_F(FindByPriority, MatchBeyondTheLimitIsNotFound) {
    EXPECT_EQ(q.FindByPriority(4, Recorder([](int p) { return p == 6; })), nullptr);
    EXPECT_TRUE(std::all_of(visited.begin(), visited.end(), [](int p) { return p <= 4; }));
}

}  // namespace
