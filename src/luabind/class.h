// Binding a native class: what scripts see of it, written member by member.
//
//   Class<T>(L, "GameMain.ECS.Matcher")   creates (or reopens) the class; its table appears under that
//                                         dotted name, namespaces as nested tables
//     .Base<B>()                          single inheritance: B's members become T's (call first)
//     .CopiedByValue()                    pointers and references to T reach Lua as copies (math types)
//     .Method<&T::F>("F")                 instance method, obj:F(...)
//     .Overloaded<&F1, &F2>("F")          overloads chosen by argument count and types, first fit wins
//     .StaticMethod<&T::S>("S")           static function, T.S(...)
//     .StaticOverloaded<&S1, &S2>("S")
//     .Constructor<&Make1, &Make2>()      factories as T.New(...) and T(...)
//     .Property<&T::Get, &T::Set>("P")    obj.P reads and writes through the pair; no setter = read-only
//     .Field<&T::x>("x") / .ReadOnlyField<&T::x>("x")
//     .StaticProperty<&Get, &Set>("P") / .StaticField<&T::s>("s") / .ReadOnlyStaticField<&T::s>("s")
//     .Meta<&Add>("__add")                metamethod (operands passed as they are); overloads as Meta<&A,&B>
//     .RawMethod("F", fn) / .RawStaticMethod("F", fn)   a hand-written lua_CFunction (guard it yourself)
//
// Each member also leaves its C++ types in the class's `types` (signature.h), for the scripts' API file;
// a raw function leaves none.
// Methods may be member functions or free functions taking the object first (T&, const T& or T*).
// Instance members are looked up on the object (obj:F(), obj.P), static ones on the class table
// (T.S(), T.P); instance methods are also reachable there as T.F(obj, ...). Reading a name the class
// does not have gives nil; writing one is an error on an object and a plain field on the class table.
// Register a base class completely before its subclasses: a subclass copies its members once.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/object.h"
#include "luabind/registry.h"
#include "luabind/signature.h"
#include "luabind/thunk.h"

namespace luabind {

class State;

namespace detail {

ClassInfo* OpenClass(lua_State* L, TypeKey key, const std::type_info& type, std::string_view name);
void SetBase(lua_State* L, ClassInfo* cls, TypeKey base, void* (*toParent)(void*));
// `types`: what the member's C++ types are, for the scripts' API file (none for a raw function). Kept out
// of line, like the rest, so a binding file's code per member stays one call.
using Signatures = std::initializer_list<const Signature*>;
void AddMethod(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction fn, Signatures types);
void AddProperty(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction get, lua_CFunction set,
                 const TypeDesc* type);
void AddStaticMethod(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction fn, Signatures types);
void AddStaticProperty(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction get, lua_CFunction set,
                       const TypeDesc* type);
void AddMeta(lua_State* L, ClassInfo* cls, const char* name, lua_CFunction fn);
void SetConstructor(lua_State* L, ClassInfo* cls, lua_CFunction fn, Signatures types);
lua_State* StateOf(State& state);

template <class T>
void DestroyValueBox(Box* box) {
    std::destroy_at(&static_cast<ValueBox<T>*>(box)->value);
}

template <class D, class B>
void* UpcastTo(void* p) {
    return static_cast<B*>(static_cast<D*>(p));
}

template <class T>
void* FromObject(engine::Object* object) {
    return static_cast<T*>(object);
}

}  // namespace detail

template <class T>
class Class {
public:
    Class(lua_State* L, std::string_view fullName) : L_(L) {
        info_ = detail::OpenClass(L, TypeKeyOf<T>(), typeid(T), fullName);
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            info_->engineObject = true;
            info_->fromObject = &detail::FromObject<T>;
        }
        if constexpr (!std::is_abstract_v<T> && std::is_destructible_v<T> &&
                      !std::is_trivially_destructible_v<T>)
            info_->destroyValue = &detail::DestroyValueBox<T>;
    }
    Class(State& state, std::string_view fullName) : Class(detail::StateOf(state), fullName) {}

    template <class B>
    Class& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                      "Base<B>() needs B to be a base of T");
        detail::SetBase(L_, info_, TypeKeyOf<B>(), &detail::UpcastTo<T, B>);
        return *this;
    }

    Class& CopiedByValue() {
        info_->copiedByValue = true;
        return *this;
    }

    template <auto Fn>
    Class& Method(const char* name) {
        detail::AddMethod(L_, info_, name, &MethodThunk<T, Fn>, {&kSignature<Fn, true>});
        return *this;
    }

    template <auto... Fns>
    Class& Overloaded(const char* name) {
        detail::AddMethod(L_, info_, name, &OverloadThunk<T, Fns...>, {&kSignature<Fns, true>...});
        return *this;
    }

    template <auto Fn>
    Class& StaticMethod(const char* name) {
        detail::AddStaticMethod(L_, info_, name, &StaticThunk<Fn>, {&kSignature<Fn>});
        return *this;
    }

    template <auto... Fns>
    Class& StaticOverloaded(const char* name) {
        detail::AddStaticMethod(L_, info_, name, &StaticOverloadThunk<Fns...>, {&kSignature<Fns>...});
        return *this;
    }

    template <auto... Fns>
    Class& Constructor() {
        if constexpr (sizeof...(Fns) == 1)
            detail::SetConstructor(L_, info_, &StaticThunk<Fns...>, {&kSignature<Fns>...});
        else
            detail::SetConstructor(L_, info_, &StaticOverloadThunk<Fns...>, {&kSignature<Fns>...});
        return *this;
    }

    template <auto Get, auto Set = nullptr>
    Class& Property(const char* name) {
        lua_CFunction set = nullptr;
        if constexpr (!std::is_null_pointer_v<decltype(Set)>) set = &MethodThunk<T, Set, 3>;
        detail::AddProperty(L_, info_, name, &MethodThunk<T, Get>, set, kGetterType<Get>);
        return *this;
    }

    template <auto Member>
    Class& Field(const char* name) {
        detail::AddProperty(L_, info_, name, &FieldGetThunk<T, Member>, &FieldSetThunk<T, Member>,
                            kFieldType<Member>);
        return *this;
    }

    template <auto Member>
    Class& ReadOnlyField(const char* name) {
        detail::AddProperty(L_, info_, name, &FieldGetThunk<T, Member>, nullptr, kFieldType<Member>);
        return *this;
    }

    template <auto Get, auto Set = nullptr>
    Class& StaticProperty(const char* name) {
        lua_CFunction set = nullptr;
        if constexpr (!std::is_null_pointer_v<decltype(Set)>) set = &StaticThunk<Set, 3>;
        detail::AddStaticProperty(L_, info_, name, &StaticThunk<Get, 3>, set, kGetterType<Get>);
        return *this;
    }

    template <auto Pointer>
    Class& StaticField(const char* name) {
        detail::AddStaticProperty(L_, info_, name, &StaticFieldGetThunk<Pointer>,
                                  &StaticFieldSetThunk<Pointer>, kStaticFieldType<Pointer>);
        return *this;
    }

    template <auto Pointer>
    Class& ReadOnlyStaticField(const char* name) {
        detail::AddStaticProperty(L_, info_, name, &StaticFieldGetThunk<Pointer>, nullptr,
                                  kStaticFieldType<Pointer>);
        return *this;
    }

    template <auto... Fns>
    Class& Meta(const char* name) {
        if constexpr (sizeof...(Fns) == 1)
            detail::AddMeta(L_, info_, name, &StaticThunk<Fns...>);
        else
            detail::AddMeta(L_, info_, name, &StaticOverloadThunk<Fns...>);
        return *this;
    }

    Class& RawMethod(const char* name, lua_CFunction fn) {
        detail::AddMethod(L_, info_, name, fn, {});
        return *this;
    }

    Class& RawStaticMethod(const char* name, lua_CFunction fn) {
        detail::AddStaticMethod(L_, info_, name, fn, {});
        return *this;
    }

private:
    lua_State* L_;
    ClassInfo* info_;
};

}  // namespace luabind
