// Scene and template files store a SerializableDictionary field as its plain arrays:
//   {"_Buckets": [...], "_HashCodes": [...], "_Next": [...], "_Keys": [...], "_Values": [...],
//    "_Count": n, "_Version": v, "_FreeList": f, "_FreeCount": c}
// Keys and values are written by the field codecs of their own types. Reading checks the arrays
// (SerializableDictionary::Restore) so that a damaged file is refused with a reason instead of leaving a
// map whose chains point outside its arrays.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/type_registry.h"
#include "services/serializable_dictionary.h"

namespace engine {

// Both directions go through SerializedState: Write stores what Save returns, and Read fills a
// state that Restore then judges. The readers here check only JSON types and integer ranges; how
// the arrays fit together is left to Restore. K and V each need a FieldCodec of their own.
template <class K, class V, class C>
struct FieldCodec<Scripts::SerializableDictionary<K, V, C>> {
    using Dictionary = Scripts::SerializableDictionary<K, V, C>;

    // Everything is parsed into a local state, so a failure at any point leaves out as it was.
    // With three-element arrays, a _Count of 5 passes ReadInt and is then refused by Restore.
    static bool Read(const nlohmann::json& in, Dictionary& out, const FieldContext& ctx, std::string& error) {
        if (!in.is_object()) {
            error = "a dictionary is stored as an object of arrays";
            return false;
        }
        typename Dictionary::SerializedState state;
        // The chain stops at the first reader that fails, so error names that field.
        if (!ReadInts(in, "_Buckets", state.Buckets, error) ||
            !ReadInts(in, "_HashCodes", state.HashCodes, error) ||
            !ReadInts(in, "_Next", state.Next, error) || !ReadItems(in, "_Keys", state.Keys, ctx, error) ||
            !ReadItems(in, "_Values", state.Values, ctx, error) ||
            !ReadInt(in, "_Count", state.Count, error) || !ReadInt(in, "_Version", state.Version, error) ||
            !ReadInt(in, "_FreeList", state.FreeList, error) ||
            !ReadInt(in, "_FreeCount", state.FreeCount, error))
            return false;
        return out.Restore(std::move(state), error);
    }

    // _Keys and _Values can be shorter than the other arrays: with 3 buckets and 1 slot in use,
    // _Buckets, _HashCodes and _Next have 3 items and these two have 1. Slots freed by Remove are
    // still written, as empty items, to keep positions aligned with _HashCodes and _Next.
    static void Write(const Dictionary& value, nlohmann::json& out) {
        const auto state = value.Save();
        out = nlohmann::json::object();
        out["_Buckets"] = state.Buckets;
        out["_HashCodes"] = state.HashCodes;
        out["_Next"] = state.Next;
        out["_Keys"] = WriteItems(state.Keys);
        out["_Values"] = WriteItems(state.Values);
        out["_Count"] = state.Count;
        out["_Version"] = state.Version;
        out["_FreeList"] = state.FreeList;
        out["_FreeCount"] = state.FreeCount;
    }

private:
    static bool ReadInt(const nlohmann::json& in, const char* name, int32_t& out, std::string& error) {
        auto it = in.find(name);
        // The range is tested before get narrows the number: 2147483648 is refused, not wrapped. A
        // float such as 1.0 is refused as well.
        if (it == in.end() || !it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX) {
            error = std::string(name) + " must be a 32-bit integer";
            return false;
        }
        out = it->template get<int32_t>();
        return true;
    }
    // An empty array passes here; Restore is what refuses zero buckets. After a failure out may
    // hold the items read so far, which Read discards with its state.
    static bool ReadInts(const nlohmann::json& in, const char* name, std::vector<int32_t>& out,
                         std::string& error) {
        auto it = in.find(name);
        if (it == in.end() || !it->is_array()) {
            error = std::string(name) + " must be an array of integers";
            return false;
        }
        out.clear();
        out.reserve(it->size());
        for (const auto& item : *it) {
            if (!item.is_number_integer() || item < INT32_MIN || item > INT32_MAX) {
                error = std::string(name) + " must be an array of 32-bit integers";
                return false;
            }
            out.push_back(item.template get<int32_t>());
        }
        return true;
    }
    template <class T>
    static bool ReadItems(const nlohmann::json& in, const char* name, std::vector<T>& out,
                          const FieldContext& ctx, std::string& error) {
        auto it = in.find(name);
        if (it == in.end() || !it->is_array()) {
            error = std::string(name) + " must be an array";
            return false;
        }
        out.clear();
        out.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            // Read into a T of its own and then moved in, since a std::vector<bool> has no bool
            // elements that a codec could fill by reference.
            T item{};
            if (!FieldCodec<T>::Read((*it)[i], item, ctx, error)) {
                // Puts the position before the item codec's own reason, as in "_Keys[2]: " and
                // then that reason, so nested failures read from the outside in.
                error = std::string(name) + "[" + std::to_string(i) + "]: " + error;
                return false;
            }
            out.push_back(std::move(item));
        }
        return true;
    }
    template <class T>
    static nlohmann::json WriteItems(const std::vector<T>& items) {
        nlohmann::json array = nlohmann::json::array();
        for (size_t i = 0; i < items.size(); ++i) {
            // The copy gives the codec a real T even for std::vector<bool>, whose operator[] const
            // yields a value, not a reference to a stored bool.
            const T item = items[i];
            nlohmann::json j;
            FieldCodec<T>::Write(item, j);
            array.push_back(std::move(j));
        }
        return array;
    }
};

}  // namespace engine
