// SerializableDictionary: a hash map whose whole state lives in plain arrays, so that a scene object can
// store it and get it back without rebuilding it.
//
//   DefaultKeyComparer<K>        key equality and a 32-bit hash from std::hash
//   SerializableDictionary<K, V, Comparer>
//     Add / Set / Remove / Clear                 changes (each one moves the version on)
//     operator[] / Get / TryGetValue / ContainsKey / ContainsValue    reads
//     Keys / Values                              slot-aligned copies (freed slots read as empty)
//     AsDictionary                               the live entries in an ordinary map
//     GetEnumerator / begin / end                live entries in slot order; fails once the map changed
//     Add / Contains / Remove / CopyTo (pairs)   the collection-of-pairs view
//     SerializedState / Save / Restore           the stored form and its checked restore
//
// Layout: buckets_[b] is the first slot of bucket b's chain; per slot, hashCodes_ (the key's hash with
// the sign bit cleared, -1 when free), next_ (the chain, or the free list for free slots), keys_ and
// values_. Slots are taken in order and freed slots are reused before the arrays grow, so while nothing
// is removed the entries enumerate in insertion order. Growth takes the next size from PrimeHelper.
//
// Errors reach the caller as exceptions (dictionary_errors.h). Not thread-safe.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ecs/value.h"
#include "services/dictionary_errors.h"
#include "services/prime_helper.h"

namespace Scripts {

template <class K>
struct DefaultKeyComparer {
    bool Equals(const K& a, const K& b) const { return a == b; }
    int32_t GetHashCode(const K& key) const {
        const uint64_t h = static_cast<uint64_t>(std::hash<K>{}(key));
        return static_cast<int32_t>(static_cast<uint32_t>(h ^ (h >> 32)));
    }
};

namespace dictionary_detail {

template <class K>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

// Keys that can be missing: pointers and shared objects.
template <class K>
bool IsMissing(const K& key) {
    if constexpr (std::is_pointer_v<K> || IsSharedPointer<K>::value)
        return key == nullptr;
    else
        return false;
}

// The text a message shows for a key.
template <class K>
std::string TextOf(const K& key) {
    if constexpr (std::is_same_v<K, bool>)
        return GameMain::ECS::Value(key).ToString();
    else if constexpr (std::is_integral_v<K>)
        return std::to_string(key);
    else if constexpr (std::is_constructible_v<GameMain::ECS::Value, const K&>)
        return GameMain::ECS::Value(key).ToString();
    else
        return "(key)";
}

// One array of keys or values. Each item sits in a cell of its own so that booleans are stored as
// plain bools (not packed bits) and can be handed out by reference like any other type.
template <class T>
class SlotArray {
public:
    T& operator[](size_t i) { return cells_[i].value; }
    const T& operator[](size_t i) const { return cells_[i].value; }
    size_t size() const { return cells_.size(); }
    void resize(size_t n) { cells_.resize(n); }
    void assign(size_t n, const T& value) { cells_.assign(n, Cell{value}); }
    // Copies of the first n items.
    std::vector<T> Prefix(size_t n) const {
        std::vector<T> items;
        items.reserve(n);
        for (size_t i = 0; i < n; ++i) items.push_back(cells_[i].value);
        return items;
    }
    void AssignFrom(std::vector<T>&& items) {
        cells_.clear();
        cells_.reserve(items.size());
        for (auto&& item : items) cells_.push_back(Cell{std::move(item)});
    }

private:
    struct Cell {
        T value{};
    };
    std::vector<Cell> cells_;
};

}  // namespace dictionary_detail

template <class K, class V, class Comparer = DefaultKeyComparer<K>>
class SerializableDictionary {
public:
    using Pair = std::pair<K, V>;
    // A live entry as enumeration hands it out.
    using Entry = std::pair<const K&, const V&>;

    // The stored form: the arrays and counters as they are, with keys_ and values_ trimmed to the
    // count_ slot positions in use (still slot-aligned, so the chains stay valid).
    struct SerializedState {
        std::vector<int32_t> Buckets, HashCodes, Next;
        std::vector<K> Keys;
        std::vector<V> Values;
        int32_t Count = 0, Version = 0, FreeList = -1, FreeCount = 0;
    };

    SerializableDictionary() : SerializableDictionary(0, Comparer{}) {}
    explicit SerializableDictionary(int32_t capacity) : SerializableDictionary(capacity, Comparer{}) {}
    explicit SerializableDictionary(Comparer comparer) : SerializableDictionary(0, std::move(comparer)) {}
    SerializableDictionary(int32_t capacity, Comparer comparer) : comparer_(std::move(comparer)) {
        if (capacity < 0) throw ArgumentOutOfRangeError("capacity", "Non-negative number required: capacity");
        Initialize(PrimeHelper::GetPrime(capacity));
    }
    // Sized for the source's count and filled by Add of each of its pairs in its order.
    template <class Map>
    requires requires(const Map& m) {
        m.size();
        m.begin()->first;
        m.begin()->second;
    }
    explicit SerializableDictionary(const Map& dictionary, Comparer comparer = Comparer{})
        : SerializableDictionary(static_cast<int32_t>(dictionary.size()), std::move(comparer)) {
        for (const auto& [key, value] : dictionary) Add(key, value);
    }

    int32_t Count() const { return count_ - freeCount_; }
    const Comparer& comparer() const { return comparer_; }
    bool IsReadOnly() const { return false; }

    // Fails with "Key already exists: " + key when the key is there.
    void Add(K key, V value) { Insert(std::move(key), std::move(value), true); }
    void Add(const Pair& pair) { Insert(K(pair.first), V(pair.second), true); }
    // The indexer's write: adds, or replaces the value of a present key.
    void Set(K key, V value) { Insert(std::move(key), std::move(value), false); }

    // The indexer's read: the value, or KeyNotFoundError carrying the key's text.
    const V& operator[](const K& key) const {
        const int32_t i = FindIndex(key);
        if (i < 0)
            throw KeyNotFoundError("The given key was not present in the dictionary: " +
                                   dictionary_detail::TextOf(key));
        return values_[i];
    }
    // The value, or defaultValue when the key is absent.
    V Get(const K& key, V defaultValue) const {
        const int32_t i = FindIndex(key);
        return i < 0 ? std::move(defaultValue) : values_[i];
    }
    bool TryGetValue(const K& key, V& value) const {
        const int32_t i = FindIndex(key);
        if (i < 0) {
            value = V{};
            return false;
        }
        value = values_[i];
        return true;
    }
    bool ContainsKey(const K& key) const { return FindIndex(key) >= 0; }
    // Over live slots only.
    bool ContainsValue(const V& value) const {
        for (int32_t i = 0; i < count_; ++i)
            if (hashCodes_[i] >= 0 && values_[i] == value) return true;
        return false;
    }
    // Key present with an equal value.
    bool Contains(const Pair& pair) const {
        const int32_t i = FindIndex(pair.first);
        return i >= 0 && values_[i] == pair.second;
    }

    // False when the key is absent.
    bool Remove(const K& key) {
        CheckKey(key);
        const int32_t h = HashOf(key);
        const int32_t b = h % static_cast<int32_t>(buckets_.size());
        int32_t last = -1;
        for (int32_t i = buckets_[b]; i >= 0; last = i, i = next_[i]) {
            if (hashCodes_[i] != h || !comparer_.Equals(keys_[i], key)) continue;
            if (last < 0)
                buckets_[b] = next_[i];
            else
                next_[last] = next_[i];
            hashCodes_[i] = -1;
            next_[i] = freeList_;
            keys_[i] = K{};
            values_[i] = V{};
            freeList_ = i;
            ++freeCount_;
            BumpVersion();
            return true;
        }
        return false;
    }
    // Removes by the pair's key, whatever its value.
    bool Remove(const Pair& pair) { return Remove(pair.first); }

    void Clear() {
        if (count_ == 0) return;
        std::fill(buckets_.begin(), buckets_.end(), -1);
        for (int32_t i = 0; i < count_; ++i) {
            hashCodes_[i] = -1;
            next_[i] = -1;
            keys_[i] = K{};
            values_[i] = V{};
        }
        freeList_ = -1;
        freeCount_ = 0;
        count_ = 0;
        BumpVersion();
    }

    // The first count_ slot positions; freed slots appear as empty entries.
    std::vector<K> Keys() const { return keys_.Prefix(static_cast<size_t>(count_)); }
    std::vector<V> Values() const { return values_.Prefix(static_cast<size_t>(count_)); }

    struct MapHash {
        Comparer comparer;
        size_t operator()(const K& key) const { return static_cast<size_t>(comparer.GetHashCode(key)); }
    };
    struct MapEqual {
        Comparer comparer;
        bool operator()(const K& a, const K& b) const { return comparer.Equals(a, b); }
    };
    using OrdinaryMap = std::unordered_map<K, V, MapHash, MapEqual>;
    // The live entries in an ordinary map with the same key equality.
    OrdinaryMap AsDictionary() const {
        OrdinaryMap map(static_cast<size_t>(Count()), MapHash{comparer_}, MapEqual{comparer_});
        for (int32_t i = 0; i < count_; ++i)
            if (hashCodes_[i] >= 0) map.emplace(keys_[i], values_[i]);
        return map;
    }

    // Copies the live pairs in slot order into array from index on.
    void CopyTo(std::vector<Pair>& array, int32_t index) const {
        const auto length = static_cast<int64_t>(array.size());
        if (index < 0 || index > length)
            throw ArgumentOutOfRangeError(
                "index", GameMain::ECS::Format("index = {0} array.Length = {1}", {index, length}));
        if (length - index < Count())
            throw ArgumentError(
                GameMain::ECS::Format("The number of elements in the dictionary ({0}) is greater than the "
                                      "available space from index to "
                                      "the end of the destination array {1}.",
                                      {Count(), length}));
        for (int32_t i = 0; i < count_; ++i)
            if (hashCodes_[i] >= 0) array[index++] = Pair(keys_[i], values_[i]);
    }

    // Walks the live slots in slot order. Each step fails with InvalidOperationError once the dictionary
    // changed after the enumerator was made; Reset starts again from slot 0.
    class Enumerator {
    public:
        explicit Enumerator(const SerializableDictionary& dictionary)
            : dictionary_(&dictionary), version_(dictionary.version_) {}
        bool MoveNext() {
            if (version_ != dictionary_->version_)
                throw InvalidOperationError(GameMain::ECS::Format(
                    "Enumerator version {0} != Dictionary version {1}", {version_, dictionary_->version_}));
            while (next_ < dictionary_->count_) {
                const int32_t i = next_++;
                if (dictionary_->hashCodes_[i] >= 0) {
                    current_ = i;
                    return true;
                }
            }
            current_ = -1;
            return false;
        }
        // The entry MoveNext stepped onto (only after it returned true).
        Entry Current() const { return Entry(dictionary_->keys_[current_], dictionary_->values_[current_]); }
        void Reset() {
            next_ = 0;
            current_ = -1;
        }

    private:
        const SerializableDictionary* dictionary_;
        int32_t version_;
        int32_t next_ = 0;
        int32_t current_ = -1;
    };
    Enumerator GetEnumerator() const { return Enumerator(*this); }

    // Range-for over the enumerator, with the same failure when the dictionary changes.
    class Iterator {
    public:
        Entry operator*() const { return enumerator_.Current(); }
        Iterator& operator++() {
            done_ = !enumerator_.MoveNext();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return done_; }

    private:
        friend class SerializableDictionary;
        explicit Iterator(const SerializableDictionary& dictionary) : enumerator_(dictionary) { ++*this; }
        Enumerator enumerator_;
        bool done_ = false;
    };
    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    SerializedState Save() const {
        return SerializedState{buckets_, hashCodes_, next_,     Keys(),    Values(),
                               count_,   version_,   freeList_, freeCount_};
    }

    // Takes a stored form as it is, after checking that its chains and free list are sound; the stored
    // hash codes are recomputed (and the chains rebuilt) if this comparer hashes the keys differently.
    // False, with the reason in `error` and the dictionary unchanged, for a form that does not hold up.
    bool Restore(SerializedState state, std::string& error) {
        SerializableDictionary restored(comparer_);
        if (!restored.Adopt(std::move(state), error)) return false;
        *this = std::move(restored);
        return true;
    }

private:
    void Initialize(int32_t size) {
        buckets_.assign(size, -1);
        hashCodes_.assign(size, -1);
        next_.assign(size, -1);
        keys_.assign(size, K{});
        values_.assign(size, V{});
        freeList_ = -1;
    }

    void BumpVersion() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1); }

    static void CheckKey(const K& key) {
        if (dictionary_detail::IsMissing(key)) throw ArgumentNullError("key");
    }
    int32_t HashOf(const K& key) const { return comparer_.GetHashCode(key) & 0x7FFFFFFF; }

    int32_t FindIndex(const K& key) const {
        CheckKey(key);
        const int32_t h = HashOf(key);
        for (int32_t i = buckets_[h % static_cast<int32_t>(buckets_.size())]; i >= 0; i = next_[i])
            if (hashCodes_[i] == h && comparer_.Equals(keys_[i], key)) return i;
        return -1;
    }

    void Insert(K&& key, V&& value, bool add) {
        CheckKey(key);
        const int32_t h = HashOf(key);
        int32_t b = h % static_cast<int32_t>(buckets_.size());
        for (int32_t i = buckets_[b]; i >= 0; i = next_[i]) {
            if (hashCodes_[i] != h || !comparer_.Equals(keys_[i], key)) continue;
            if (add) throw ArgumentError("Key already exists: " + dictionary_detail::TextOf(key), "key");
            values_[i] = std::move(value);
            BumpVersion();
            return;
        }
        int32_t index;
        if (freeCount_ > 0) {
            index = freeList_;
            freeList_ = next_[index];
            --freeCount_;
        } else {
            if (count_ == static_cast<int32_t>(hashCodes_.size())) {
                Resize(PrimeHelper::ExpandPrime(count_), false);
                b = h % static_cast<int32_t>(buckets_.size());
            }
            index = count_++;
        }
        hashCodes_[index] = h;
        next_[index] = buckets_[b];
        keys_[index] = std::move(key);
        values_[index] = std::move(value);
        buckets_[b] = index;
        BumpVersion();
    }

    void Resize(int32_t newSize, bool forceNewHashCodes) {
        buckets_.assign(newSize, -1);
        hashCodes_.resize(newSize, -1);
        next_.resize(newSize, -1);
        keys_.resize(newSize);
        values_.resize(newSize);
        if (forceNewHashCodes)
            for (int32_t i = 0; i < count_; ++i)
                if (hashCodes_[i] != -1) hashCodes_[i] = HashOf(keys_[i]);
        // Within a bucket, later slots come first.
        for (int32_t i = 0; i < count_; ++i)
            if (hashCodes_[i] >= 0) {
                const int32_t b = hashCodes_[i] % newSize;
                next_[i] = buckets_[b];
                buckets_[b] = i;
            }
    }

    // Restore's checks, on a fresh dictionary.
    bool Adopt(SerializedState s, std::string& error) {
        const auto n = static_cast<int64_t>(s.Buckets.size());
        auto fail = [&](const char* why) {
            error = why;
            return false;
        };
        if (n < 1 || static_cast<int64_t>(s.HashCodes.size()) != n ||
            static_cast<int64_t>(s.Next.size()) != n)
            return fail("_Buckets, _HashCodes and _Next must have one same, non-zero length");
        if (s.Count < 0 || s.Count > n) return fail("_Count is outside the arrays");
        if (static_cast<int64_t>(s.Keys.size()) < s.Count || static_cast<int64_t>(s.Keys.size()) > n ||
            static_cast<int64_t>(s.Values.size()) < s.Count || static_cast<int64_t>(s.Values.size()) > n)
            return fail("_Keys and _Values must cover the _Count slots in use");
        if (s.FreeCount < 0 || s.FreeCount > s.Count) return fail("_FreeCount is outside the slots in use");
        // Each slot in use must be on exactly one chain or on the free list, and each chain must end.
        std::vector<uint8_t> seen(static_cast<size_t>(s.Count), 0);
        auto walk = [&](int32_t head, bool freeList, int32_t bucket) {
            int32_t steps = 0;
            for (int32_t i = head; i != -1; i = s.Next[i]) {
                if (i < 0 || i >= s.Count || seen[i]) return -1;
                seen[i] = 1;
                if (freeList ? s.HashCodes[i] != -1 : (s.HashCodes[i] < 0 || s.HashCodes[i] % n != bucket))
                    return -1;
                ++steps;
            }
            return steps;
        };
        int64_t used = 0;
        for (int32_t b = 0; b < n; ++b) {
            const int32_t steps = walk(s.Buckets[b], false, b);
            if (steps < 0) return fail("a bucket chain is broken");
            used += steps;
        }
        if (walk(s.FreeList, true, -1) != s.FreeCount) return fail("the free list is broken");
        if (used + s.FreeCount != s.Count) return fail("a slot in use is on no chain");
        for (int32_t i = 0; i < s.Count; ++i)
            if (s.HashCodes[i] >= 0 && dictionary_detail::IsMissing(s.Keys[i]))
                return fail("a key is missing");

        buckets_ = std::move(s.Buckets);
        hashCodes_ = std::move(s.HashCodes);
        next_ = std::move(s.Next);
        keys_.AssignFrom(std::move(s.Keys));
        values_.AssignFrom(std::move(s.Values));
        // The live arrays keep their full length so that later inserts have room.
        keys_.resize(n);
        values_.resize(n);
        count_ = s.Count;
        version_ = s.Version;
        freeList_ = s.FreeList;
        freeCount_ = s.FreeCount;
        bool rehash = false;
        for (int32_t i = 0; i < count_ && !rehash; ++i)
            rehash = hashCodes_[i] >= 0 && hashCodes_[i] != HashOf(keys_[i]);
        if (rehash) Resize(static_cast<int32_t>(n), true);
        for (int32_t i = 0; i < count_; ++i)
            if (hashCodes_[i] >= 0 && FindIndex(keys_[i]) != i) return fail("a key is stored twice");
        return true;
    }

    std::vector<int32_t> buckets_;
    std::vector<int32_t> hashCodes_;
    std::vector<int32_t> next_;
    dictionary_detail::SlotArray<K> keys_;
    dictionary_detail::SlotArray<V> values_;
    int32_t count_ = 0;
    int32_t version_ = 0;
    int32_t freeList_ = -1;
    int32_t freeCount_ = 0;
    Comparer comparer_;
};

}  // namespace Scripts
