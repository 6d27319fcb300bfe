// The frontier heap: order, the tie-break rules, removal and the fixed capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "planner/fast_priority_queue.h"

namespace plannertest {
namespace {

struct Item {
    std::string name;
    int QueueIndex = 0;
    float Priority = 0;
};

using Queue = Oruvel::FastPriorityQueue<Item>;

std::string Drain(Queue& q) {
    std::string out;
    while (Item* i = q.Dequeue()) out += i->name;
    return out;
}

struct OrderCase {
    const char* name;
    std::vector<std::pair<const char*, float>> items;  // enqueued in this order
    std::string expected;                              // names in dequeue order
};

class FrontierOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FrontierOrderTest, DequeuesByPriorityWithTheSiftingTieBreaks) {
    std::vector<Item> items;
    for (auto& [n, p] : GetParam().items) items.push_back({n});
    Queue q(8);
    for (size_t i = 0; i < items.size(); ++i) ASSERT_TRUE(q.Enqueue(&items[i], GetParam().items[i].second));
    EXPECT_TRUE(q.IsValidQueue());
    EXPECT_EQ(Drain(q), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontierOrderTest,
    ::testing::Values(OrderCase{"by_priority", {{"c", 3}, {"a", 1}, {"b", 2}}, "abc"},
                      // A newly queued equal item rises above the equal items on its path to the root.
                      OrderCase{"equal_newest_first_at_the_root", {{"a", 1}, {"b", 1}}, "ba"},
                      // After a's removal, c (last slot) is sifted down from the root and does not pass its
                      // equal child b, so c comes out before b although b was queued earlier.
                      OrderCase{"sift_down_does_not_pass_equals", {{"a", 0}, {"b", 1}, {"c", 1}}, "acb"},
                      OrderCase{"three_equal", {{"a", 1}, {"b", 1}, {"c", 1}}, "cba"},
                      // d rises above b on its way up, but b takes the root when a leaves.
                      OrderCase{
                          "equal_below_a_smaller_root", {{"a", 0}, {"b", 2}, {"c", 2}, {"d", 2}}, "abcd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Frontier, RemoveAndUpdatePriorityKeepTheHeap) {
    std::vector<Item> items = {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}};
    Queue q(5);
    float priorities[] = {5, 3, 4, 1, 2};
    for (int i = 0; i < 5; ++i) q.Enqueue(&items[i], priorities[i]);
    q.Remove(&items[3]);  // d, the root
    EXPECT_FALSE(q.Contains(&items[3]));
    q.Remove(&items[3]);  // no longer queued: nothing happens
    EXPECT_EQ(q.Count(), 4);
    q.UpdatePriority(&items[0], 0);  // a moves to the front
    q.UpdatePriority(&items[4], 9);  // e to the back
    EXPECT_TRUE(q.IsValidQueue());
    EXPECT_EQ(q.First(), &items[0]);
    EXPECT_EQ(Drain(q), "abce");
}

// Random queueing, removal and new priorities (all distinct, so that the order is the priorities'):
// whatever moves items around keeps their slots and priorities together.
TEST(Frontier, RandomChangesDequeueInPriorityOrder) {
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<Item> items(40);
        Queue q(40);
        std::map<float, Item*> expected;
        std::vector<int> unused(200);
        std::iota(unused.begin(), unused.end(), 0);
        std::shuffle(unused.begin(), unused.end(), rng);
        auto fresh = [&] {
            const float p = static_cast<float>(unused.back());
            unused.pop_back();
            return p;
        };
        for (int step = 0; step < 120; ++step) {
            Item& item = items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng)];
            const float priority = fresh();
            if (!q.Contains(&item)) {
                ASSERT_TRUE(q.Enqueue(&item, priority));
            } else if (std::bernoulli_distribution(0.5)(rng)) {
                expected.erase(item.Priority);
                q.Remove(&item);
                continue;
            } else {
                expected.erase(item.Priority);
                q.UpdatePriority(&item, priority);
            }
            expected[priority] = &item;
        }
        ASSERT_TRUE(q.IsValidQueue());
        for (const auto& [priority, item] : expected) ASSERT_EQ(q.Dequeue(), item) << "round " << round;
        EXPECT_EQ(q.Count(), 0);
    }
}

TEST(Frontier, FullQueueRefusesAndResizeKeepsTheFirstSlots) {
    std::vector<Item> items = {{"a"}, {"b"}, {"c"}};
    Queue q(2);
    EXPECT_EQ(q.MaxSize(), 2);
    EXPECT_TRUE(q.Enqueue(&items[0], 1));
    EXPECT_TRUE(q.Enqueue(&items[1], 2));
    EXPECT_FALSE(q.Enqueue(&items[2], 0));
    EXPECT_FALSE(q.Contains(&items[2]));
    EXPECT_EQ(q.Count(), 2);

    q.Resize(1);
    EXPECT_EQ(q.MaxSize(), 1);
    EXPECT_EQ(q.Count(), 1);
    std::string slots;
    for (Item* i : q) slots += i->name;
    EXPECT_EQ(slots, "a");
    q.Clear();
    EXPECT_EQ(q.Dequeue(), nullptr);
}

}  // namespace
}  // namespace plannertest
