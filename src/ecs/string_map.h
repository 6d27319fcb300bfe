// StringMap<V>: the framework's map from text keys to values, looked up by std::string_view.
//
// Every property read and method call goes through one of these, so it is built for lookups: an open
// table of (hash, entry) slots probed linearly with a power-of-two mask, each entry allocated on its own.
// Ids that code looks up again and again (a component's event names) may be kept as TextIds: a TextId
// carries its hash and remembers the entry it was last found at, so a repeated lookup in the same map
// costs a comparison. The by-text lookups stay for everything else.
// Consequences for users:
//   - references to entries (and to their values) stay valid until that entry is erased, whatever is
//     inserted meanwhile; iterators do not survive an insert or an erase;
//   - iteration order is the table's, not the insertion order.
// Main thread only, like the containers that use it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameMain::ECS {

inline uint64_t Load64(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
inline uint32_t Load32(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline uint64_t MixText(uint64_t h, uint64_t w) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

// A quick hash of a short text (identifiers are a few words long): eight bytes at a time, the last
// word read overlapping the one before it.
inline uint64_t HashText(std::string_view s) {
    const char* p = s.data();
    const size_t n = s.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) h = MixText(h, Load64(p + i));
        if (i < n) h = MixText(h, Load64(p + n - 8));
    } else if (n >= 4) {
        h = MixText(h, Load32(p) | (static_cast<uint64_t>(Load32(p + n - 4)) << 32));
    } else if (n > 0) {
        uint64_t w = static_cast<unsigned char>(p[0]) |
                     (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
                     (static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
        h = MixText(h, w);
    }
    return h * 0xC4CEB9FE1A85EC53ull;
}

// Equality of two texts of length n, a word at a time.
inline bool SameText(const char* a, const char* b, size_t n) {
    if (n >= 8) {
        for (size_t i = 0; i + 8 <= n; i += 8)
            if (Load64(a + i) != Load64(b + i)) return false;
        return Load64(a + n - 8) == Load64(b + n - 8);
    }
    if (n >= 4) return Load32(a) == Load32(b) && Load32(a + n - 4) == Load32(b + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A map's stamp changes whenever one of its entries may have gone away (erase, clear, move), and no
// two maps ever share one, so (map, stamp) tells whether an entry found earlier is still there.
inline uint64_t NextMapStamp() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

// An id text with its hash worked out once, which also remembers where it was found last. Keep one
// where the id lives (a constant, a member) and look up by it; making one for each lookup gains
// nothing. Like the maps, a TextId is used on one thread.
class TextId {
public:
    explicit TextId(std::string text) : text_(std::move(text)), hash_(HashText(text_)) {}
    explicit TextId(const char* text) : TextId(std::string(text)) {}

    const std::string& text() const { return text_; }
    uint64_t hash() const { return hash_; }

private:
    template <class V>
    friend class StringMap;
    mutable const void* foundIn_ = nullptr;  // the map of the last hit
    mutable uint64_t foundStamp_ = 0;        // its stamp then
    mutable void* found_ = nullptr;          // the entry
    std::string text_;
    uint64_t hash_;
};

template <class V>
class StringMap {
public:
    using value_type = std::pair<const std::string, V>;

    template <bool Const>
    class Iter {
    public:
        using Ref = std::conditional_t<Const, const value_type&, value_type&>;
        using Ptr = std::conditional_t<Const, const value_type*, value_type*>;
        Iter(const StringMap* map, size_t i) : map_(map), i_(i) { Skip(); }
        Ref operator*() const { return *map_->slots_[i_].entry; }
        Ptr operator->() const { return map_->slots_[i_].entry; }
        Iter& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const Iter& o) const { return i_ == o.i_; }
        bool operator!=(const Iter& o) const { return i_ != o.i_; }
        operator Iter<true>() const { return Iter<true>(map_, i_); }

    private:
        friend class StringMap;
        void Skip() {
            while (i_ < map_->slots_.size() && !map_->slots_[i_].entry) ++i_;
        }
        const StringMap* map_;
        size_t i_;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    StringMap() = default;
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;
    StringMap(StringMap&& o) noexcept : slots_(std::move(o.slots_)), size_(o.size_), shift_(o.shift_) {
        o.slots_.clear();
        o.size_ = 0;
        o.stamp_ = NextMapStamp();
    }
    StringMap& operator=(StringMap&& o) noexcept {
        if (this != &o) {
            clear();
            slots_ = std::move(o.slots_);
            size_ = o.size_;
            shift_ = o.shift_;
            o.slots_.clear();
            o.size_ = 0;
            o.stamp_ = NextMapStamp();
        }
        return *this;
    }
    ~StringMap() { clear(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }

    iterator find(std::string_view key) { return iterator(this, Locate(key, Hash(key))); }
    const_iterator find(std::string_view key) const { return const_iterator(this, Locate(key, Hash(key))); }
    // The value under key, or null; the entry found is remembered by the key for the next lookup here.
    V* lookup(const TextId& key) {
        if (key.foundIn_ == this && key.foundStamp_ == stamp_) [[likely]]
            return &static_cast<value_type*>(key.found_)->second;
        return LookupAndRemember(key);
    }
    const V* lookup(const TextId& key) const { return const_cast<StringMap*>(this)->lookup(key); }
    size_t count(std::string_view key) const { return Locate(key, Hash(key)) < slots_.size() ? 1 : 0; }

    // Inserts when the key is absent; the bool says whether it did.
    template <class K, class... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        std::string_view k(key);
        const size_t h = Hash(k);
        size_t at = Locate(k, h);
        if (at < slots_.size()) return {iterator(this, at), false};
        Reserve(size_ + 1);
        auto* entry = new value_type(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                                     std::forward_as_tuple(std::forward<Args>(args)...));
        at = Place(h, entry);
        ++size_;
        return {iterator(this, at), true};
    }
    V& operator[](std::string_view key) { return emplace(std::string(key)).first->second; }

    void erase(iterator it) { EraseAt(it.i_); }
    size_t erase(std::string_view key) {
        size_t at = Locate(key, Hash(key));
        if (at >= slots_.size()) return 0;
        EraseAt(at);
        return 1;
    }
    void clear() {
        for (SlotView& s : slots_) {
            delete s.entry;
            s.entry = nullptr;
        }
        size_ = 0;
        stamp_ = NextMapStamp();
    }

private:
    struct SlotView {
        size_t hash;
        value_type* entry;
    };

    static size_t Hash(std::string_view key) { return HashText(key); }
    // Fibonacci hashing spreads the hash over the table whatever its low bits look like.
    size_t Home(size_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift_); }
    size_t Mask() const { return slots_.size() - 1; }

    [[gnu::noinline]] V* LookupAndRemember(const TextId& key) {
        size_t at = Locate(key.text(), key.hash());
        if (at >= slots_.size()) return nullptr;
        key.foundIn_ = this;
        key.foundStamp_ = stamp_;
        key.found_ = slots_[at].entry;
        return &slots_[at].entry->second;
    }
    // The slot holding key, or slots_.size() when absent.
    size_t Locate(std::string_view key, size_t hash) const {
        if (size_ == 0) return slots_.size();
        for (size_t i = Home(hash);; i = (i + 1) & Mask()) {
            const SlotView& s = slots_[i];
            if (!s.entry) return slots_.size();
            if (s.hash == hash && s.entry->first.size() == key.size() &&
                SameText(s.entry->first.data(), key.data(), key.size()))
                return i;
        }
    }
    size_t Place(size_t hash, value_type* entry) {
        size_t i = Home(hash);
        while (slots_[i].entry) i = (i + 1) & Mask();
        slots_[i] = {hash, entry};
        return i;
    }
    // At most half full keeps probe runs short.
    void Reserve(size_t count) {
        if (count * 2 <= slots_.size()) return;
        size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
        while (count * 2 > capacity) capacity *= 2;
        std::vector<SlotView> old = std::move(slots_);
        slots_.assign(capacity, SlotView{0, nullptr});
        shift_ = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --shift_;
        for (const SlotView& s : old)
            if (s.entry) Place(s.hash, s.entry);
    }
    // Removes the entry and shifts the entries of its probe run back, so no tombstones build up.
    void EraseAt(size_t i) {
        stamp_ = NextMapStamp();
        delete slots_[i].entry;
        slots_[i].entry = nullptr;
        --size_;
        for (size_t j = (i + 1) & Mask(); slots_[j].entry; j = (j + 1) & Mask()) {
            size_t home = Home(slots_[j].hash);
            // Move j into the hole at i unless its home lies cyclically in (i, j].
            bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (stays) continue;
            slots_[i] = slots_[j];
            slots_[j].entry = nullptr;
            i = j;
        }
    }

    std::vector<SlotView> slots_;
    size_t size_ = 0;
    int shift_ = 64;
    uint64_t stamp_ = NextMapStamp();
};

}  // namespace GameMain::ECS
