/*
 * Implements a planner state as one of two ConditionBuffers, with the other kept spare for
 * rebuilding the contents. Names are first turned into process-wide ConditionKeys, so operations
 * between two states compare pointers, while lookups by text compare hash and then text. A public
 * operation takes the locks of the states involved through LockSet, works on the current buffers
 * and, if it changed one, calls Publish so that readers without the lock see the new bits. Helpers
 * ending in Locked, and Select, rely on their caller for the locks. States come from the shared
 * pool through Instantiate and go back through Recycle.
 */
#include "planner/precondition.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "planner/condition_vector.h"
#include "planner/oruvel_log.h"
#include "planner/shared_pool.h"

namespace Oruvel {

using GameMain::ECS::ValueKind;

namespace {

// The value compared in place of a missing key. Because it is empty, an entry that holds an empty
// value counts as equal to a key the other state lacks, and the bit summaries have to allow for
// that.
const Value kAbsent;

// Value equality with the common kinds of conditions compared in line.
bool SameValue(const Value& a, const Value& b) {
    // Kinds must match before values are looked at, so an Int32 1 and an Int64 1 are different
    // conditions; there is no numeric conversion.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueKind::Empty:
            return true;
        case ValueKind::Boolean:
            return a.AsBoolean() == b.AsBoolean();
        case ValueKind::Int32:
            return a.AsInt32() == b.AsInt32();
        default:
            return a == b;
    }
}

// Locks up to three distinct locks (none given: nothing) in address order and releases them in
// reverse. Sorted by hand: this runs several times per search node.
class LockSet {
public:
    // Null stands for an unshared state and is skipped; a repeated lock is dropped so that an
    // operation on a state and itself takes its lock once.
    LockSet(SpinLock* a, SpinLock* b = nullptr, SpinLock* c = nullptr) {
        if (b == a) b = nullptr;
        if (c == a || c == b) c = nullptr;
        if (a) held_[count_++] = a;
        if (b) held_[count_++] = b;
        if (c) held_[count_++] = c;
        // With three locks at addresses 20, 30 and 10, the first test leaves them alone, the
        // second gives 20, 10, 30 and the third gives 10, 20, 30. The third test is needed because
        // the smallest may have just moved into the middle.
        if (count_ > 1 && held_[1] < held_[0]) std::swap(held_[0], held_[1]);
        if (count_ > 2) {
            if (held_[2] < held_[1]) std::swap(held_[1], held_[2]);
            if (held_[1] < held_[0]) std::swap(held_[0], held_[1]);
        }
        for (int i = 0; i < count_; ++i) held_[i]->lock();
    }
    ~LockSet() {
        for (int i = count_ - 1; i >= 0; --i) held_[i]->unlock();
    }
    LockSet(const LockSet&) = delete;
    LockSet& operator=(const LockSet&) = delete;

private:
    SpinLock* held_[3] = {};
    int count_ = 0;
};

}  // namespace

// Every hash handed to Find, Remove or InternConditionKey must come from here, or a stored key
// will not be found. The result of std::hash may differ between builds and runs, so it is only
// good within the process.
size_t ConditionHash(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

// ---- keys ---------------------------------------------------------------------------------------------

namespace {

// Keys by index, for the indices that have a bit. A slot is written once, before any state holds the
// key, and read by threads that got the index from a state's published bits.
std::atomic<const ConditionKey*> gKeysByIndex[kKeyBitsCapacity];

}  // namespace

// Finds the key for text or makes it, under the table's own lock. Callers may already hold a
// state's lock; that nesting is fine because nothing in here takes a state's lock. The hash must
// be the one of text, otherwise one name could end up with two keys and pointer comparison would
// break.
const ConditionKey* InternConditionKey(std::string_view text, size_t hash) {
    struct Table {
        std::mutex lock;
        std::unordered_multimap<size_t, std::unique_ptr<ConditionKey>> keys;
    };
    static Table* table = new Table();  // never destroyed: states may outlive static destruction
    std::lock_guard<std::mutex> guard(table->lock);
    // Different names can share a hash, hence the multimap and the text comparison. The keys sit
    // behind unique_ptr, so the pointers handed out stay valid when the table rehashes.
    auto [first, last] = table->keys.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (it->second->text == text) return it->second.get();
    const auto index = static_cast<uint32_t>(table->keys.size());
    // Bits repeat after 64 keys: the key with index 64 gets the same bit as index 0. Two summaries
    // with no common bit therefore prove that no key is shared, while a common bit proves nothing.
    const uint64_t bit = uint64_t{1} << (index % 64);
    auto key = std::make_unique<ConditionKey>(ConditionKey{std::string(text), hash, bit, index});
    const ConditionKey* made = key.get();
    table->keys.emplace(hash, std::move(key));
    // The release store pairs with the acquire load in ConditionKeyAt, so a thread that sees the
    // pointer also sees the finished key. Keys from kKeyBitsCapacity on get no slot and can be
    // reached only through their pointer.
    if (index < kKeyBitsCapacity) gKeysByIndex[index].store(made, std::memory_order_release);
    return made;
}

// The index is not checked: it must be below kKeyBitsCapacity, and the result is null if no key
// has been stored there yet.
const ConditionKey* ConditionKeyAt(uint32_t index) {
    return gKeysByIndex[index].load(std::memory_order_acquire);
}

// ---- ConditionBuffer ------------------------------------------------------------------------------------

ConditionBuffer::ConditionBuffer() {
    slots_.reserve(Precondition::DefaultSize);
}

// A linear scan over the live slots only; slots past count_ can still hold old keys and must not
// be matched. The hash test avoids most text comparisons.
const ConditionBuffer::Slot* ConditionBuffer::Find(std::string_view text, size_t hash) const {
    for (int i = 0; i < count_; ++i) {
        const Slot& e = slots_[static_cast<size_t>(i)];
        if (e.key->hash == hash && e.key->text == text) return &e;
    }
    return nullptr;
}

void ConditionBuffer::Set(const ConditionKey* key, const Value& value) {
    for (int i = 0; i < count_; ++i) {
        Slot& e = slots_[static_cast<size_t>(i)];
        if (e.key == key) {
            Assign(e, value);
            return;
        }
    }
    Append(key, value);
}

// The caller guarantees that key is not in the buffer yet; a second slot for it would be hidden
// behind the first in Find. The summary, the view and the object flag are updated here along with
// the entry.
void ConditionBuffer::Append(const ConditionKey* key, const Value& value) {
    // An empty value equals any missing key, so one such entry turns on every bit and keeps the
    // disjointness test in AdmitsAction from ruling the state out wrongly.
    bits_ |= value.empty() ? ~uint64_t{0} : key->bit;
    view_.Add(key->index, value.kind() == ValueKind::Boolean,
              value.kind() == ValueKind::Boolean && value.AsBoolean());
    if (value.kind() == ValueKind::Object) holdsObjects_ = true;
    // Reuses a slot left by an earlier fill, so assigning the value can use the storage already
    // there. The vector grows only when all existing slots are live.
    if (static_cast<size_t>(count_) < slots_.size()) {
        Slot& e = slots_[static_cast<size_t>(count_)];
        e.key = key;
        e.val = value;
    } else {
        slots_.push_back(Slot{key, value});
    }
    ++count_;
}

void ConditionBuffer::CopyFrom(const ConditionBuffer& other) {
    Clear();
    for (int i = 0; i < other.count_; ++i) {
        const Slot& e = other.slots_[static_cast<size_t>(i)];
        Append(e.key, e.val);
    }
    // Append has already computed a summary, but other's may be wider, for instance with the bit
    // of a removed key. Taking it over makes both buffers report the same bits.
    bits_ = other.bits_;
    view_ = other.view_;
}

// Returns whether an entry was removed. Slots after it move down by one, so slot pointers obtained
// earlier no longer refer to the same entries.
bool ConditionBuffer::Remove(std::string_view text, size_t hash) {
    for (int i = 0; i < count_; ++i) {
        Slot& e = slots_[static_cast<size_t>(i)];
        if (e.key->hash != hash || e.key->text != text) continue;
        // Rotating keeps the order of the rest and moves the freed slot (with its storage) to the end.
        std::rotate(slots_.begin() + i, slots_.begin() + i + 1, slots_.begin() + count_);
        --count_;
        // Lets go of the removed value now: Clear looks only at live slots and would not reach
        // this one.
        slots_[static_cast<size_t>(count_)].val = Value();
        // The view is refilled from the remaining entries so that its order and count match the
        // slots again. bits_ is left alone; an extra bit can only cost a locked look, not change
        // an answer.
        view_ = ConditionBits();
        for (int j = 0; j < count_; ++j) {
            const Value& v = slots_[static_cast<size_t>(j)].val;
            view_.Add(slots_[static_cast<size_t>(j)].key->index, v.kind() == ValueKind::Boolean,
                      v.kind() == ValueKind::Boolean && v.AsBoolean());
        }
        return true;
    }
    return false;
}

void ConditionBuffer::Clear() {
    // Objects are let go at once; texts keep their storage for the next fill.
    if (holdsObjects_)
        for (int i = 0; i < count_; ++i) {
            Value& v = slots_[static_cast<size_t>(i)].val;
            if (v.kind() == ValueKind::Object) v = Value();
        }
    count_ = 0;
    bits_ = 0;
    view_ = ConditionBits();
    holdsObjects_ = false;
}

// ---- pool -----------------------------------------------------------------------------------------------

Precondition* Precondition::Instantiate(const Precondition* old) {
    // A pooled state may still carry its previous entries and either buffer may be current;
    // CopyFrom below empties or overwrites them, and clears the name.
    Precondition* p = SharedPool<Precondition>::Pop();
    if (p)
        p->inPool_ = false;
    else
        p = new Precondition();
    p->CopyFrom(old);
    return p;
}

void Precondition::CopyFrom(const Precondition* old) {
    // Copying a state onto itself leaves it alone, name included; the buffer's CopyFrom clears its
    // target first and would otherwise wipe its own source.
    if (old == this) return;
    LockSet locks(LockToTake(), old ? old->LockToTake() : nullptr);
    name_.clear();
    if (old)
        current_->CopyFrom(*old->current_);
    else
        current_->Clear();
    Publish();
}

// A count of zero or less leaves the list empty, so the pool is replaced by nothing. The new
// states are marked as pooled, as Instantiate and Recycle expect of a free state.
void Precondition::WarmUp(int count) {
    std::vector<Precondition*> fresh;
    fresh.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        fresh.push_back(new Precondition());
        fresh.back()->inPool_ = true;
    }
    SharedPool<Precondition>::Replace(std::move(fresh));
}

int Precondition::PoolCount() {
    return SharedPool<Precondition>::Count();
}

void Precondition::Recycle() {
    if (inPool_) {
        // A second recycle would hand the same state to two owners.
        if (OruvelLog::Writes(DebugLevel::Error))
            OruvelLog::Inst().Error("Precondition recycled twice; the second recycle is ignored");
        return;
    }
    // Marked before the push, since another thread can pop the state and clear the flag as soon as
    // it is in the pool.
    inPool_ = true;
    SharedPool<Precondition>::Push(this);
}

// The result comes from the pool and belongs to the caller, who gives it back with Recycle. Where
// both hold a key, the entry keeps a's position and takes b's value.
Precondition* Precondition::Add(const Precondition& a, const Precondition& b) {
    Precondition* sum = Instantiate(&a);
    sum->AddFromOther(b);
    return sum;
}

// ---- single entries -------------------------------------------------------------------------------------

int Precondition::Count() const {
    LockSet locks(LockToTake());
    return current_->Count();
}

void Precondition::Set(std::string_view key, const Value& value) {
    size_t hash = ConditionHash(key);
    LockSet locks(LockToTake());
    // An existing entry is found by hash and text in this buffer, so overwriting needs no visit to
    // the shared key table; only a key new to this state is interned.
    if (const ConditionBuffer::Slot* e = current_->Find(key, hash))
        current_->Assign(*e, value);
    else
        current_->Append(InternConditionKey(key, hash), value);
    Publish();
}

void Precondition::Remove(std::string_view key) {
    size_t hash = ConditionHash(key);
    LockSet locks(LockToTake());
    // Removing an absent key publishes nothing, so readers comparing versions do not see a change.
    if (current_->Remove(key, hash)) Publish();
}

bool Precondition::IsHasKey(std::string_view key) const {
    size_t hash = ConditionHash(key);
    LockSet locks(LockToTake());
    return current_->Find(key, hash) != nullptr;
}

void Precondition::Clear() {
    LockSet locks(LockToTake());
    current_->Clear();
    Publish();
}

Value Precondition::GetValue(std::string_view key) const {
    size_t hash = ConditionHash(key);
    LockSet locks(LockToTake());
    const ConditionBuffer::Slot* e = current_->Find(key, hash);
    return e ? e->val : Value();
}

// Copies the value into out and reports whether it has exactly the kind asked for. An absent key
// and a stored empty value both return false silently; another kind is logged. Nothing is
// converted: Get<int64_t> on an Int32 5 logs an error and returns 0.
bool Precondition::ReadTyped(std::string_view key, ValueKind kind, Value& out) const {
    out = GetValue(key);
    // GetValue has already released the lock, so the test and the logging work on a private copy.
    if (out.empty()) return false;
    if (out.kind() == kind) return true;
    if (OruvelLog::Writes(DebugLevel::Error))
        OruvelLog::Inst().Error("Precondition key '{0}' holds a {1}, not a {2}",
                                {Value(key), Value(out.KindName()), Value(GameMain::ECS::KindName(kind))});
    return false;
}

template <>
Value Precondition::Get<Value>(std::string_view key) const {
    return GetValue(key);
}
template <>
int32_t Precondition::Get<int32_t>(std::string_view key) const {
    Value v;
    return ReadTyped(key, ValueKind::Int32, v) ? v.AsInt32() : 0;
}
template <>
float Precondition::Get<float>(std::string_view key) const {
    Value v;
    return ReadTyped(key, ValueKind::Single, v) ? v.AsSingle() : 0.0f;
}
template <>
double Precondition::Get<double>(std::string_view key) const {
    Value v;
    return ReadTyped(key, ValueKind::Double, v) ? v.AsDouble() : 0.0;
}
template <>
int64_t Precondition::Get<int64_t>(std::string_view key) const {
    Value v;
    return ReadTyped(key, ValueKind::Int64, v) ? v.AsInt64() : 0;
}
template <>
bool Precondition::Get<bool>(std::string_view key) const {
    Value v;
    return ReadTyped(key, ValueKind::Boolean, v) ? v.AsBoolean() : false;
}
template <>
std::string Precondition::Get<std::string>(std::string_view key) const {
    Value v;
    return ReadTyped(key, ValueKind::String, v) ? v.AsString() : std::string();
}
template <>
engine::Vector3 Precondition::Get<engine::Vector3>(std::string_view key) const {
    Value v = GetValue(key);
    engine::Vector3 out;
    if (v.empty() || ReadVector(v, out)) return out;
    if (OruvelLog::Writes(DebugLevel::Error))
        OruvelLog::Inst().Error("Precondition key '{0}' holds a {1}, not a {2}",
                                {Value(key), Value(v.KindName()), Value("Vector3")});
    return engine::Vector3();
}

std::vector<ConditionEntry> Precondition::GetValues() const {
    LockSet locks(LockToTake());
    std::vector<ConditionEntry> out;
    out.reserve(static_cast<size_t>(current_->Count()));
    for (int i = 0; i < current_->Count(); ++i) {
        const ConditionBuffer::Slot& e = current_->At(i);
        out.push_back({e.key->text, e.key->hash, e.val});
    }
    return out;
}

// Hashes are computed again from Key, and the Hash field of the entries is ignored. If a key
// occurs twice, the last value wins at the first one's position. Publishing once at the end keeps
// lock-free readers from seeing a half-filled state.
void Precondition::SetValues(const std::vector<ConditionEntry>& values) {
    LockSet locks(LockToTake());
    current_->Clear();
    for (const ConditionEntry& e : values) {
        const size_t hash = ConditionHash(e.Key);
        current_->Set(InternConditionKey(e.Key, hash), e.Val);
    }
    Publish();
}

std::string Precondition::ToString() const {
    LockSet locks(LockToTake());
    std::string out;
    for (int i = 0; i < current_->Count(); ++i) {
        const ConditionBuffer::Slot& e = current_->At(i);
        out += "'";
        out += e.key->text;
        out += "':";
        out += e.val.ToString();
    }
    return out;
}

void Precondition::SetFromBits(const ConditionBits& bits) {
    LockSet locks(LockToTake());
    for (int i = 0; i < bits.count; ++i) {
        const uint32_t index = bits.order[i];
        // Bits carry only booleans, so each entry is written as one. Following order instead of
        // scanning indices gives new keys the same insertion order as in the state the bits were
        // read from.
        current_->Set(ConditionKeyAt(index), Value(bits.values.Test(index)));
    }
    Publish();
}

void Precondition::RemoveKeys(const KeyBits& keys) {
    LockSet locks(LockToTake());
    // Leaves without publishing when none of the keys is present, so the version stays as it was.
    if (!(current_->View().keys & keys).Any()) return;
    ConditionBuffer* spare = current_ == &buffers_[0] ? &buffers_[1] : &buffers_[0];
    spare->Clear();
    for (int i = 0; i < current_->Count(); ++i) {
        const ConditionBuffer::Slot& e = current_->At(i);
        // Keys past kKeyBitsCapacity have no bit in a KeyBits, so they cannot be asked for and are
        // kept; the range test must come before Test. Refilling the spare also drops summary bits
        // of keys that are gone.
        if (e.key->index >= kKeyBitsCapacity || !keys.Test(e.key->index)) spare->Append(e.key, e.val);
    }
    current_->Clear();
    current_ = spare;
    Publish();
}

int Precondition::CurrentBufferIndex() const {
    LockSet locks(LockToTake());
    return current_ == &buffers_[0] ? 0 : 1;
}

// ---- set operations -------------------------------------------------------------------------------------

void Precondition::AddFromOther(const Precondition& other) {
    // Adding a state to itself would change nothing, and returning here avoids walking a buffer
    // while writing to it.
    if (&other == this) return;
    LockSet locks(LockToTake(), other.LockToTake());
    const ConditionBuffer& from = *other.current_;
    for (int i = 0; i < from.Count(); ++i) InsertLocked(from.At(i));
    Publish();
}

// The set tests over the current buffers; the callers hold the locks.
bool Precondition::HasAnyLocked(const Precondition& other) const {
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < theirs.Count(); ++i) {
        const ConditionBuffer::Slot& e = theirs.At(i);
        const ConditionBuffer::Slot* mine = current_->Find(e.key);
        // An empty value in other matches a key this state lacks; an empty other matches nothing.
        if (SameValue(mine ? mine->val : kAbsent, e.val)) return true;
    }
    return false;
}

bool Precondition::HasAnyConflictLocked(const Precondition& other) const {
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < theirs.Count(); ++i) {
        const ConditionBuffer::Slot& e = theirs.At(i);
        const ConditionBuffer::Slot* mine = current_->Find(e.key);
        // A key missing here is no conflict, but a key held here with an empty value conflicts
        // with any non-empty one.
        if (mine && !SameValue(mine->val, e.val)) return true;
    }
    return false;
}

bool Precondition::HasAnyConflictLocked(const Precondition& changes, const Precondition& other) const {
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < theirs.Count(); ++i) {
        const ConditionBuffer::Slot& e = theirs.At(i);
        const ConditionBuffer::Slot* mine = current_->Find(e.key);
        if (!mine || SameValue(mine->val, e.val)) continue;
        const ConditionBuffer::Slot* changed = changes.current_->Find(e.key);
        // With this state wanting door = true and other holding door = false, changes that set
        // door = true settle the conflict. Changes that lack door, or set it to false, leave it,
        // and the answer is true.
        if (!SameValue(changed ? changed->val : kAbsent, mine->val)) return true;
    }
    return false;
}

bool Precondition::IsHasAny(const Precondition& other) const {
    LockSet locks(LockToTake(), other.LockToTake());
    return HasAnyLocked(other);
}

bool Precondition::IsHasAnyConflict(const Precondition& other) const {
    LockSet locks(LockToTake(), other.LockToTake());
    return HasAnyConflictLocked(other);
}

bool Precondition::IsHasAnyConflict(const Precondition& changes, const Precondition& other) const {
    LockSet locks(LockToTake(), other.LockToTake(), changes.LockToTake());
    return HasAnyConflictLocked(changes, other);
}

bool Precondition::AdmitsAction(const Precondition& effects, const Precondition* preconditions) const {
    // Effects that share no key with this state achieve none of it (unless it holds an empty value,
    // which its bits show as all of them); the two summaries say so without the locks, each as its
    // state stood at some moment, as a locked look would.
    const uint64_t mine = publishedBits_.load(std::memory_order_acquire);
    // A state without entries has summary 0 and ends here with false, the same answer the locked
    // test would give.
    if (mine != ~uint64_t{0} && (mine & effects.publishedBits_.load(std::memory_order_acquire)) == 0)
        return false;
    LockSet locks(LockToTake(), effects.LockToTake(), preconditions ? preconditions->LockToTake() : nullptr);
    // The calls go in different directions: effects looks for matches with this state's entries,
    // so an empty value wanted here is met by effects that lack the key. The two conflict tests
    // start from this state's values.
    return effects.HasAnyLocked(*this) && !(preconditions && HasAnyConflictLocked(effects, *preconditions)) &&
           !HasAnyConflictLocked(effects);
}

int Precondition::MissingDifference(const Precondition& other, int stopAt) const {
    LockSet locks(LockToTake(), other.LockToTake());
    int count = 0;
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < current_->Count(); ++i) {
        const ConditionBuffer::Slot& e = current_->At(i);
        const ConditionBuffer::Slot* o = theirs.Find(e.key);
        if (SameValue(o ? o->val : kAbsent, e.val)) continue;
        // The count can end one above stopAt, which tells the caller the limit was passed: with
        // five differences and stopAt 2 the result is 3. With NoLimit the break is never reached.
        if (++count > stopAt) break;
    }
    return count;
}

// Walks this state's entries that differ from other's and pass the predicate, handing each to take,
// until stopAt of them were taken. The caller holds the locks.
template <class Fn>
int Precondition::Select(const Precondition& other, int stopAt, const ConditionPredicate& predicate,
                         Fn&& take) const {
    int count = 0;
    const ConditionBuffer& mine = *current_;
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < mine.Count(); ++i) {
        const ConditionBuffer::Slot& e = mine.At(i);
        const ConditionBuffer::Slot* o = theirs.Find(e.key);
        const Value& theirValue = o ? o->val : kAbsent;
        if (SameValue(theirValue, e.val)) continue;
        // The predicate runs while the states' locks are held, so it should be short and must not
        // call operations that lock these states. A rejected entry does not count towards stopAt.
        if (predicate && !predicate(e.key->text, e.val, theirValue)) continue;
        take(e);
        // The limit is tested after taking, so unlike the counting overload this never goes past a
        // positive stopAt: with five differences and stopAt 2 it takes 2. A stopAt of 0 still lets
        // the first one through.
        if (++count >= stopAt) break;
    }
    return count;
}

int Precondition::MissingDifference(const Precondition& other, Precondition* difference, int stopAt,
                                    const ConditionPredicate& predicate) const {
    // Passing this state as its own target turns the call into a plain count, with the same result
    // and no publishing.
    if (difference == this) difference = nullptr;  // every selected entry is already there
    LockSet locks(LockToTake(), other.LockToTake(), difference ? difference->LockToTake() : nullptr);
    if (!difference) return Select(other, stopAt, predicate, [](const ConditionBuffer::Slot&) {});
    if (difference == &other) {
        // Writing into the map being compared against would change later comparisons: collect first.
        std::vector<ConditionBuffer::Slot> picked;
        int count =
            Select(other, stopAt, predicate, [&](const ConditionBuffer::Slot& e) { picked.push_back(e); });
        for (const ConditionBuffer::Slot& e : picked) difference->InsertLocked(e);
        difference->Publish();
        return count;
    }
    int count = Select(other, stopAt, predicate,
                       [difference](const ConditionBuffer::Slot& e) { difference->InsertLocked(e); });
    difference->Publish();
    return count;
}

int Precondition::ReplaceWithMissingDifference(const Precondition& other, int stopAt,
                                               const ConditionPredicate& predicate) {
    LockSet locks(LockToTake(), other.LockToTake());
    ConditionBuffer* spare = current_ == &buffers_[0] ? &buffers_[1] : &buffers_[0];
    spare->Clear();
    // Keys are unique within a buffer, so the spare receives each selected entry once, in this
    // state's order.
    int count = Select(other, stopAt, predicate,
                       [spare](const ConditionBuffer::Slot& e) { spare->Set(e.key, e.val); });
    // When other is this state, the selection read the old buffer, which is what it must compare with.
    current_->Clear();
    // The switch comes after the selection, which still reads the old buffer through current_, and
    // before Publish, which reads the new one. Slot references into the old buffer must not be
    // kept past this call.
    current_ = spare;
    Publish();
    return count;
}

}  // namespace Oruvel
