// The serializable dictionary against an ordinary map over long random runs, its growth through the
// prime table, slot reuse and slot-aligned copies, errors, enumeration after changes, the pair view, and
// the stored form with its checks.
#include "services/serializable_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "services/prime_helper.h"
#include "services/serializable_dictionary_field.h"

using Scripts::PrimeHelper;
using Scripts::SerializableDictionary;

namespace {

// Every key lands in one of three chains, so removal from the middle of a chain is exercised often.
struct CollidingComparer {
    bool Equals(int a, int b) const { return a == b; }
    // For the non-negative keys used here the code is 0, 1 or 2: keys 4, 7 and 10 all give 1 and
    // share a chain, where Equals has to tell them apart.
    int32_t GetHashCode(int key) const { return key % 3; }
};

// Checks the dictionary against the model through its separate read paths: the count, the
// enumerator, the slot copies and the plain map. It returns void because the ASSERT macros leave
// the function with a bare return.
template <class Dict, class K>
void ExpectSameEntries(const Dict& dict, const std::unordered_map<K, int>& model) {
    ASSERT_EQ(dict.Count(), static_cast<int32_t>(model.size()));
    std::unordered_map<K, int> seen;
    // The emplace fails if the enumerator yields a key twice, which a plain assignment into the
    // map would hide.
    for (auto [key, value] : dict) ASSERT_TRUE(seen.emplace(key, value).second);
    ASSERT_EQ(seen, model);
    const auto keys = dict.Keys();
    const auto values = dict.Values();
    ASSERT_EQ(keys.size(), values.size());
    // Keys() and Values() also contain the freed slots, so their length can exceed the model's
    // size. Slots whose pair is in the model are counted instead.
    size_t live = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        auto it = model.find(keys[i]);
        if (it != model.end() && it->second == values[i]) ++live;
    }
    ASSERT_EQ(live, model.size());
    const auto plain = dict.AsDictionary();
    ASSERT_EQ(plain.size(), model.size());
    for (const auto& [key, value] : model) ASSERT_EQ(plain.at(key), value);
}

// Adds, replaces, removes, reads and clears at random against std::unordered_map, first growing to a few
// thousand entries (through several sizes of the prime table), then churning around that size.
template <class Dict, class MakeKey>
void RunAgainstModel(unsigned seed, int keySpace, MakeKey makeKey) {
    using K = decltype(makeKey(0));
    Dict dict;
    std::unordered_map<K, int> model;
    // The seed is fixed and the output of std::mt19937 is set by the standard, so a failing step
    // number can be reproduced.
    std::mt19937 rng(seed);
    for (int step = 0; step < 60000; ++step) {
        const K key = makeKey(static_cast<int>(rng() % keySpace));
        const int value = static_cast<int>(rng() % 1000);
        const bool growing = step < 15000;
        const int roll = static_cast<int>(rng() % 1000);
        // The roll picks the operation, with different shares per phase. A roll of 600 is a Set
        // while growing, since it lies below 700, but a Remove afterwards, between 450 and 700.
        // Add drops from 50 to 25 percent and Remove rises from 5 to 25, which turns growth into
        // churn.
        if (roll < (growing ? 500 : 250)) {
            // Presence is read from the model before the Add, because it decides whether the Add
            // has to throw. On a throw the model keeps its old value, so a later lookup also shows
            // whether the refused Add overwrote anything.
            const bool present = model.count(key) > 0;
            bool threw = false;
            try {
                dict.Add(key, value);
            } catch (const Scripts::ArgumentError&) {
                threw = true;
            }
            ASSERT_EQ(threw, present) << "step " << step;
            if (!present) model[key] = value;
        } else if (roll < (growing ? 700 : 450)) {
            dict.Set(key, value);
            model[key] = value;
        } else if (roll < (growing ? 750 : 700)) {
            ASSERT_EQ(dict.Remove(key), model.erase(key) > 0) << "step " << step;
        } else if (roll < 990) {
            int got = -1;
            const bool found = dict.TryGetValue(key, got);
            auto it = model.find(key);
            ASSERT_EQ(found, it != model.end()) << "step " << step;
            ASSERT_EQ(dict.ContainsKey(key), found);
            // Stored values lie between 0 and 999, so -7 can come from nowhere but the default
            // argument.
            ASSERT_EQ(dict.Get(key, -7), found ? it->second : -7);
            if (found) {
                ASSERT_EQ(got, it->second);
            }
        } else if (roll < 999) {
            // The model has to be scanned linearly for a value, and this branch takes just 9 rolls
            // in 1000.
            const bool any =
                std::any_of(model.begin(), model.end(), [&](const auto& kv) { return kv.second == value; });
            ASSERT_EQ(dict.ContainsValue(value), any) << "step " << step;
        } else if (!growing) {
            // A roll of 999 does nothing while growing, so the map is not emptied on its way up.
            // Over the 45000 later steps about 45 clears are to be expected, and the dictionary
            // must refill correctly after them.
            dict.Clear();
            model.clear();
        }
        ASSERT_EQ(dict.Count(), static_cast<int32_t>(model.size()));
        // The full comparison costs time in proportion to the size, so it runs on 12 of the 60000
        // steps, from 0 to 55000, while the count is checked on every step.
        if (step % 5000 == 0) ExpectSameEntries(dict, model);
    }
    ExpectSameEntries(dict, model);
}

TEST(DictionaryModel, IntKeys) {
    RunAgainstModel<SerializableDictionary<int, int>>(1, 6000, [](int i) { return i; });
}

TEST(DictionaryModel, IntKeysInFewChains) {
    // With 1500 possible keys in three chains, a chain can reach 500 entries. The key space is
    // smaller than in the other runs because lookups have to walk these chains.
    RunAgainstModel<SerializableDictionary<int, int, CollidingComparer>>(2, 1500, [](int i) { return i; });
}

TEST(DictionaryModel, TextKeys) {
    RunAgainstModel<SerializableDictionary<std::string, int>>(3, 6000,
                                                              [](int i) { return "k" + std::to_string(i); });
}

// One row of the growth table: the capacity given to the constructor, the number of distinct keys
// then added, and the bucket count expected at the end.
struct GrowthCase {
    // GoogleTest finds this friend through argument-dependent lookup and prints a row as, for
    // example, 100+108 instead of its raw bytes.
    friend void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.capacity << "+" << c.inserts; }
    int32_t capacity;
    int inserts;
    size_t buckets;
};

class DictionaryGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(DictionaryGrowth, TakesTheNextSizeFromThePrimeTable) {
    SerializableDictionary<int, int> dict(GetParam().capacity);
    for (int i = 0; i < GetParam().inserts; ++i) dict.Add(i, i);
    // The saved form exposes the bucket array, whose length shows the current table size.
    EXPECT_EQ(dict.Save().Buckets.size(), GetParam().buckets);
}

// Growth happens on the insert that finds the arrays full. Three slots take three keys; the fourth
// doubles 3 to 6 and rounds up to 7, the eighth turns 14 into 17, and the eighteenth turns 34 into
// 37. A requested capacity of 100 rounds to 107, and the 108th key turns 214 into 239.
INSTANTIATE_TEST_SUITE_P(Dictionary, DictionaryGrowth,
                         ::testing::Values(GrowthCase{0, 0, 3}, GrowthCase{0, 3, 3}, GrowthCase{0, 4, 7},
                                           GrowthCase{0, 8, 17}, GrowthCase{0, 18, 37},
                                           GrowthCase{100, 0, 107}, GrowthCase{100, 108, 239}));

struct PrimeCase {
    friend void PrintTo(const PrimeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // Held as a function so that the computation runs inside the test body and not while the cases
    // are being registered.
    std::function<int32_t()> compute;
    int32_t expected;
};

class Primes : public ::testing::TestWithParam<PrimeCase> {};

TEST_P(Primes, Size) {
    EXPECT_EQ(GetParam().compute(), GetParam().expected);
}

// The cases sit on the edges of the table: an entry returns itself, 432 moves on to 521, and
// 8000000 lies past the last entry, 7199369, so a prime has to be searched for. Doubling
// 1073741823 gives 2147483646, which still fits in an int32_t but has to be cut to the largest
// array length. The primality results are cast to 0 or 1 to share the integer field.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, Primes,
    ::testing::Values(PrimeCase{"ZeroGivesTheSmallest", [] { return PrimeHelper::GetPrime(0); }, 3},
                      PrimeCase{"TableEntryItself", [] { return PrimeHelper::GetPrime(431); }, 431},
                      PrimeCase{"NextTableEntry", [] { return PrimeHelper::GetPrime(432); }, 521},
                      PrimeCase{"LastTableEntry", [] { return PrimeHelper::GetPrime(7199369); }, 7199369},
                      PrimeCase{"PastTheTable", [] { return PrimeHelper::GetPrime(8000000); }, 8000017},
                      PrimeCase{"ExpandDoublesThenRounds", [] { return PrimeHelper::ExpandPrime(3); }, 7},
                      PrimeCase{"ExpandCapsAtTheLargestLength",
                                [] { return PrimeHelper::ExpandPrime(1073741823); },
                                PrimeHelper::kMaxPrimeArrayLength},
                      PrimeCase{"TwoIsPrime", [] { return int32_t(PrimeHelper::IsPrime(2)); }, 1},
                      PrimeCase{"OddSquareIsNot", [] { return int32_t(PrimeHelper::IsPrime(49)); }, 0},
                      PrimeCase{"OtherEvensAreNot", [] { return int32_t(PrimeHelper::IsPrime(4)); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ThreeEntries : public ::testing::Test {
protected:
    SerializableDictionary<std::string, int> dict;
    void SetUp() override {
        dict.Add("a", 1);
        dict.Add("b", 2);
        dict.Add("c", 3);
    }
    // Renders the entries as text in enumeration order, so a test can compare order, keys and
    // values in one step.
    std::vector<std::string> Enumerated() const {
        std::vector<std::string> out;
        for (auto [key, value] : dict) out.push_back(key + "=" + std::to_string(value));
        return out;
    }
};

TEST_F(ThreeEntries, EnumerateInInsertionOrder) {
    EXPECT_EQ(Enumerated(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
}

TEST_F(ThreeEntries, KeysAndValuesStaySlotAlignedAfterARemoval) {
    dict.Remove("b");
    // The freed slot stays in place with a default key and value, so index i means the same slot
    // in both copies and "c" keeps index 2.
    EXPECT_EQ(dict.Keys(), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(dict.Values(), (std::vector<int>{1, 0, 3}));
    EXPECT_FALSE(dict.ContainsValue(0));  // the freed slot's value is not an entry
}

TEST_F(ThreeEntries, AFreedSlotIsReusedBeforeTheArraysGrow) {
    dict.Remove("b");
    dict.Add("d", 4);
    // The saved Count covers the slots taken so far, freed ones included. It would be 4 if "d" had
    // been appended instead of taking slot 1.
    EXPECT_EQ(dict.Save().Count, 3);
    EXPECT_EQ(dict.Keys(), (std::vector<std::string>{"a", "d", "c"}));
    // Enumeration follows the slots, so after a reuse the newest entry appears in the middle and
    // insertion order no longer holds.
    EXPECT_EQ(Enumerated(), (std::vector<std::string>{"a=1", "d=4", "c=3"}));
}

TEST_F(ThreeEntries, SetReplacesAnExistingValue) {
    dict.Set("b", 20);
    dict.Set("e", 5);
    EXPECT_EQ(dict["b"], 20);
    EXPECT_EQ(dict["e"], 5);
    EXPECT_EQ(dict.Count(), 4);
}

TEST_F(ThreeEntries, PairView) {
    using Pair = std::pair<std::string, int>;
    EXPECT_TRUE(dict.Contains(Pair{"a", 1}));
    EXPECT_FALSE(dict.Contains(Pair{"a", 2}));
    // Contains compares the value as well, but this Remove succeeds although "b" holds 2 and not
    // 99.
    EXPECT_TRUE(dict.Remove(Pair{"b", 99}));  // by key alone
    EXPECT_FALSE(dict.ContainsKey("b"));
    dict.Add(Pair{"z", 26});
    std::vector<Pair> out(5);
    dict.CopyTo(out, 1);
    // "z" took the slot freed by "b", so it is copied between "a" and "c". Copying three entries
    // from index 1 leaves elements 0 and 4 untouched.
    EXPECT_EQ(out, (std::vector<Pair>{{}, {"a", 1}, {"z", 26}, {"c", 3}, {}}));
}

TEST(DictionaryFromAMap, AddsThePairsInTheSourcesOrder) {
    // The std::map sorts its keys, so the source order is a, b, c whatever the order of the
    // initializer.
    const std::map<std::string, int> sorted = {{"b", 2}, {"a", 1}, {"c", 3}};
    SerializableDictionary<std::string, int> dict(sorted);
    EXPECT_EQ(dict.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    const std::vector<std::pair<std::string, int>> repeated = {{"x", 1}, {"x", 2}};
    using Dict = SerializableDictionary<std::string, int>;
    // The alias keeps the comma of the template arguments out of the macro, which would otherwise
    // split there. The second "x" is refused just as a repeated Add would be.
    EXPECT_THROW(Dict{repeated}, Scripts::ArgumentError);
}

struct ErrorCase {
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::function<void(SerializableDictionary<std::string, int>&)> act;
    // A pointer, because std::type_info cannot be copied into the row.
    const std::type_info* type;
    std::string message;
};

class DictionaryErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DictionaryErrors, ReachTheCaller) {
    SerializableDictionary<std::string, int> dict;
    dict.Add("a", 1);
    dict.Add("b", 2);
    try {
        GetParam().act(dict);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The typeid of a reference to a polymorphic object gives its dynamic type, so the exact
        // class has to match. A catch clause for a base class would also accept derived errors.
        EXPECT_EQ(typeid(e), *GetParam().type);
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // The refused call must leave both entries in place.
    EXPECT_EQ(dict.Count(), 2);
}

using Pairs = std::vector<std::pair<std::string, int>>;

INSTANTIATE_TEST_SUITE_P(
    Dictionary, DictionaryErrors,
    ::testing::Values(
        ErrorCase{"AddOfAPresentKey", [](auto& d) { d.Add("a", 5); }, &typeid(Scripts::ArgumentError),
                  "Key already exists: a"},
        ErrorCase{"ReadOfAMissingKey", [](auto& d) { (void)d["zz"]; }, &typeid(Scripts::KeyNotFoundError),
                  "The given key was not present in the dictionary: zz"},
        ErrorCase{"NegativeCapacity", [](auto&) { SerializableDictionary<std::string, int> bad(-1); },
                  &typeid(Scripts::ArgumentOutOfRangeError), "Non-negative number required: capacity"},
        ErrorCase{"NegativeMinimumSize", [](auto&) { PrimeHelper::GetPrime(-1); },
                  &typeid(Scripts::ArgumentError), "min < 0"},
        ErrorCase{"CopyToBeforeTheArray",
                  [](auto& d) {
                      Pairs out(2);
                      d.CopyTo(out, -1);
                  },
                  &typeid(Scripts::ArgumentOutOfRangeError), "index = -1 array.Length = 2"},
        ErrorCase{"CopyToPastTheArray",
                  [](auto& d) {
                      Pairs out(2);
                      d.CopyTo(out, 3);
                  },
                  &typeid(Scripts::ArgumentOutOfRangeError), "index = 3 array.Length = 2"},
        ErrorCase{
            "CopyToWithoutRoom",
            [](auto& d) {
                Pairs out(2);
                // Index 1 lies inside the array, but one free place cannot hold two entries. That
                // is a different error from an index outside the array.
                d.CopyTo(out, 1);
            },
            &typeid(Scripts::ArgumentError),
            "The number of elements in the dictionary (2) is greater than the available space from index to "
            "the end of the destination array 2."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryErrors, MissingKeysAreRefused) {
    // A shared_ptr key can be null, which lets these calls reach the null-key check that a
    // std::string key cannot trigger.
    SerializableDictionary<std::shared_ptr<int>, int> dict;
    const std::vector<std::function<void()>> acts = {
        [&] { dict.Add(nullptr, 1); },       [&] { dict.Set(nullptr, 1); },
        [&] { dict.Remove(nullptr); },       [&] { (void)dict.ContainsKey(nullptr); },
        [&] { (void)dict.Get(nullptr, 0); },
    };
    for (size_t i = 0; i < acts.size(); ++i) {
        try {
            acts[i]();
            // ADD_FAILURE does not leave the test, so one call that fails to throw does not keep
            // the remaining ones from being tried.
            ADD_FAILURE() << "act " << i << " did not fail";
        } catch (const Scripts::ArgumentNullError& e) {
            EXPECT_EQ(e.ParamName(), "key");
        }
    }
    auto key = std::make_shared<int>(1);
    dict.Add(key, 5);
    EXPECT_EQ(dict[key], 5);
}

// A change to apply during enumeration, and whether the enumerator's next step has to fail because
// of it.
struct ChangeCase {
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::function<void(SerializableDictionary<std::string, int>&)> change;
    bool fails;
};

class EnumerationAfterChange : public ::testing::TestWithParam<ChangeCase> {};

// Three Adds: version 3. The enumerator has stepped onto the first entry when the change comes.
TEST_P(EnumerationAfterChange, NextStepFailsOnlyAfterARealChange) {
    SerializableDictionary<std::string, int> dict;
    dict.Add("a", 1);
    dict.Add("b", 2);
    dict.Add("c", 3);
    auto e = dict.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    GetParam().change(dict);
    if (!GetParam().fails) {
        EXPECT_NO_THROW(e.MoveNext());
        return;
    }
    try {
        e.MoveNext();
        FAIL() << "no error";
    } catch (const Scripts::InvalidOperationError& err) {
        // The expected text fixes the version at 4, so each failing change, Clear included, has to
        // raise it by exactly one.
        EXPECT_EQ(std::string(err.what()), "Enumerator version 3 != Dictionary version 4");
    }
}

// Replacing the value of a present key counts as a change although no slot moves. Removing an
// absent key and plain reads leave the version alone, so an enumeration may continue past them.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, EnumerationAfterChange,
    ::testing::Values(ChangeCase{"Add", [](auto& d) { d.Add("d", 4); }, true},
                      ChangeCase{"SetOfAPresentKey", [](auto& d) { d.Set("a", 9); }, true},
                      ChangeCase{"Remove", [](auto& d) { d.Remove("b"); }, true},
                      ChangeCase{"Clear", [](auto& d) { d.Clear(); }, true},
                      ChangeCase{"RemoveOfAMissingKey", [](auto& d) { d.Remove("zz"); }, false},
                      ChangeCase{"Reads",
                                 [](auto& d) {
                                     int v;
                                     d.TryGetValue("a", v);
                                     (void)d.ContainsValue(2);
                                     (void)d.Keys();
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryEnumerator, ResetStartsAgainFromTheFirstSlot) {
    SerializableDictionary<std::string, int> dict;
    dict.Add("a", 1);
    dict.Add("b", 2);
    auto e = dict.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    ASSERT_TRUE(e.MoveNext());
    ASSERT_FALSE(e.MoveNext());
    // Reset works even after the end was reached, as nothing has changed the dictionary since the
    // enumerator was made.
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current().first, "a");
}

TEST(DictionaryEnumerator, RangeForFailsTooWhenTheLoopChangesTheMap) {
    SerializableDictionary<std::string, int> dict;
    dict.Add("a", 1);
    dict.Add("b", 2);
    // The Set on the first entry raises the version, so the loop throws when it steps to the
    // second.
    EXPECT_THROW(
        {
            for (auto [key, value] : dict) dict.Set(key, value + 1);
        },
        Scripts::InvalidOperationError);
}

TEST(DictionaryBooleans, ValuesAreHandedOutByReference) {
    SerializableDictionary<std::string, bool> facts;
    facts.Set("armed", true);
    facts.Set("hurt", false);
    // std::vector<bool> hands out proxies instead of real references, which makes bool the value
    // type worth testing here.
    const bool& armed = facts["armed"];
    EXPECT_TRUE(armed);
    // The default is the opposite of the stored value, so a lookup that missed would show.
    EXPECT_FALSE(facts.Get("hurt", true));
}

// The stored form, as a scene file holds it.
class StoredForm : public ::testing::Test {
protected:
    using Dict = SerializableDictionary<std::string, int>;
    using Codec = engine::FieldCodec<Dict>;
    engine::FieldContext ctx;

    // Five live entries and one free slot: six inserts fill slots 0 to 5, then removing "k2" frees
    // slot 2. The free slot makes the free list part of what is stored.
    static Dict Sample() {
        Dict d;
        for (int i = 0; i < 6; ++i) d.Add("k" + std::to_string(i), i * 10);
        d.Remove("k2");
        return d;
    }
    static nlohmann::json Write(const Dict& d) {
        nlohmann::json j;
        Codec::Write(d, j);
        return j;
    }
};

TEST_F(StoredForm, RoundTripKeepsSlotsAndStaysWritable) {
    const Dict original = Sample();
    const nlohmann::json stored = Write(original);
    EXPECT_EQ(stored["_Keys"].size(), 6u);  // trimmed to the slots in use
    Dict restored;
    std::string error;
    ASSERT_TRUE(Codec::Read(stored, restored, ctx, error)) << error;
    // Comparing the slot copies checks positions too, including the blank left in slot 2.
    EXPECT_EQ(restored.Keys(), original.Keys());
    EXPECT_EQ(restored["k5"], 50);
    EXPECT_FALSE(restored.ContainsKey("k2"));
    // The first insert takes the freed slot; the next ones fill the arrays and then grow them.
    for (int i = 10; i < 40; ++i) restored.Add("n" + std::to_string(i), i);
    EXPECT_EQ(restored.Keys()[2], "n10");
    // Five restored entries plus the 30 new ones. Reaching 35 needs both the free list and the
    // growth to work on restored data.
    EXPECT_EQ(restored.Count(), 35);
    EXPECT_EQ(restored["n39"], 39);
    EXPECT_EQ(restored["k0"], 0);
}

TEST_F(StoredForm, HashCodesFromAnotherHashAreRecomputed) {
    // The form is consistent in itself: codes 3 and 4 modulo three buckets give buckets 0 and 1,
    // which point at slots 0 and 1. The codes do not come from the dictionary's own hash, so the
    // lookups below depend on their being rebuilt from the keys.
    nlohmann::json stored = {{"_Buckets", {0, 1, -1}}, {"_HashCodes", {3, 4, -1}}, {"_Next", {-1, -1, -1}},
                             {"_Keys", {"x", "y"}},    {"_Values", {1, 2}},        {"_Count", 2},
                             {"_Version", 2},          {"_FreeList", -1},          {"_FreeCount", 0}};
    Dict restored;
    std::string error;
    ASSERT_TRUE(Codec::Read(stored, restored, ctx, error)) << error;
    EXPECT_EQ(restored["x"], 1);
    EXPECT_EQ(restored["y"], 2);
}

struct DamageCase {
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // Takes the document by reference, so a case can edit one field or replace the whole value.
    std::function<void(nlohmann::json&)> damage;
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DamagedStoredForm : public StoredForm, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoredForm, IsRefusedAndLeavesTheTargetAlone) {
    nlohmann::json stored = Write(Sample());
    GetParam().damage(stored);
    Dict target;
    // The target starts with an entry of its own, so a read that filled it partly before finding
    // the damage would be noticed.
    target.Add("keep", 1);
    std::string error;
    EXPECT_FALSE(Codec::Read(stored, target, ctx, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(target.Keys(), std::vector<std::string>{"keep"});
}

// Each case breaks one rule of the form. A next index of 0 in slot 0 makes that slot follow
// itself, a free count of 2 contradicts the single slot freed by "k2", and dropping a key leaves
// five for six slots in use. Copying key 0 over key 1 stores "k0" twice.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, DamagedStoredForm,
    ::testing::Values(DamageCase{"BucketPointsPastTheSlots",
                                 [](auto& j) {
                                     // Buckets holding -1 are empty and stay so; the used ones are
                                     // sent to slot 999, far beyond the six slots.
                                     for (auto& b : j["_Buckets"])
                                         if (b != -1) b = 999;
                                 }},
                      DamageCase{"ChainLoops", [](auto& j) { j["_Next"][0] = 0; }},
                      DamageCase{"FreeListMiscounted", [](auto& j) { j["_FreeCount"] = 2; }},
                      DamageCase{"KeysShorterThanTheSlotsInUse",
                                 [](auto& j) { j["_Keys"].erase(j["_Keys"].size() - 1); }},
                      DamageCase{"ArraysOfDifferentLengths", [](auto& j) { j["_Next"].push_back(-1); }},
                      DamageCase{"CountPastTheArrays", [](auto& j) { j["_Count"] = 1000; }},
                      DamageCase{"KeyStoredTwice", [](auto& j) { j["_Keys"][1] = j["_Keys"][0]; }},
                      DamageCase{"NotAnObject", [](auto& j) { j = nlohmann::json::array(); }},
                      DamageCase{"TextWhereAnIndexBelongs", [](auto& j) { j["_FreeList"] = "x"; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
