// Condition maps: the set operations, the buffer flip, the pool, typed reads and the locks.
#include "planner/precondition.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "planner/condition_vector.h"
#include "planner_fixture.h"
#include "support/test_world.h"

namespace plannertest {
namespace {

using Oruvel::ConditionEntry;

// One call of MissingDifference on self against other: stopAt is the count at which it stops, and
// expectedDifference lists the entries written up to then.
struct DifferenceCase {
    const char* name;
    Pairs self, other;
    int stopAt;
    int expectedCount;
    std::string expectedDifference;  // ToString of what was written
};

class MissingDifferenceTest : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(MissingDifferenceTest, CountsAndWritesTheEntriesThatDiffer) {
    const DifferenceCase& c = GetParam();
    Owned self(c.self), other(c.other), difference;
    // The comparison goes one way: an entry of self counts when other lacks its key or holds
    // another value, while keys found only in other are ignored.
    EXPECT_EQ(self->MissingDifference(*other, difference.get(), c.stopAt), c.expectedCount);
    EXPECT_EQ(difference->ToString(), c.expectedDifference);
}

// An Int32 1 and an int64_t 1 differ, since the kind is part of the value. With stopAt 2, a and b
// are counted and written, and c is never reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingDifferenceTest,
    ::testing::Values(
        DifferenceCase{"one_of_two",
                       {{"a", true}, {"b", 1}},
                       {{"a", true}, {"b", 2}},
                       Precondition::NoLimit,
                       1,
                       "'b':1"},
        DifferenceCase{"absent_in_other_counts", {{"a", true}}, {}, Precondition::NoLimit, 1, "'a':True"},
        DifferenceCase{"other_extra_keys_ignored", {}, {{"a", true}}, Precondition::NoLimit, 0, ""},
        DifferenceCase{"kinds_differ", {{"n", 1}}, {{"n", int64_t{1}}}, Precondition::NoLimit, 1, "'n':1"},
        DifferenceCase{"stops_when_reached", {{"a", 1}, {"b", 2}, {"c", 3}}, {}, 2, 2, "'a':1'b':2"},
        DifferenceCase{"stop_at_one", {{"a", 1}, {"b", 2}}, {}, 1, 1, "'a':1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit here is one to exceed, unlike stopAt above, which is one to reach. All three entries
// differ, so limit 0 returns 1 and limit 1 returns 2: a result above the limit means "more than
// that many", not the full count.
TEST(MissingDifference, ShortFormStopsOnceTheCountExceedsTheLimit) {
    Owned self({{"a", 1}, {"b", 2}, {"c", 3}}), other;
    EXPECT_EQ(self->MissingDifference(*other, 0), 1);
    EXPECT_EQ(self->MissingDifference(*other, 1), 2);
    EXPECT_EQ(self->MissingDifference(*other), 3);
    Owned same({{"a", 1}, {"b", 2}, {"c", 3}});
    EXPECT_EQ(self->MissingDifference(*same, 0), 0);
}

TEST(MissingDifference, PredicateSkipsEntriesAndSeesBothValues) {
    Owned self({{"a", 1}, {"b", 2}, {"c", 3}}), other({{"b", 5}}), difference;
    std::vector<std::string> seen;
    // Returning false leaves an entry out of both the count and the written difference. For a key
    // that other lacks, theirs is an empty value, which prints as nothing: a gives "a=1/" and b
    // gives "b=2/5".
    int n = self->MissingDifference(
        *other, difference.get(), Precondition::NoLimit,
        [&](std::string_view key, const Value& mine, const Value& theirs) {
            seen.push_back(std::string(key) + "=" + mine.ToString() + "/" + theirs.ToString());
            return key != "a";
        });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(difference->ToString(), "'b':2'c':3");
    EXPECT_EQ(seen, (std::vector<std::string>{"a=1/", "b=2/5", "c=3/"}));
}

// The expected answers of IsHasAny and IsHasAnyConflict for one pair of states. The two are
// independent: both can hold at once, through different keys, or neither.
struct ConflictCase {
    const char* name;
    Pairs self, other;
    bool hasAny, conflict;
};

class AnyAndConflictTest : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(AnyAndConflictTest, ComparesOtherEntriesWithSelf) {
    const ConflictCase& c = GetParam();
    Owned self(c.self), other(c.other);
    // True when at least one entry of other is in self with the same value; an empty other gives
    // false.
    EXPECT_EQ(self->IsHasAny(*other), c.hasAny);
    // A conflict needs the key on both sides with different values, so a key that self lacks is
    // none.
    EXPECT_EQ(self->IsHasAnyConflict(*other), c.conflict);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnyAndConflictTest,
    ::testing::Values(
        ConflictCase{"empty_other", {{"a", true}}, {}, false, false},
        ConflictCase{"one_equal", {{"a", true}, {"b", 1}}, {{"b", 1}}, true, false},
        ConflictCase{"different_value", {{"a", true}}, {{"a", false}}, false, true},
        ConflictCase{"key_missing_in_self", {{"a", true}}, {{"z", true}}, false, false},
        ConflictCase{"equal_and_conflicting", {{"a", true}, {"b", 1}}, {{"a", true}, {"b", 2}}, true, true},
        ConflictCase{"vectors_by_value",
                     {{"at", Oruvel::VectorValue({1, 2, 3})}},
                     {{"at", Oruvel::VectorValue({1, 2, 3})}},
                     true,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChangesCase {
    const char* name;
    Pairs changes;
    bool conflict;
};

class ConflictWithChangesTest : public ::testing::TestWithParam<ChangesCase> {};

// Self and other disagree on door and agree on light. The conflict on door stands when changes
// lack the key or set it to ajar, and is dropped when they hold closed, the value self has.
TEST_P(ConflictWithChangesTest, OnlyUnresolvedConflictsCount) {
    Owned self({{"door", "closed"}, {"light", true}}), other({{"door", "open"}, {"light", true}});
    Owned changes(GetParam().changes);
    EXPECT_EQ(self->IsHasAnyConflict(*changes, *other), GetParam().conflict);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConflictWithChangesTest,
    ::testing::Values(ChangesCase{"changes_lack_the_key", {}, true},
                      ChangesCase{"changes_keep_self_value", {{"door", "closed"}}, false},
                      ChangesCase{"changes_set_another_value", {{"door", "ajar"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// AdmitsAction is the three tests in one, and decides from the states' key summaries when it can:
// random states over a few keys (empty values, removals and reused states included) must give what the
// three tests give.
TEST(AdmitsAction, GivesWhatTheThreeTestsGive) {
    // The fixed seed makes a failing case number repeatable.
    std::mt19937 rng(5);
    const char* keys[] = {"a", "b", "c", "d", "e"};
    // Value() puts a key in the state with an empty value, which is not the same as leaving the
    // key out.
    const Value values[] = {Value(true), Value(false), Value(1), Value(), Value("x")};
    Precondition goalState, effectState, preconditionState;  // not from the pool: left flipped
    Precondition *goal = &goalState, *effects = &effectState, *preconditions = &preconditionState;
    auto fill = [&](Precondition& p) {
        p.Clear();
        for (const char* k : keys)
            if (rng() % 3 == 0) p.Set(k, values[rng() % 5]);
        // Removing after setting gives states from which a key has gone again, a case the key
        // summary has to survive.
        if (rng() % 4 == 0) p.Remove(keys[rng() % 5]);
        // A state differs from itself in nothing, so this empties it by way of the buffer flip
        // instead of Clear. The next fill then starts on the other buffer.
        if (rng() % 5 == 0) p.ReplaceWithMissingDifference(p, Precondition::NoLimit);
    };
    for (int i = 0; i < 5000; ++i) {
        fill(*goal);
        fill(*effects);
        fill(*preconditions);
        const bool withPreconditions = rng() % 2;
        // The action must give at least one goal entry, its preconditions must not contradict the
        // goal unless its effects restore the goal's value, and no effect may contradict the goal.
        // A null preconditions pointer stands for leaving out the middle test.
        const bool expected = effects->IsHasAny(*goal) &&
                              !(withPreconditions && goal->IsHasAnyConflict(*effects, *preconditions)) &&
                              !goal->IsHasAnyConflict(*effects);
        ASSERT_EQ(goal->AdmitsAction(*effects, withPreconditions ? preconditions : nullptr), expected)
            << "case " << i << ": goal " << goal->ToString() << " effects " << effects->ToString();
    }
}

TEST(ReplaceWithMissingDifference, FlipsBuffersAndKeepsOnlyTheSelection) {
    Owned goal({{"a", true}, {"b", 1}, {"c", "x"}}), effects({{"a", true}, {"c", "y"}});
    // A state from the pool may have been left on either buffer by its last user.
    const int first = goal->CurrentBufferIndex();
    // Entry a is met and drops out; b is absent from effects and c has another value there, so two
    // remain.
    EXPECT_EQ(goal->ReplaceWithMissingDifference(*effects), 2);
    EXPECT_EQ(goal->CurrentBufferIndex(), 1 - first);
    EXPECT_EQ(goal->ToString(), "'b':1'c':x");
    // The second call reads the buffer the first one wrote and writes the first buffer again.
    EXPECT_EQ(goal->ReplaceWithMissingDifference(*effects, 1), 1);
    EXPECT_EQ(goal->CurrentBufferIndex(), first);
    // The limit of 1 is reached at b, so c is dropped although it still differs. A limited call
    // therefore loses entries of the state itself.
    EXPECT_EQ(goal->ToString(), "'b':1");
    // Entries set afterwards land in the current buffer.
    goal->Set("d", 4);
    EXPECT_EQ(goal->ToString(), "'b':1'd':4");
}

// The state may be its own argument, which the random fill in the AdmitsAction test relies on.
TEST(ReplaceWithMissingDifference, AgainstItselfLeavesNothing) {
    Owned s({{"a", 1}});
    EXPECT_EQ(s->ReplaceWithMissingDifference(*s), 0);
    EXPECT_EQ(s->Count(), 0);
}

TEST(PreconditionEntries, KeepInsertionOrderThroughOverwriteAndRemove) {
    Owned s({{"a", 1}, {"b", 2}, {"c", 3}});
    s->Set("b", 20);
    s->Remove("a");
    s->Set("a", 10);
    s->Remove("missing");
    // Overwriting b keeps its place, and removing a closes the gap without reordering the rest.
    // Setting a again counts as a new entry, so it goes to the end.
    EXPECT_EQ(s->ToString(), "'b':20'c':3'a':10");
    EXPECT_TRUE(s->IsHasKey("a"));
    s->Clear();
    EXPECT_EQ(s->Count(), 0);
    EXPECT_FALSE(s->IsHasKey("a"));
}

TEST(PreconditionEntries, GrowPastTheDefaultSize) {
    Owned s;
    for (int i = 0; i < 3 * Precondition::DefaultSize; ++i) s->Set("key" + std::to_string(i), i);
    EXPECT_EQ(s->Count(), 3 * Precondition::DefaultSize);
    // Reads a key beyond the initial capacity. It exists as long as DefaultSize is at least 20,
    // since 3 * 20 entries run from key0 to key59.
    EXPECT_EQ(s->Get<int32_t>("key59"), 59);
}

TEST(PreconditionEntries, SetValuesReplacesAndGetValuesCopies) {
    Owned s({{"a", 1}});
    std::vector<ConditionEntry> values = {{"x", 0, Value(true)}, {"y", 0, Value(2)}};
    // The old entry a is gone afterwards: the values replace the contents and are not merged into
    // them.
    s->SetValues(values);
    EXPECT_EQ(s->ToString(), "'x':True'y':2");
    EXPECT_TRUE(s->IsHasKey("x"));  // the hash was recomputed, not taken from the entries
    std::vector<ConditionEntry> copy = s->GetValues();
    s->Set("x", false);
    EXPECT_TRUE(copy[0].Val.AsBoolean());
}

TEST(PreconditionGet, ReturnsDefaultsForAbsentKeysAndLogsWrongKinds) {
    qbtest::LogCapture log;
    Owned s({{"n", 3}, {"f", 1.5f}, {"t", "text"}, {"at", Oruvel::VectorValue({1, 2, 3})}});
    EXPECT_EQ(s->Get<int32_t>("n"), 3);
    EXPECT_EQ(s->Get<float>("f"), 1.5f);
    EXPECT_EQ(s->Get<std::string>("t"), "text");
    EXPECT_EQ(s->Get<engine::Vector3>("at"), engine::Vector3(1, 2, 3));
    EXPECT_EQ(s->Get<int32_t>("absent"), 0);
    EXPECT_FALSE(s->Get<bool>("absent"));
    EXPECT_EQ(s->Get<engine::Vector3>("absent"), engine::Vector3::zero());
    EXPECT_TRUE(s->Get("absent").empty());
    // An absent key gives the default silently; no error may have been logged up to here.
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());

    // A wrong kind also gives the default, but logs an error. The returned 0 alone does not tell
    // the two cases apart.
    EXPECT_EQ(s->Get<int32_t>("t"), 0);
    EXPECT_TRUE(log.Contains("[Oruvel]Precondition key 't' holds a String, not a Int32"));
    EXPECT_EQ(s->Get<engine::Vector3>("n"), engine::Vector3::zero());
    EXPECT_TRUE(log.Contains("holds a Int32, not a Vector3"));
}

TEST(PreconditionPool, InstantiateCopiesAndClearsRecycledStates) {
    // The exact count is expected whatever earlier tests in the process gave back to the pool.
    Precondition::WarmUp(4);
    EXPECT_EQ(Precondition::PoolCount(), 4);
    Precondition* used = State({{"a", 1}});
    used->SetName("old");
    used->Recycle();
    Precondition* again = Precondition::Instantiate();
    EXPECT_EQ(again, used);  // the pool is a stack
    EXPECT_EQ(again->Count(), 0);
    EXPECT_EQ(again->Name(), "");

    Owned source({{"x", true}});
    Precondition* copy = Precondition::Instantiate(source.get());
    EXPECT_EQ(copy->ToString(), "'x':True");
    Owned b({{"x", false}, {"y", 1}});
    // Add returns a new state in which the second operand wins on a shared key: x is true in
    // source and false in b, so the sum has false. Neither operand is changed.
    Precondition* sum = Precondition::Add(*source, *b);
    EXPECT_EQ(sum->ToString(), "'x':False'y':1");
    EXPECT_EQ(source->ToString(), "'x':True");
    // These three are plain pointers that the test owns, so it recycles them by hand; source and b
    // are recycled by their Owned.
    for (Precondition* p : {again, copy, sum}) p->Recycle();
}

TEST(PreconditionPool, SecondRecycleIsRefused) {
    qbtest::LogCapture log;
    // Starts from an empty pool, so the count of 1 below can only be p, taken back once.
    Precondition::WarmUp(0);
    Precondition* p = Precondition::Instantiate();
    p->Recycle();
    p->Recycle();
    EXPECT_EQ(Precondition::PoolCount(), 1);
    EXPECT_TRUE(log.Contains("recycled twice"));
    Precondition* a = Precondition::Instantiate();
    Precondition* b = Precondition::Instantiate();
    // Had the pool held p twice, both calls would have returned the same state, and two users
    // would have overwritten each other.
    EXPECT_NE(a, b);
    a->Recycle();
    b->Recycle();
}

// A worker reads and copies a world state while the main thread rewrites it, and two threads run
// the same operations on the same pair of states in opposite directions.
TEST(PreconditionLocks, ConcurrentReadersWritersAndOppositeDirections) {
    Owned world({{"hp", 0}, {"ammo", true}});
    Owned goal({{"hp", 5}, {"ammo", true}});
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        // Used by the reader alone; world and goal are the states both threads share.
        Owned scratch;
        while (!stop.load()) {
            Precondition* copy = world->Clone();
            goal->MissingDifference(*copy, scratch.get());
            copy->Recycle();
            // Runs against world->AddFromOther(*goal) in the main thread. If each call held its
            // own state's lock while waiting for the other's, the two threads could block each
            // other for good.
            goal->AddFromOther(*world);
            world->IsHasAnyConflict(*goal, *scratch);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        world->Set("hp", i % 7);
        world->AddFromOther(*goal);
        // Flips the buffers of world while the reader may be cloning it or comparing against it.
        if (i % 3 == 0) world->ReplaceWithMissingDifference(*goal);
    }
    // The reader has to be joined before the function ends, because it uses world and goal by
    // reference and their Owned recycle them on the way out.
    stop = true;
    reader.join();
    // The values depend on how the threads interleave, so none are checked: the test passes by
    // finishing, without a deadlock or a crash.
    SUCCEED();
}

}  // namespace
}  // namespace plannertest
