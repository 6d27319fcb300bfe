// The component type registry: full type name -> factory and the fields a scene or template file may set.
//
//   RegisterComponent<T>()          registers T under T::kTypeName; returns a builder for its fields
//     .Field("speed", &T::speed)    a member the files read and write (see FieldCodec for the kinds)
//   TypeRegistry::Find(name)        the entry, or null
//   TypeRegistry::CopyField(...)    one field from a component to another of the same type
//
// Registration is explicit — each library has a Register...Types() function that the program calls —
// because the linker drops static initialisers that nothing references from a static library.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;

// What a field reader may need besides the value: how to find other objects named by path.
struct FieldContext {
    std::function<GameObject*(std::string_view path)> resolve;
};

// Conversions between a field's C++ type and JSON. Supported: bool, int, int64_t, float, double,
// std::string, Vector2, Vector3, Vector4, Quaternion (Euler degrees [x, y, z] or [x, y, z, w]),
// Color ([r, g, b, a] or "#RRGGBB[AA]"), std::vector<std::string>, std::vector<float>,
// Ref<GameObject> (a path: "Root/Child" in a scene, relative to the template's root in a template),
// nlohmann::json (any JSON, for descriptions a component reads itself).
template <class M>
struct FieldCodec {
    // False with `error` set when the JSON value does not fit.
    static bool Read(const nlohmann::json& in, M& out, const FieldContext& ctx, std::string& error);
    static void Write(const M& value, nlohmann::json& out);
};

// Copies of a field's value without the text: out becomes what writing `in` out as a file and reading
// it back gives, and a value that could not come back fails with the reading's error. (A number a file
// cannot hold, NaN or infinity, is written as null; a quaternion is normalised when read; an object
// reference is written as a path and found again.) The kinds below have one; the others, JSON values
// and kinds with codecs of their own, are copied through their text.
template <class M>
struct FieldCopy {
    static constexpr bool kDirect = false;
};

#define QB_FIELD_COPY(Type)                                                                       \
    template <>                                                                                   \
    struct FieldCopy<Type> {                                                                      \
        static constexpr bool kDirect = true;                                                     \
        static bool Copy(const Type& in, Type& out, const FieldContext& ctx, std::string& error); \
    };
QB_FIELD_COPY(bool)
QB_FIELD_COPY(int)
QB_FIELD_COPY(int64_t)
QB_FIELD_COPY(float)
QB_FIELD_COPY(double)
QB_FIELD_COPY(std::string)
QB_FIELD_COPY(Vector2)
QB_FIELD_COPY(Vector3)
QB_FIELD_COPY(Vector4)
QB_FIELD_COPY(Quaternion)
QB_FIELD_COPY(Color)
QB_FIELD_COPY(std::vector<std::string>)
QB_FIELD_COPY(std::vector<float>)
QB_FIELD_COPY(Ref<GameObject>)
#undef QB_FIELD_COPY

class TypeRegistry {
public:
    struct FieldEntry {
        std::string name;
        std::function<bool(Component&, const nlohmann::json&, const FieldContext&, std::string&)> read;
        std::function<void(const Component&, nlohmann::json&)> write;
        // The direct copy (FieldCopy); empty when the kind is copied through its text.
        std::function<bool(const Component& from, Component& to, const FieldContext&, std::string&)> copy;
    };
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> factory;  // empty: cannot be added by name
        std::vector<FieldEntry> fields;
        // Positions in `fields` in name order, the order in which a file's fields are applied.
        std::vector<size_t> fieldsByName;
        const FieldEntry* FindField(std::string_view field) const;
    };

    static Entry& Register(std::string_view name, std::function<std::unique_ptr<Component>()> factory);
    static const Entry* Find(std::string_view name);
    static std::vector<std::string> Names();
    // Sets the field of `to` from `from` (both of the entry's type) as writing it to a file and reading
    // it back would; false with `error` set when the value could not come back.
    static bool CopyField(const FieldEntry& field, const Component& from, Component& to,
                          const FieldContext& ctx, std::string& error);
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeRegistry::Entry& entry) : entry_(entry) {}

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        TypeRegistry::FieldEntry f;
        f.name = name;
        f.read = [member](Component& c, const nlohmann::json& j, const FieldContext& ctx, std::string& err) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, err);
        };
        f.write = [member](const Component& c, nlohmann::json& j) {
            FieldCodec<M>::Write(static_cast<const T&>(c).*member, j);
        };
        if constexpr (FieldCopy<M>::kDirect)
            f.copy = [member](const Component& from, Component& to, const FieldContext& ctx,
                              std::string& err) {
                return FieldCopy<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member,
                                          ctx, err);
            };
        Replace(std::move(f));
        return *this;
    }

    // A field behind accessors, which may belong to a base class of T; the setter takes M or const M&.
    template <class M, class U, class Setter>
    TypeBuilder& Property(const char* name, M (U::*getter)() const, Setter setter) {
        static_assert(std::is_base_of_v<U, T>);
        TypeRegistry::FieldEntry f;
        f.name = name;
        f.read = [setter](Component& c, const nlohmann::json& j, const FieldContext& ctx, std::string& err) {
            std::decay_t<M> value{};
            if (!FieldCodec<std::decay_t<M>>::Read(j, value, ctx, err)) return false;
            (static_cast<T&>(c).*setter)(value);
            return true;
        };
        f.write = [getter](const Component& c, nlohmann::json& j) {
            FieldCodec<std::decay_t<M>>::Write((static_cast<const U&>(static_cast<const T&>(c)).*getter)(),
                                               j);
        };
        if constexpr (FieldCopy<std::decay_t<M>>::kDirect)
            f.copy = [getter, setter](const Component& from, Component& to, const FieldContext& ctx,
                                      std::string& err) {
                std::decay_t<M> value{};
                if (!FieldCopy<std::decay_t<M>>::Copy(
                        (static_cast<const U&>(static_cast<const T&>(from)).*getter)(), value, ctx, err))
                    return false;
                (static_cast<T&>(to).*setter)(value);
                return true;
            };
        Replace(std::move(f));
        return *this;
    }

private:
    void Replace(TypeRegistry::FieldEntry f) {
        for (auto& existing : entry_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        entry_.fields.push_back(std::move(f));
        auto& order = entry_.fieldsByName;
        order.push_back(entry_.fields.size() - 1);
        std::sort(order.begin(), order.end(),
                  [this](size_t a, size_t b) { return entry_.fields[a].name < entry_.fields[b].name; });
    }
    TypeRegistry::Entry& entry_;
};

template <class T>
TypeBuilder<T> RegisterComponent() {
    std::function<std::unique_ptr<Component>()> factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        factory = [] { return std::unique_ptr<Component>(new T()); };
    }
    return TypeBuilder<T>(TypeRegistry::Register(T::kTypeName, std::move(factory)));
}

// The engine's own component types (Transform, Camera ...).
void RegisterEngineTypes();

}  // namespace engine
