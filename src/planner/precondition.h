// Precondition: the planner's one kind of state — a map from condition names to values — with its
// set operations, its process-wide pool and its lock.
//
//   Precondition / IPrecondition   the state (scripts know it under both names)
//     Instantiate / Clone / Recycle / WarmUp     the pool
//     Set / Get / Remove / IsHasKey / Clear / Count / GetValues / SetValues / ToString
//     AddFromOther / IsHasAny / IsHasAnyConflict / MissingDifference / ReplaceWithMissingDifference
//   ConditionEntry                 one key with its value
//   ConditionKey                   a condition name held once for the process, compared by pointer
//   ConditionPredicate             the filter of the MissingDifference family
//
// World states are written on the main thread while planner workers read them, so every operation
// holds the state's lock for its whole length, and an operation on two (or three) states holds all
// their locks, taken in address order so that a.op(b) racing b.op(a) cannot deadlock. A state never
// allocates once its two buffers have grown to their working size: entries are reused in place and
// ReplaceWithMissingDifference flips between the buffers.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/value.h"
#include "engine/math_vector.h"
#include "planner/condition_bits.h"
#include "planner/spin_lock.h"

namespace Oruvel {

using GameMain::ECS::Value;

class IGoal;

// One condition: its name, the name's hash, and its value (the form GetValues and SetValues use).
struct ConditionEntry {
    std::string Key;
    size_t Hash = 0;
    Value Val;
};

// A condition name held once for the process: every state holding the name points to the same key, so
// states compare names by pointer and copy them as pointers. Keys are never freed.
struct ConditionKey {
    std::string text;
    size_t hash;
    uint64_t bit;    // one of 64, by the order keys were made: a state's summary of its keys
    uint32_t index;  // the order the key was made in: its bit in ConditionBits
};
// The key of a name (made on first use; safe from any thread).
const ConditionKey* InternConditionKey(std::string_view text, size_t hash);
// The key made index-th, for an index below kKeyBitsCapacity that some state's bits hold.
const ConditionKey* ConditionKeyAt(uint32_t index);

// Called with (key, self's value, other's value or empty when other lacks the key).
using ConditionPredicate = std::function<bool(std::string_view key, const Value& mine, const Value& theirs)>;

// The values of one state, in insertion order.
class ConditionBuffer {
public:
    struct Slot {
        const ConditionKey* key;
        Value val;
    };

    ConditionBuffer();
    int Count() const { return count_; }
    const Slot& At(int i) const { return slots_[static_cast<size_t>(i)]; }
    // Null when the key is absent.
    const Slot* Find(const ConditionKey* key) const {
        for (int i = 0; i < count_; ++i)
            if (slots_[static_cast<size_t>(i)].key == key) return &slots_[static_cast<size_t>(i)];
        return nullptr;
    }
    const Slot* Find(std::string_view text, size_t hash) const;
    void Set(const ConditionKey* key, const Value& value);
    // Gives the entry (one of this buffer's) a new value.
    void Assign(const Slot& entry, const Value& value) {
        const_cast<Slot&>(entry).val = value;
        if (value.empty()) bits_ = ~uint64_t{0};
        if (value.kind() == GameMain::ECS::ValueKind::Object) holdsObjects_ = true;
        view_.Assign(entry.key->index, value.kind() == GameMain::ECS::ValueKind::Boolean,
                     value.kind() == GameMain::ECS::ValueKind::Boolean && value.AsBoolean());
    }
    // Adds an entry known to be absent.
    void Append(const ConditionKey* key, const Value& value);
    // Becomes a copy of other (which is not this buffer).
    void CopyFrom(const ConditionBuffer& other);
    bool Remove(std::string_view text, size_t hash);
    void Clear();
    // The bits of the keys held (at least: a removed key's bit stays until the buffer is cleared), or
    // every bit while an entry holds an empty value, which equals the value of any absent key.
    uint64_t Bits() const { return bits_; }
    // The entries as bits.
    const ConditionBits& View() const { return view_; }

private:
    // Slots past count_ keep their value storage so that refilling them allocates nothing.
    std::vector<Slot> slots_;
    int count_ = 0;
    uint64_t bits_ = 0;
    ConditionBits view_;
    bool holdsObjects_ = false;  // some entry may hold an object, which Clear lets go of
};

class Precondition {
public:
    // Initial room of each buffer.
    static constexpr int DefaultSize = 20;
    static constexpr int NoLimit = INT_MAX;

    // A state from the pool (or a new one), emptied, then filled with old's entries when old is given.
    static Precondition* Instantiate(const Precondition* old = nullptr);
    // Replaces the pool's free states by `count` new ones.
    static void WarmUp(int count);
    // Free states in the pool.
    static int PoolCount();
    // a + b: a new state holding a's entries, then b's (b wins on equal keys).
    static Precondition* Add(const Precondition& a, const Precondition& b);

    Precondition() = default;
    // A state that one thread uses at a time and that goes to another thread only through a hand-over
    // that orders it (a search node's own states, which the worker planning the node alone touches):
    // its operations take no lock, which is most of what they would cost.
    struct Unshared {};
    explicit Precondition(Unshared) : unshared_(true) {}
    Precondition(const Precondition&) = delete;
    Precondition& operator=(const Precondition&) = delete;

    Precondition* Clone() const { return Instantiate(this); }
    // Becomes an empty state (old none) or a copy of old's entries; the name is cleared.
    void CopyFrom(const Precondition* old);
    // Back to the pool; the state must not be used afterwards.
    void Recycle();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Always none: a state does not know a goal in this system.
    IGoal* GetGoal() const { return nullptr; }

    int Count() const;
    void Set(std::string_view key, const Value& value);
    void Remove(std::string_view key);
    bool IsHasKey(std::string_view key) const;
    void Clear();
    // The value, or empty when the key is absent.
    Value GetValue(std::string_view key) const;
    // The value as T; T's default (none, zero, false, empty text, the zero vector) when the key is
    // absent; an error line and T's default when the value has another kind.
    template <class T = Value>
    T Get(std::string_view key) const;
    // A copy of the current entries, in order; SetValues replaces them.
    std::vector<ConditionEntry> GetValues() const;
    void SetValues(const std::vector<ConditionEntry>& values);
    // Every entry as "'key':value", without separator.
    std::string ToString() const;

    // Copies every entry of other into this state, overwriting equal keys.
    void AddFromOther(const Precondition& other);
    // Some entry (k, v) of other has this state's value for k equal to v.
    bool IsHasAny(const Precondition& other) const;
    // Some entry (k, v) of other has k here with a value different from v.
    bool IsHasAnyConflict(const Precondition& other) const;
    // As above, counting only conflicts that `changes` does not resolve (its value for k differs from
    // this state's too).
    bool IsHasAnyConflict(const Precondition& changes, const Precondition& other) const;
    // As a search's goal, whether an action qualifies: its effects achieve some entry of this state
    // (effects.IsHasAny(*this)), its preconditions contradict none unless the effects repair it
    // (IsHasAnyConflict(effects, *preconditions)), and its effects contradict none
    // (IsHasAnyConflict(effects)); the three tests under one taking of the locks.
    bool AdmitsAction(const Precondition& effects, const Precondition* preconditions) const;
    // Counts this state's entries whose value differs from other's, stopping once the count exceeds
    // stopAt.
    int MissingDifference(const Precondition& other, int stopAt = NoLimit) const;
    // Counts this state's entries that differ from other's and pass the predicate, writing each into
    // difference when given; stops when the count reaches stopAt.
    int MissingDifference(const Precondition& other, Precondition* difference, int stopAt = NoLimit,
                          const ConditionPredicate& predicate = {}) const;
    // The same selection becomes this state's content, built in the spare buffer.
    int ReplaceWithMissingDifference(const Precondition& other, int stopAt = NoLimit,
                                     const ConditionPredicate& predicate = {});

    // Which buffer is current (0 or 1): the flip of ReplaceWithMissingDifference made visible.
    int CurrentBufferIndex() const;

    // The entries as bits as they stood after the last change, read without the lock; ReadSets reads
    // only their keys, bools and values.
    // ReadBits gives the state's version they were read at.
    uint32_t ReadBits(ConditionBits& out) const { return published_.Load(out); }
    void ReadSets(ConditionBits& out) const { published_.LoadSets(out); }
    // Grows with every change (a recycled state's next use included) and never goes back: a reader
    // that saw a version and sees it again knows the entries are still the ones it read.
    uint32_t Version() const { return published_.Version(); }
    // Whether the state was empty after the last change, read without the lock.
    bool LooksEmpty() const { return published_.Count() == 0; }
    // Sets the entries of bits (Replayable) in their order, as AddFromOther would from a state
    // holding them.
    void SetFromBits(const ConditionBits& bits);
    // Removes the entries whose keys are in keys; the rest keep their order.
    void RemoveKeys(const KeyBits& keys);

private:
    template <class Fn>
    int Select(const Precondition& other, int stopAt, const ConditionPredicate& predicate, Fn&& take) const;
    bool HasAnyLocked(const Precondition& other) const;
    bool HasAnyConflictLocked(const Precondition& other) const;
    bool HasAnyConflictLocked(const Precondition& changes, const Precondition& other) const;
    bool ReadTyped(std::string_view key, GameMain::ECS::ValueKind kind, Value& out) const;
    void InsertLocked(const ConditionBuffer::Slot& e) { current_->Set(e.key, e.val); }  // then Publish

    // The lock an operation on this state takes: none for an unshared state.
    SpinLock* LockToTake() const { return unshared_ ? nullptr : &lock_; }

    // Every operation that changes the current buffer ends by publishing its bits (under the lock).
    void Publish() {
        publishedBits_.store(current_->Bits(), std::memory_order_release);
        published_.Store(current_->View());
    }

    // First, so that what readers without the lock look at shares the object's first cache lines.
    PublishedConditionBits published_;
    std::atomic<uint64_t> publishedBits_{0};
    mutable SpinLock lock_;
    const bool unshared_ = false;
    std::string name_;
    ConditionBuffer buffers_[2];
    ConditionBuffer* current_ = &buffers_[0];
    // The current buffer's Bits, readable without the lock: two states with no bit in common share no
    // key, which decides AdmitsAction without taking a lock.
    bool inPool_ = false;
};

// The one kind of state; the interface name the rest of the library and the scripts use.
using IPrecondition = Precondition;

// Hash of a condition name, as the buffers store it.
size_t ConditionHash(std::string_view key);

template <>
Value Precondition::Get<Value>(std::string_view key) const;
template <>
int32_t Precondition::Get<int32_t>(std::string_view key) const;
template <>
float Precondition::Get<float>(std::string_view key) const;
template <>
double Precondition::Get<double>(std::string_view key) const;
template <>
int64_t Precondition::Get<int64_t>(std::string_view key) const;
template <>
bool Precondition::Get<bool>(std::string_view key) const;
template <>
std::string Precondition::Get<std::string>(std::string_view key) const;
template <>
engine::Vector3 Precondition::Get<engine::Vector3>(std::string_view key) const;

}  // namespace Oruvel
