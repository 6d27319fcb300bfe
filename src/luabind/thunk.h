// The lua_CFunctions that bound members compile to. Each is stamped out for one native function given
// as a template argument, so a call reads its arguments straight off the stack, calls the function
// directly and pushes the result: no allocation, no lookup by name, no indirection.
//
//   FnTraits<F>                   return type, class and parameters of a function or member pointer
//   Arg<A>                        how one parameter of type A is read (bound-class references: no copy)
//   PushResult<R>(L, r)           how a result of type R is pushed
//   CheckSelf<T>(L)               argument 1 as T*, or a Lua error (wrong type, destroyed object)
//   MethodThunk<T, Fn>            instance method: member function, or free function taking the object first
//   StaticThunk<Fn, First>        static function, arguments from index First
//   OverloadThunk / StaticOverloadThunk   the first candidate whose argument count and types fit
//   FieldGetThunk, FieldSetThunk, StaticFieldGetThunk, StaticFieldSetThunk
//   (property setters are MethodThunk<T, Set, 3>)
//
// Property getters are called as (self, key) and setters as (self, key, value) by the class's __index and
// __newindex; static ones get the class table as self.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "luabind/error.h"
#include "luabind/object_convert.h"
#include "luabind/ref.h"

namespace luabind {

template <class... A>
struct TypeList {};

template <class F>
struct FnTraits;

template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Class = void;
    using Args = TypeList<A...>;
    static constexpr size_t kArity = sizeof...(A);
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Class = C;
    using Args = TypeList<A...>;
    static constexpr size_t kArity = sizeof...(A);
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// Raises "bad argument #i to 'f' (expected expected, got what it is)".
[[noreturn]] void ArgError(lua_State* L, int index, const char* expected);
// Raises the error for a bad `self`: a destroyed object, or a value of another type.
[[noreturn]] void SelfError(lua_State* L, TypeKey key);
// Raises "bad argument #i to 'f' (table of expected expected, element n is what the value on top is)".
[[noreturn]] void SequenceError(lua_State* L, int index, lua_Integer element, const char* expected);
// Raises "no overload of 'f' takes (...)" listing the argument types.
[[noreturn]] void OverloadError(lua_State* L);

template <class A, class = void>
struct Arg {
    using Stored = Plain<A>;
    static Stored Get(lua_State* L, int index) {
        Stored value{};
        if (!Converter<Stored>::To(L, index, value)) ArgError(L, index, TypeNameOf<Stored>(L));
        return value;
    }
    static bool Is(lua_State* L, int index) { return Converter<Stored>::Is(L, index); }
    static decltype(auto) Pass(Stored& value) {
        if constexpr (std::is_rvalue_reference_v<A>)
            return std::move(value);
        else
            return (value);
    }
};

// A reference to a bound class points into the userdata: no copy, never null.
template <class A>
struct Arg<A, std::enable_if_t<std::is_lvalue_reference_v<A> && IsBoundClass<Plain<A>>>> {
    using Object = std::remove_reference_t<A>;
    using Stored = Object*;
    static Stored Get(lua_State* L, int index) {
        Object* object = ToObject<Object>(L, index);
        if (!object) ArgError(L, index, TypeNameOf<Plain<A>>(L));
        return object;
    }
    static bool Is(lua_State* L, int index) { return ToObject<Object>(L, index) != nullptr; }
    static Object& Pass(Stored value) { return *value; }
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// A sequence names the element that does not convert.
template <class A>
struct Arg<A, std::enable_if_t<IsVector<Plain<A>>::value>> {
    using Stored = Plain<A>;
    using Element = typename Stored::value_type;
    static Stored Get(lua_State* L, int index) {
        Stored value;
        if (Converter<Stored>::To(L, index, value)) return value;
        if (lua_type(L, index) != LUA_TTABLE) ArgError(L, index, "table");
        lua_Integer bad = 1;
        for (;; ++bad) {
            lua_rawgeti(L, index, bad);
            Element element{};
            bool ok = Converter<Element>::To(L, -1, element);
            lua_pop(L, 1);
            if (!ok) break;
        }
        lua_rawgeti(L, index, bad);
        SequenceError(L, index, bad, TypeNameOf<Element>(L));
    }
    static bool Is(lua_State* L, int index) { return Converter<Stored>::Is(L, index); }
    static decltype(auto) Pass(Stored& value) {
        if constexpr (std::is_rvalue_reference_v<A>)
            return std::move(value);
        else
            return (value);
    }
};

template <class R>
inline void PushResult(lua_State* L, R&& result) {
    using Raw = std::remove_reference_t<R>;
    if constexpr (std::is_lvalue_reference_v<R> && IsBoundClass<Plain<R>>)
        PushObject(L, &result);  // the object itself, not a copy (unless it is a math type)
    else
        Converter<std::remove_cv_t<Raw>>::Push(L, result);
}

template <class T>
inline T* CheckSelf(lua_State* L) {
    if (T* self = ToObject<T>(L, 1)) return self;
    SelfError(L, TypeKeyOf<std::remove_cv_t<T>>());
}

namespace detail {

template <class T, auto Fn, int First, class... A, size_t... I>
inline int CallMember(lua_State* L, TypeList<A...>, std::index_sequence<I...>) {
    using Traits = FnTraits<decltype(Fn)>;
    using C = typename Traits::Class;
    using R = typename Traits::Ret;
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
    T* self = CheckSelf<T>(L);
    return GuardNative(L, [&]() -> int {
        std::tuple<typename Arg<A>::Stored...> args{Arg<A>::Get(L, First + static_cast<int>(I))...};
        if constexpr (std::is_void_v<R>) {
            (static_cast<C*>(self)->*Fn)(Arg<A>::Pass(std::get<I>(args))...);
            return 0;
        } else {
            PushResult<R>(L, (static_cast<C*>(self)->*Fn)(Arg<A>::Pass(std::get<I>(args))...));
            return 1;
        }
    });
}

// A free function whose first parameter is the object: `void Hide(GameObject& self, bool now)`.
template <class T, auto Fn, int First, class S, class... A, size_t... I>
inline int CallFreeMember(lua_State* L, TypeList<S, A...>, std::index_sequence<I...>) {
    using R = typename FnTraits<decltype(Fn)>::Ret;
    T* self = CheckSelf<T>(L);
    return GuardNative(L, [&]() -> int {
        std::tuple<typename Arg<A>::Stored...> args{Arg<A>::Get(L, First + static_cast<int>(I))...};
        auto&& first = [&]() -> decltype(auto) {
            if constexpr (std::is_pointer_v<S>)
                return static_cast<S>(self);
            else
                return static_cast<S>(*self);
        }();
        if constexpr (std::is_void_v<R>) {
            Fn(first, Arg<A>::Pass(std::get<I>(args))...);
            return 0;
        } else {
            PushResult<R>(L, Fn(first, Arg<A>::Pass(std::get<I>(args))...));
            return 1;
        }
    });
}

template <auto Fn, int First, class... A, size_t... I>
inline int CallStatic(lua_State* L, TypeList<A...>, std::index_sequence<I...>) {
    using R = typename FnTraits<decltype(Fn)>::Ret;
    return GuardNative(L, [&]() -> int {
        std::tuple<typename Arg<A>::Stored...> args{Arg<A>::Get(L, First + static_cast<int>(I))...};
        if constexpr (std::is_void_v<R>) {
            Fn(Arg<A>::Pass(std::get<I>(args))...);
            return 0;
        } else {
            PushResult<R>(L, Fn(Arg<A>::Pass(std::get<I>(args))...));
            return 1;
        }
    });
}

template <int First, class... A, size_t... I>
inline bool ArgsFit(lua_State* L, TypeList<A...>, std::index_sequence<I...>) {
    (void)L;  // unused when there are no arguments
    return (Arg<A>::Is(L, First + static_cast<int>(I)) && ...);
}

template <class First, class... Rest>
TypeList<Rest...> DropFirst(TypeList<First, Rest...>);

}  // namespace detail

// Instance method with arguments from index First (2, after self; setters use 3).
template <class T, auto Fn, int First = 2>
int MethodThunk(lua_State* L) {
    using Traits = FnTraits<decltype(Fn)>;
    if constexpr (std::is_void_v<typename Traits::Class>) {
        static_assert(Traits::kArity >= 1, "a free function bound as a method takes the object first");
        return detail::CallFreeMember<T, Fn, First>(L, typename Traits::Args{},
                                                    std::make_index_sequence<Traits::kArity - 1>{});
    } else {
        return detail::CallMember<T, Fn, First>(L, typename Traits::Args{},
                                                std::make_index_sequence<Traits::kArity>{});
    }
}

template <auto Fn, int First = 1>
int StaticThunk(lua_State* L) {
    using Traits = FnTraits<decltype(Fn)>;
    return detail::CallStatic<Fn, First>(L, typename Traits::Args{},
                                         std::make_index_sequence<Traits::kArity>{});
}

template <class T, auto Fn>
bool MethodFits(lua_State* L, int top) {
    using Traits = FnTraits<decltype(Fn)>;
    if constexpr (std::is_void_v<typename Traits::Class>) {
        using Rest = decltype(detail::DropFirst(typename Traits::Args{}));
        return top == static_cast<int>(Traits::kArity) &&
               detail::ArgsFit<2>(L, Rest{}, std::make_index_sequence<Traits::kArity - 1>{});
    } else {
        return top == static_cast<int>(Traits::kArity) + 1 &&
               detail::ArgsFit<2>(L, typename Traits::Args{}, std::make_index_sequence<Traits::kArity>{});
    }
}

template <auto Fn>
bool StaticFits(lua_State* L, int top) {
    using Traits = FnTraits<decltype(Fn)>;
    return top == static_cast<int>(Traits::kArity) &&
           detail::ArgsFit<1>(L, typename Traits::Args{}, std::make_index_sequence<Traits::kArity>{});
}

// Candidates are tried in the order given; list the narrower ones first (an int32 overload before a
// float one, since every integer is also a number).
template <class T, auto... Fns>
int OverloadThunk(lua_State* L) {
    int top = lua_gettop(L);
    lua_CFunction chosen = nullptr;
    ((!chosen && MethodFits<T, Fns>(L, top) ? (chosen = &MethodThunk<T, Fns>, true) : false), ...);
    if (!chosen) OverloadError(L);
    return chosen(L);
}

template <auto... Fns>
int StaticOverloadThunk(lua_State* L) {
    int top = lua_gettop(L);
    lua_CFunction chosen = nullptr;
    ((!chosen && StaticFits<Fns>(L, top) ? (chosen = &StaticThunk<Fns>, true) : false), ...);
    if (!chosen) OverloadError(L);
    return chosen(L);
}

template <class M>
struct MemberTraits;
template <class C, class V>
struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};

// Fields copy their value in and out (a math type field reads as a copy, like a property).
template <class T, auto Member>
int FieldGetThunk(lua_State* L) {
    using C = typename MemberTraits<decltype(Member)>::Class;
    using V = typename MemberTraits<decltype(Member)>::Value;
    T* self = CheckSelf<T>(L);
    return GuardNative(L, [&]() -> int {
        Converter<std::remove_cv_t<V>>::Push(L, static_cast<C*>(self)->*Member);
        return 1;
    });
}

template <class T, auto Member>
int FieldSetThunk(lua_State* L) {
    using C = typename MemberTraits<decltype(Member)>::Class;
    using V = typename MemberTraits<decltype(Member)>::Value;
    T* self = CheckSelf<T>(L);
    return GuardNative(L, [&]() -> int {
        static_cast<C*>(self)->*Member = Arg<V>::Get(L, 3);
        return 0;
    });
}

template <auto Pointer>
int StaticFieldGetThunk(lua_State* L) {
    using V = std::remove_pointer_t<decltype(Pointer)>;
    return GuardNative(L, [&]() -> int {
        Converter<std::remove_cv_t<V>>::Push(L, *Pointer);
        return 1;
    });
}

template <auto Pointer>
int StaticFieldSetThunk(lua_State* L) {
    using V = std::remove_pointer_t<decltype(Pointer)>;
    return GuardNative(L, [&]() -> int {
        *Pointer = Arg<V>::Get(L, 3);
        return 0;
    });
}

}  // namespace luabind
