// Conversions of bound-class objects: how a native object travels into Lua and comes back.
//
//   ToObject<T>(L, i)        the object at i as T*, or null (nil, another class, a destroyed handle)
//   PushObject(L, T*)        engine objects as handles, math types as copies, others borrowed
//   PushShared(L, ptr)       a std::shared_ptr kept alive until Lua collects the userdata
//   PushValue(L, v)          a copy held inside the userdata
//   Converter<T>             a bound class by value (copied in and out)
//   Converter<T*>            a pointer: nil <-> null; a destroyed engine object reads as null
//   Converter<shared_ptr<T>> shared ownership with Lua
//   Converter<engine::Ref<T>> engine handles
//
// One native object is one userdata: pushing the same engine object (or the same shared or borrowed
// object) again gives back the userdata Lua already holds, so scripts may compare objects with == and use
// them as table keys. Objects are pushed as their most derived bound class.
#pragma once

#include <memory>
#include <new>
#include <type_traits>

#include "engine/object.h"
#include "luabind/convert.h"
#include "luabind/registry.h"

namespace luabind {

template <class T>
inline T* ToObject(lua_State* L, int index) {
    using Plain = std::remove_cv_t<T>;
    const ClassInfo* cls = nullptr;
    Box* box = ToBox(L, index, &cls);
    if (!box) return nullptr;
    if constexpr (std::is_base_of_v<engine::Object, Plain>) {
        if (box->kind == BoxKind::Handle)
            return IsA(cls, TypeKeyOf<Plain>()) ? static_cast<T*>(static_cast<Plain*>(box->handle.get()))
                                                : nullptr;
    }
    if (cls->key == TypeKeyOf<Plain>() && box->kind != BoxKind::Handle) return static_cast<T*>(box->ptr);
    return static_cast<T*>(Resolve(cls, box, TypeKeyOf<Plain>()));
}

template <class T>
void PushValue(lua_State* L, const T& value) {
    using Plain = std::remove_cv_t<T>;
    static_assert(alignof(ValueBox<Plain>) <= 8, "Lua userdata are aligned for doubles and pointers only");
    const ClassInfo* cls = RegistryOf(L)->Find(TypeKeyOf<Plain>());
    if (!cls) return PushUnbound(L, typeid(Plain).name());
    void* memory = lua_newuserdatauv(L, sizeof(ValueBox<Plain>), 0);
    new (memory) ValueBox<Plain>(value);
    if constexpr (std::is_trivially_destructible_v<Plain>)
        AttachPlainClass(L, cls);
    else
        AttachClass(L, cls);
}

// The class an object is pushed as, and the object's address as that class.
template <class T>
inline const ClassInfo* ClassOfObject(lua_State* L, T* object, void** ptr, const void** identity) {
    using Plain = std::remove_cv_t<T>;
    const std::type_info* dynamicType = nullptr;
    *identity = object;
    if constexpr (std::is_polymorphic_v<Plain>) {
        dynamicType = &typeid(*object);
        *identity = dynamic_cast<const void*>(object);
    }
    const ClassInfo* cls = ClassFor(L, TypeKeyOf<Plain>(), dynamicType);
    if (!cls) return nullptr;
    // A more derived class than T sits at the most derived address.
    *ptr = const_cast<void*>(cls->key == TypeKeyOf<Plain>() ? static_cast<const void*>(object) : *identity);
    return cls;
}

template <class T>
void PushObject(lua_State* L, T* object) {
    using Plain = std::remove_cv_t<T>;
    if (!object) {
        lua_pushnil(L);
    } else if constexpr (std::is_base_of_v<engine::Object, Plain>) {
        PushHandleBox(L, const_cast<Plain*>(object), TypeKeyOf<Plain>());
    } else {
        void* ptr = nullptr;
        const void* identity = nullptr;
        const ClassInfo* cls = ClassOfObject(L, object, &ptr, &identity);
        if (!cls) return PushUnbound(L, typeid(Plain).name());
        if constexpr (std::is_copy_constructible_v<Plain> && !std::is_abstract_v<Plain>) {
            if (cls->copiedByValue) return PushValue(L, *object);
        }
        PushPointerBox(L, cls, ptr, identity);
    }
}

template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& object) {
    using Plain = std::remove_cv_t<T>;
    if (!object) {
        lua_pushnil(L);
    } else if constexpr (std::is_base_of_v<engine::Object, Plain>) {
        // The engine owns its objects; Lua only ever holds handles to them.
        PushHandleBox(L, const_cast<Plain*>(object.get()), TypeKeyOf<Plain>());
    } else {
        void* ptr = nullptr;
        const void* identity = nullptr;
        const ClassInfo* cls = ClassOfObject(L, object.get(), &ptr, &identity);
        if (!cls) return PushUnbound(L, typeid(Plain).name());
        PushSharedBox(L, cls, ptr, identity, std::shared_ptr<const void>(object));
    }
}

// Primary template: a bound class by value. Engine objects cannot be copied, so pushing one pushes its
// handle; other classes are copied into the userdata.
template <class T, class Enable>
struct Converter {
    static constexpr bool kBoundClass = true;
    static void Push(lua_State* L, const T& value) {
        if constexpr (std::is_base_of_v<engine::Object, T>)
            PushHandleBox(L, const_cast<T*>(&value), TypeKeyOf<T>());
        else
            PushValue(L, value);
    }
    static bool Is(lua_State* L, int index) { return ToObject<T>(L, index) != nullptr; }
    static bool To(lua_State* L, int index, T& out) {
        const T* object = ToObject<T>(L, index);
        if (!object) return false;
        out = *object;
        return true;
    }
};

template <class T>
struct Converter<T*, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>> {
    using Pointee = std::remove_cv_t<T>;
    static void Push(lua_State* L, T* object) { PushObject(L, object); }
    static bool Is(lua_State* L, int index) {
        T* unused = nullptr;
        return To(L, index, unused);
    }
    // nil and a destroyed engine object read as null; another type does not convert.
    static bool To(lua_State* L, int index, T*& out) {
        if (lua_isnoneornil(L, index)) {
            out = nullptr;
            return true;
        }
        const ClassInfo* cls = nullptr;
        Box* box = ToBox(L, index, &cls);
        if (!box || !IsA(cls, TypeKeyOf<std::remove_cv_t<T>>())) return false;
        out = ToObject<T>(L, index);
        return true;
    }
};

template <class T>
struct Converter<std::shared_ptr<T>> {
    using Pointee = std::remove_cv_t<T>;
    static void Push(lua_State* L, const std::shared_ptr<T>& object) { PushShared(L, object); }
    static bool Is(lua_State* L, int index) {
        std::shared_ptr<T> unused;
        return lua_isnil(L, index) || To(L, index, unused);
    }
    // Only a userdata that shares ownership converts: a borrowed or copied object cannot be shared.
    static bool To(lua_State* L, int index, std::shared_ptr<T>& out) {
        if (lua_isnoneornil(L, index)) {
            out.reset();
            return true;
        }
        const ClassInfo* cls = nullptr;
        Box* box = ToBox(L, index, &cls);
        if (!box || box->kind != BoxKind::Shared) return false;
        T* object = ToObject<T>(L, index);
        if (!object) return false;
        out = std::shared_ptr<T>(static_cast<SharedBox*>(box)->owner, object);
        return true;
    }
};

template <class T>
struct Converter<engine::Ref<T>> {
    using Pointee = std::remove_cv_t<T>;
    static void Push(lua_State* L, const engine::Ref<T>& ref) { PushObject(L, ref.get()); }
    static bool Is(lua_State* L, int index) { return Converter<T*>::Is(L, index); }
    static bool To(lua_State* L, int index, engine::Ref<T>& out) {
        T* object = nullptr;
        if (!Converter<T*>::To(L, index, object)) return false;
        out = engine::Ref<T>(object);
        return true;
    }
};

template <class T>
inline constexpr bool IsBoundClass = requires {
    Converter<T>::kBoundClass;
};

}  // namespace luabind
