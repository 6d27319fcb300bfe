#include "planner/precondition.h"

#include <algorithm>
#include <thread>

#include "planner/condition_vector.h"
#include "planner/oruvel_log.h"
#include "planner/shared_pool.h"

namespace Oruvel {

using GameMain::ECS::ValueKind;

namespace {

const Value kAbsent;

// Locks up to three distinct mutexes in address order and releases them in reverse. Sorted by hand:
// this runs several times per search node.
class LockSet {
public:
    LockSet(StateLock* a, StateLock* b = nullptr, StateLock* c = nullptr) {
        if (b == a) b = nullptr;
        if (c == a || c == b) c = nullptr;
        if (a) held_[count_++] = a;
        if (b) held_[count_++] = b;
        if (c) held_[count_++] = c;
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
    StateLock* held_[3] = {};
    int count_ = 0;
};

}  // namespace

void StateLock::Pause(int spins) {
    // Holders keep the lock for one short walk over a map; past a few hundred spins the holder is
    // probably not running, so give it the processor.
    if (spins > 200) std::this_thread::yield();
}

size_t ConditionHash(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

// ---- ConditionBuffer ------------------------------------------------------------------------------------

ConditionBuffer::ConditionBuffer() {
    entries_.reserve(Precondition::DefaultSize);
}

const ConditionEntry* ConditionBuffer::Find(std::string_view key, size_t hash) const {
    for (int i = 0; i < count_; ++i) {
        const ConditionEntry& e = entries_[static_cast<size_t>(i)];
        if (e.Hash == hash && e.Key == key) return &e;
    }
    return nullptr;
}

void ConditionBuffer::Set(std::string_view key, size_t hash, const Value& value) {
    for (int i = 0; i < count_; ++i) {
        ConditionEntry& e = entries_[static_cast<size_t>(i)];
        if (e.Hash == hash && e.Key == key) {
            e.Val = value;
            return;
        }
    }
    Append(key, hash, value);
}

void ConditionBuffer::Append(std::string_view key, size_t hash, const Value& value) {
    if (static_cast<size_t>(count_) < entries_.size()) {
        ConditionEntry& e = entries_[static_cast<size_t>(count_)];
        // A reused slot often held this very key before.
        if (e.Hash != hash || e.Key != key) e.Key.assign(key);
        e.Hash = hash;
        e.Val = value;
    } else {
        entries_.push_back(ConditionEntry{std::string(key), hash, value});
    }
    ++count_;
}

void ConditionBuffer::CopyFrom(const ConditionBuffer& other) {
    Clear();
    for (int i = 0; i < other.count_; ++i) {
        const ConditionEntry& e = other.entries_[static_cast<size_t>(i)];
        Append(e.Key, e.Hash, e.Val);
    }
}

bool ConditionBuffer::Remove(std::string_view key, size_t hash) {
    for (int i = 0; i < count_; ++i) {
        ConditionEntry& e = entries_[static_cast<size_t>(i)];
        if (e.Hash != hash || e.Key != key) continue;
        // Rotating keeps the order of the rest and moves the freed slot (with its storage) to the end.
        std::rotate(entries_.begin() + i, entries_.begin() + i + 1, entries_.begin() + count_);
        --count_;
        entries_[static_cast<size_t>(count_)].Val = Value();
        return true;
    }
    return false;
}

void ConditionBuffer::Clear() {
    // Objects are let go at once; texts and keys keep their storage for the next fill.
    for (int i = 0; i < count_; ++i) {
        Value& v = entries_[static_cast<size_t>(i)].Val;
        if (v.kind() == ValueKind::Object) v = Value();
    }
    count_ = 0;
}

// ---- pool -----------------------------------------------------------------------------------------------

Precondition* Precondition::Instantiate(const Precondition* old) {
    Precondition* p = SharedPool<Precondition>::Pop();
    if (p)
        p->inPool_ = false;
    else
        p = new Precondition();
    p->CopyFrom(old);
    return p;
}

void Precondition::CopyFrom(const Precondition* old) {
    if (old == this) return;
    LockSet locks(&lock_, old ? &old->lock_ : nullptr);
    name_.clear();
    if (old)
        current_->CopyFrom(*old->current_);
    else
        current_->Clear();
}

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
    inPool_ = true;
    SharedPool<Precondition>::Push(this);
}

Precondition* Precondition::Add(const Precondition& a, const Precondition& b) {
    Precondition* sum = Instantiate(&a);
    sum->AddFromOther(b);
    return sum;
}

// ---- single entries -------------------------------------------------------------------------------------

int Precondition::Count() const {
    std::lock_guard<StateLock> guard(lock_);
    return current_->Count();
}

void Precondition::Set(std::string_view key, const Value& value) {
    size_t hash = ConditionHash(key);
    std::lock_guard<StateLock> guard(lock_);
    current_->Set(key, hash, value);
}

void Precondition::Remove(std::string_view key) {
    size_t hash = ConditionHash(key);
    std::lock_guard<StateLock> guard(lock_);
    current_->Remove(key, hash);
}

bool Precondition::IsHasKey(std::string_view key) const {
    size_t hash = ConditionHash(key);
    std::lock_guard<StateLock> guard(lock_);
    return current_->Find(key, hash) != nullptr;
}

void Precondition::Clear() {
    std::lock_guard<StateLock> guard(lock_);
    current_->Clear();
}

Value Precondition::GetValue(std::string_view key) const {
    size_t hash = ConditionHash(key);
    std::lock_guard<StateLock> guard(lock_);
    const ConditionEntry* e = current_->Find(key, hash);
    return e ? e->Val : Value();
}

bool Precondition::ReadTyped(std::string_view key, ValueKind kind, Value& out) const {
    out = GetValue(key);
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
    std::lock_guard<StateLock> guard(lock_);
    std::vector<ConditionEntry> out;
    out.reserve(static_cast<size_t>(current_->Count()));
    for (int i = 0; i < current_->Count(); ++i) out.push_back(current_->At(i));
    return out;
}

void Precondition::SetValues(const std::vector<ConditionEntry>& values) {
    std::lock_guard<StateLock> guard(lock_);
    current_->Clear();
    for (const ConditionEntry& e : values) current_->Set(e.Key, ConditionHash(e.Key), e.Val);
}

std::string Precondition::ToString() const {
    std::lock_guard<StateLock> guard(lock_);
    std::string out;
    for (int i = 0; i < current_->Count(); ++i) {
        const ConditionEntry& e = current_->At(i);
        out += "'";
        out += e.Key;
        out += "':";
        out += e.Val.ToString();
    }
    return out;
}

int Precondition::CurrentBufferIndex() const {
    std::lock_guard<StateLock> guard(lock_);
    return current_ == &buffers_[0] ? 0 : 1;
}

// ---- set operations -------------------------------------------------------------------------------------

void Precondition::AddFromOther(const Precondition& other) {
    if (&other == this) return;
    LockSet locks(&lock_, &other.lock_);
    const ConditionBuffer& from = *other.current_;
    for (int i = 0; i < from.Count(); ++i) InsertLocked(from.At(i));
}

bool Precondition::IsHasAny(const Precondition& other) const {
    LockSet locks(&lock_, &other.lock_);
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < theirs.Count(); ++i) {
        const ConditionEntry& e = theirs.At(i);
        const ConditionEntry* mine = current_->Find(e.Key, e.Hash);
        if ((mine ? mine->Val : kAbsent) == e.Val) return true;
    }
    return false;
}

bool Precondition::IsHasAnyConflict(const Precondition& other) const {
    LockSet locks(&lock_, &other.lock_);
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < theirs.Count(); ++i) {
        const ConditionEntry& e = theirs.At(i);
        const ConditionEntry* mine = current_->Find(e.Key, e.Hash);
        if (mine && mine->Val != e.Val) return true;
    }
    return false;
}

bool Precondition::IsHasAnyConflict(const Precondition& changes, const Precondition& other) const {
    LockSet locks(&lock_, &other.lock_, &changes.lock_);
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < theirs.Count(); ++i) {
        const ConditionEntry& e = theirs.At(i);
        const ConditionEntry* mine = current_->Find(e.Key, e.Hash);
        if (!mine || mine->Val == e.Val) continue;
        const ConditionEntry* changed = changes.current_->Find(e.Key, e.Hash);
        if ((changed ? changed->Val : kAbsent) != mine->Val) return true;
    }
    return false;
}

int Precondition::MissingDifference(const Precondition& other, int stopAt) const {
    LockSet locks(&lock_, &other.lock_);
    int count = 0;
    const ConditionBuffer& theirs = *other.current_;
    for (int i = 0; i < current_->Count(); ++i) {
        const ConditionEntry& e = current_->At(i);
        const ConditionEntry* o = theirs.Find(e.Key, e.Hash);
        if ((o ? o->Val : kAbsent) == e.Val) continue;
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
        const ConditionEntry& e = mine.At(i);
        const ConditionEntry* o = theirs.Find(e.Key, e.Hash);
        const Value& theirValue = o ? o->Val : kAbsent;
        if (theirValue == e.Val) continue;
        if (predicate && !predicate(e.Key, e.Val, theirValue)) continue;
        take(e);
        if (++count >= stopAt) break;
    }
    return count;
}

int Precondition::MissingDifference(const Precondition& other, Precondition* difference, int stopAt,
                                    const ConditionPredicate& predicate) const {
    if (difference == this) difference = nullptr;  // every selected entry is already there
    LockSet locks(&lock_, &other.lock_, difference ? &difference->lock_ : nullptr);
    if (!difference) return Select(other, stopAt, predicate, [](const ConditionEntry&) {});
    if (difference == &other) {
        // Writing into the map being compared against would change later comparisons: collect first.
        std::vector<ConditionEntry> picked;
        int count = Select(other, stopAt, predicate, [&](const ConditionEntry& e) { picked.push_back(e); });
        for (const ConditionEntry& e : picked) difference->InsertLocked(e);
        return count;
    }
    return Select(other, stopAt, predicate,
                  [difference](const ConditionEntry& e) { difference->InsertLocked(e); });
}

int Precondition::ReplaceWithMissingDifference(const Precondition& other, int stopAt,
                                               const ConditionPredicate& predicate) {
    LockSet locks(&lock_, &other.lock_);
    ConditionBuffer* spare = current_ == &buffers_[0] ? &buffers_[1] : &buffers_[0];
    spare->Clear();
    int count = Select(other, stopAt, predicate,
                       [spare](const ConditionEntry& e) { spare->Set(e.Key, e.Hash, e.Val); });
    // When other is this state, the selection read the old buffer, which is what it must compare with.
    current_->Clear();
    current_ = spare;
    return count;
}

}  // namespace Oruvel
