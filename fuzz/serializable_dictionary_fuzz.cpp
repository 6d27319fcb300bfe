// A serializable dictionary is stored in scene and template files as its plain arrays (buckets, hash
// codes, chains, keys, values, counters), so every array is outside input. The first byte picks the key
// and value types (text keys with whole-number values, or the reverse); the rest is the stored form,
// read as a scene file's field reader reads it.
//
// Promises checked: a stored form that is taken gives a sound dictionary: enumeration visits Count()
// distinct keys, each found again with its value; saving and reading it back gives the same entries in
// the same order; new keys can be added and every key removed again, after which it is empty.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "services/serializable_dictionary_field.h"

namespace {

using qbfuzz::Check;

template <class K, class V>
struct Fresh;
template <>
struct Fresh<std::string, int32_t> {
    static std::string Key(int i) { return "\x01fresh" + std::to_string(i); }
    static int32_t Value(int i) { return i; }
};
template <>
struct Fresh<int32_t, std::string> {
    static int32_t Key(int i) { return INT32_MIN + 7919 * i; }
    static std::string Value(int i) { return std::to_string(i); }
};

template <class K, class V>
std::vector<std::pair<K, V>> Entries(const Scripts::SerializableDictionary<K, V>& d) {
    std::vector<std::pair<K, V>> out;
    for (auto [key, value] : d) out.emplace_back(key, value);
    return out;
}

template <class K, class V>
void Exercise(const nlohmann::json& stored) {
    using Dictionary = Scripts::SerializableDictionary<K, V>;
    using Codec = engine::FieldCodec<Dictionary>;
    Dictionary d;
    std::string error;
    if (!Codec::Read(stored, d, engine::FieldContext{}, error)) {
        Check(!error.empty());
        return;
    }
    std::vector<std::pair<K, V>> entries = Entries(d);
    Check(entries.size() == static_cast<size_t>(d.Count()));
    std::set<K> keys;
    for (const auto& [key, value] : entries) {
        Check(keys.insert(key).second);
        Check(d.ContainsKey(key));
        Check(d[key] == value);
        V read{};
        Check(d.TryGetValue(key, read) && read == value);
        Check(d.Contains({key, value}));
        Check(d.ContainsValue(value));
    }
    Check(d.AsDictionary().size() == entries.size());

    nlohmann::json written;
    Codec::Write(d, written);
    Dictionary again;
    Check(Codec::Read(written, again, engine::FieldContext{}, error));
    Check(Entries(again) == entries);

    for (int i = 0; i < 8; ++i) {
        K key = Fresh<K, V>::Key(i);
        if (d.ContainsKey(key)) continue;
        int32_t before = d.Count();
        d.Add(key, Fresh<K, V>::Value(i));
        Check(d.Count() == before + 1 && d[key] == Fresh<K, V>::Value(i));
    }
    for (const auto& [key, value] : entries) {
        Check(d.Remove(key));
        Check(!d.ContainsKey(key));
    }
    for (int i = 0; i < 8; ++i) d.Remove(Fresh<K, V>::Key(i));
    Check(d.Count() == 0 && Entries(d).empty());
    d.Clear();
    Check(d.Count() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    const uint8_t which = in.Byte();
    std::string_view text = in.Rest();
    nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (stored.is_discarded()) return 0;
    if (which % 2 == 0)
        Exercise<std::string, int32_t>(stored);
    else
        Exercise<int32_t, std::string>(stored);
    return 0;
}
