// What the bridge keeps of a bound member's C++ types, recorded when the member is bound (the class.h
// templates know them), so the scripts' API can be written with real types (app/lua_api_file.h).
//
//   TypeDesc           one parameter, result or property: its converter's name (Converter<T>::kName), or
//                      the bound class it carries (by value, pointer, reference, shared_ptr, Ref), or the
//                      element of a sequence (std::vector) or of an optional value
//   kTypeDesc<T>       T's description
//   Signature          the parameters and the result of one callable (one per overload)
//   kSignature<Fn, DropSelf>   of a function or member function; `DropSelf` leaves out a free function's
//                      object (a method's `self`)
//
// All of them are constant data: binding a member runs no code for them and costs the state a pointer,
// and members of the same C++ signature share one description.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>

#include "luabind/convert.h"
#include "luabind/object_convert.h"
#include "luabind/thunk.h"

namespace luabind {

struct TypeDesc {
    enum class Shape { Void, Value, Sequence, Optional };
    Shape shape = Shape::Value;
    const char* name = nullptr;         // the converter's name; null for a bound class or a shape
    TypeKey boundClass = nullptr;       // the class it carries, looked up by the reader
    bool nullable = false;              // a pointer, shared_ptr or Ref: nil passes
    const TypeDesc* element = nullptr;  // Sequence, Optional
};

struct Signature {
    const TypeDesc* const* params = nullptr;
    size_t paramCount = 0;
    const TypeDesc* result = nullptr;
};

namespace detail {

template <class T>
struct OptionalOf : std::false_type {};
template <class T>
struct OptionalOf<std::optional<T>> : std::true_type {
    using Element = T;
};

// T is a plain type (no reference, no cv).
template <class T>
constexpr TypeDesc MakeTypeDesc();

}  // namespace detail

template <class T>
inline constexpr TypeDesc kTypeDesc = detail::MakeTypeDesc<T>();

namespace detail {

template <class T>
constexpr TypeKey KeyOf() {
    return &TypeTag<std::remove_cv_t<T>>::key;
}

template <class T>
constexpr TypeDesc MakeTypeDesc() {
    TypeDesc d;
    if constexpr (std::is_void_v<T>) {
        d.shape = TypeDesc::Shape::Void;
    } else if constexpr (IsVector<T>::value) {
        d.shape = TypeDesc::Shape::Sequence;
        d.element = &kTypeDesc<Plain<typename T::value_type>>;
    } else if constexpr (OptionalOf<T>::value) {
        d.shape = TypeDesc::Shape::Optional;
        d.element = &kTypeDesc<Plain<typename OptionalOf<T>::Element>>;
    } else if constexpr (requires { typename Converter<T>::Pointee; }) {
        d.boundClass = KeyOf<typename Converter<T>::Pointee>();
        d.nullable = true;
    } else if constexpr (requires { Converter<T>::kName; }) {
        d.name = Converter<T>::kName;
    } else if constexpr (IsBoundClass<T>) {
        d.boundClass = KeyOf<T>();
    }
    return d;
}

template <class... A>
inline constexpr const TypeDesc* kParamTypes[sizeof...(A) + 1] = {&kTypeDesc<Plain<A>>..., nullptr};

template <class Ret, class... A>
constexpr Signature MakeSignature(TypeList<A...>) {
    return {kParamTypes<Plain<A>...>, sizeof...(A), &kTypeDesc<Plain<Ret>>};
}

template <class Traits, bool DropFirstParam>
struct ParamList {
    using Type = typename Traits::Args;
};
template <class Traits>
struct ParamList<Traits, true> {
    using Type = decltype(DropFirst(typename Traits::Args{}));
};

template <auto Fn, bool DropSelf, class Traits = FnTraits<decltype(Fn)>>
constexpr Signature SignatureOf() {
    using Params = typename ParamList<Traits, DropSelf && std::is_void_v<typename Traits::Class>>::Type;
    return MakeSignature<typename Traits::Ret>(Params{});
}

}  // namespace detail

template <auto Fn, bool DropSelf = false>
inline constexpr Signature kSignature = detail::SignatureOf<Fn, DropSelf>();

// What a property reads as: a getter's result, a field's type.
template <auto Get>
inline constexpr const TypeDesc* kGetterType = &kTypeDesc<Plain<typename FnTraits<decltype(Get)>::Ret>>;
template <auto Member>
inline constexpr const TypeDesc* kFieldType =
    &kTypeDesc<Plain<typename MemberTraits<decltype(Member)>::Value>>;
template <auto Pointer>
inline constexpr const TypeDesc* kStaticFieldType =
    &kTypeDesc<Plain<std::remove_pointer_t<decltype(Pointer)>>>;

}  // namespace luabind
