// Condition states as bits: the form the search works in while every condition it compares is a
// boolean.
//
//   KeyBits             a set of condition keys, a bit per key index (keys below kKeyBitsCapacity)
//   ConditionBits       what a state holds, as bits: its keys, which of them hold booleans and their
//                       values, its entry count and the order of its first entries
//   PublishedConditionBits   a state's ConditionBits readable from any thread without its lock
//
// Every condition key gets an index by the order keys are made (InternConditionKey); keys from
// kKeyBitsCapacity on exist but have no bit, which a state's `beyond` flag shows.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <thread>

namespace Oruvel {

constexpr int kKeyWords = 2;
constexpr int kKeyBitsCapacity = 64 * kKeyWords;  // a key index fits in a byte
static_assert(kKeyBitsCapacity <= 256);

// Set bits of a word. Without the processor's instruction (the build does not assume it) the
// library's call would cost more than these few steps.
inline int PopCount(uint64_t x) {
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
#endif
}

struct KeyBits {
    uint64_t w[kKeyWords] = {};

    void Set(uint32_t index) { w[index / 64] |= uint64_t{1} << (index % 64); }
    void Reset(uint32_t index) { w[index / 64] &= ~(uint64_t{1} << (index % 64)); }
    bool Test(uint32_t index) const { return (w[index / 64] >> (index % 64)) & 1; }
    bool Any() const {
        uint64_t any = 0;
        for (int i = 0; i < kKeyWords; ++i) any |= w[i];
        return any != 0;
    }
    int Count() const {
        int n = 0;
        for (int i = 0; i < kKeyWords; ++i) n += PopCount(w[i]);
        return n;
    }
    // Word by word: sets are often just written word by word, and reading them back as one wide
    // value would stall.
    bool operator==(const KeyBits& other) const {
        for (int i = 0; i < kKeyWords; ++i)
            if (w[i] != other.w[i]) return false;
        return true;
    }

    friend KeyBits operator&(const KeyBits& a, const KeyBits& b) {
        KeyBits r;
        for (int i = 0; i < kKeyWords; ++i) r.w[i] = a.w[i] & b.w[i];
        return r;
    }
    friend KeyBits operator|(const KeyBits& a, const KeyBits& b) {
        KeyBits r;
        for (int i = 0; i < kKeyWords; ++i) r.w[i] = a.w[i] | b.w[i];
        return r;
    }
    friend KeyBits operator^(const KeyBits& a, const KeyBits& b) {
        KeyBits r;
        for (int i = 0; i < kKeyWords; ++i) r.w[i] = a.w[i] ^ b.w[i];
        return r;
    }
    friend KeyBits operator~(const KeyBits& a) {
        KeyBits r;
        for (int i = 0; i < kKeyWords; ++i) r.w[i] = ~a.w[i];
        return r;
    }
    // a & ~b, the common step of the set tests.
    friend KeyBits AndNot(const KeyBits& a, const KeyBits& b) {
        KeyBits r;
        for (int i = 0; i < kKeyWords; ++i) r.w[i] = a.w[i] & ~b.w[i];
        return r;
    }

    // Calls fn(index) for every key in the set, lowest index first.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (int i = 0; i < kKeyWords; ++i)
            for (uint64_t rest = w[i]; rest; rest &= rest - 1)
                fn(static_cast<uint32_t>(i * 64 + std::countr_zero(rest)));
    }
};

struct ConditionBits {
    // The first kOrdered entries' key indices in entry order: enough to rebuild a small state's order.
    static constexpr int kOrdered = 6;

    KeyBits keys;    // every key held
    KeyBits bools;   // the keys holding a boolean
    KeyBits values;  // the booleans' values (bits outside bools are zero)
    uint8_t order[kOrdered] = {};
    uint16_t count = 0;   // entries, with or without a bit
    bool beyond = false;  // some key has no bit

    // Every entry is a boolean with a bit: the state is exactly (bools, values).
    bool AllBoolean() const { return !beyond && keys == bools; }
    // As AllBoolean, and small enough that order lists every entry.
    bool Replayable() const { return AllBoolean() && count <= kOrdered; }

    // The entries of this state whose key the bits stand for; the rest is the caller's to handle.
    void Add(uint32_t index, bool isBoolean, bool value) {
        ++count;
        if (index >= kKeyBitsCapacity) {
            beyond = true;
            return;
        }
        if (count <= kOrdered) order[count - 1] = static_cast<uint8_t>(index);
        keys.Set(index);
        Assign(index, isBoolean, value);
    }
    void Assign(uint32_t index, bool isBoolean, bool value) {
        if (index >= kKeyBitsCapacity) return;
        if (isBoolean)
            bools.Set(index);
        else
            bools.Reset(index);
        if (isBoolean && value)
            values.Set(index);
        else
            values.Reset(index);
    }
};

// A state's ConditionBits behind a sequence counter: the one writer (holding the state's lock) makes
// the counter odd while it writes, and a reader repeats its read until it saw the same even count
// before and after, so readers never wait on the state's lock.
class alignas(64) PublishedConditionBits {
    static_assert(3 * kKeyWords + 2 <= 8, "the published bits are meant to fill one cache line");

public:
    void Store(const ConditionBits& bits) {
        const uint32_t seq = seq_.load(std::memory_order_relaxed);
        seq_.store(seq + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (int i = 0; i < kKeyWords; ++i) {
            words_[i].store(bits.keys.w[i], std::memory_order_relaxed);
            words_[kKeyWords + i].store(bits.bools.w[i], std::memory_order_relaxed);
            words_[2 * kKeyWords + i].store(bits.values.w[i], std::memory_order_relaxed);
        }
        words_[kMeta].store(PackMeta(bits), std::memory_order_relaxed);
        seq_.store(seq + 2, std::memory_order_release);
    }

    // Every field of the bits; gives the count they were published under (see Version).
    uint32_t Load(ConditionBits& out) const { return Read(out, kWords); }
    // Even between writes, odd during one, and higher after every write: equal counts read at two
    // times mean the bits did not change in between.
    uint32_t Version() const { return seq_.load(std::memory_order_acquire); }
    // The entry count alone (one word, so it needs no retry).
    int Count() const { return static_cast<int>(words_[kMeta].load(std::memory_order_acquire) >> 56); }
    // Only keys, bools and values (the first cache line): what the action filter reads.
    void LoadSets(ConditionBits& out) const { Read(out, kMeta); }

private:
    static constexpr int kMeta = 3 * kKeyWords;
    static constexpr int kWords = kMeta + 1;

    // The order in the low bytes, then the beyond flag, then the count (at most 255: a larger count is
    // never replayable and never empty, which is all readers ask of it).
    static uint64_t PackMeta(const ConditionBits& bits) {
        uint64_t meta = 0;
        for (int i = 0; i < ConditionBits::kOrdered; ++i) meta |= uint64_t{bits.order[i]} << (8 * i);
        if (bits.beyond) meta |= uint64_t{1} << 48;
        return meta | uint64_t{bits.count < 255 ? bits.count : 255u} << 56;
    }

    uint32_t Read(ConditionBits& out, int words) const {
        // Straight into out, word by word: copying through a word array and reading it back as wider
        // registers would stall on every store it has to forward.
        for (int tries = 1;; ++tries) {
            // A write under way is a few stores long; a writer that lost its processor meanwhile
            // gets it back sooner if the reader gives up its own.
            if (tries % 64 == 0) std::this_thread::yield();
            const uint32_t before = seq_.load(std::memory_order_acquire);
            if (before & 1) continue;
            for (int i = 0; i < kKeyWords; ++i) {
                out.keys.w[i] = words_[i].load(std::memory_order_relaxed);
                out.bools.w[i] = words_[kKeyWords + i].load(std::memory_order_relaxed);
                out.values.w[i] = words_[2 * kKeyWords + i].load(std::memory_order_relaxed);
            }
            const uint64_t meta = words == kWords ? words_[kMeta].load(std::memory_order_relaxed) : 0;
            std::atomic_thread_fence(std::memory_order_acquire);
            if (seq_.load(std::memory_order_relaxed) != before) continue;
            if (words < kWords) return before;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out.order, &meta, ConditionBits::kOrdered);  // the low bytes, in one move
            } else {
                for (int i = 0; i < ConditionBits::kOrdered; ++i)
                    out.order[i] = static_cast<uint8_t>(meta >> (8 * i));
            }
            out.beyond = (meta >> 48) & 1;
            out.count = static_cast<uint16_t>(meta >> 56);
            return before;
        }
    }

    // One cache line: the counter, the three sets and the rest.
    std::atomic<uint32_t> seq_{0};
    std::atomic<uint64_t> words_[kWords] = {};
};

}  // namespace Oruvel
