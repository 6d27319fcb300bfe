// Conversions of plain values between Lua and native code, and the Converter<T> trait other subsystems
// specialise for their own types.
//
//   Converter<T>        Push(L, v); To(L, index, out) -> bool; Is(L, index) -> bool; kName
//   Push(L, v)          Converter<T>::Push for any T
//   TypeNameOf<T>(L)    what T is called in "bad argument" messages
//   numbers             integral types <-> Lua integers (range-checked), float/double <-> Lua floats
//   strings             std::string, std::string_view, const char* (numbers read as their text)
//   booleans, enums (as integers), std::vector<T> (Lua sequences), std::optional<T> (nil = empty)
//
// To(...) never raises: it reports whether the value converts, so native code can read Lua values
// outside a protected call. Is(...) is the strict test overloads are chosen by: an integer is not a
// float there, and a number is not a string. To(...) is Lua's own leniency: a float with an integral
// value reads as an integer, a number reads as its text.
//
// Bound classes (their pointers, references, std::shared_ptr and engine::Ref) convert through the
// primary template, defined in object_convert.h.
#pragma once

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "luabind/registry.h"

namespace luabind {

// Specialise for your own type with: static void Push(lua_State*, const T&); static bool To(lua_State*,
// int index, T& out); static bool Is(lua_State*, int index); static constexpr const char* kName.
template <class T, class Enable = void>
struct Converter;

template <class T>
inline void Push(lua_State* L, const T& value) {
    Converter<T>::Push(L, value);
}

// The name of a bound class, or the native type's name when it is not bound.
const char* BoundClassName(lua_State* L, TypeKey key, const std::type_info& type);

template <class T>
inline const char* TypeNameOf(lua_State* L) {
    if constexpr (requires { Converter<T>::kName; })
        return Converter<T>::kName;
    else if constexpr (requires { typename Converter<T>::Pointee; })
        return BoundClassName(L, TypeKeyOf<typename Converter<T>::Pointee>(),
                              typeid(typename Converter<T>::Pointee));
    else
        return BoundClassName(L, TypeKeyOf<T>(), typeid(T));
}

template <class T>
struct Converter<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kName = std::is_signed_v<T> ? (sizeof(T) == 8   ? "int64"
                                                                : sizeof(T) == 4 ? "int32"
                                                                : sizeof(T) == 2 ? "int16"
                                                                                 : "int8")
                                                             : (sizeof(T) == 8   ? "uint64"
                                                                : sizeof(T) == 4 ? "uint32"
                                                                : sizeof(T) == 2 ? "uint16"
                                                                                 : "uint8");
    static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
    static bool Is(lua_State* L, int index) { return lua_isinteger(L, index); }
    static bool To(lua_State* L, int index, T& out) {
        if (lua_type(L, index) != LUA_TNUMBER) return false;
        int ok = 0;
        lua_Integer v = lua_tointegerx(L, index, &ok);
        if (!ok) return false;
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
                v > static_cast<lua_Integer>(std::numeric_limits<T>::max()))
                return false;
        } else {
            if (v < 0) return false;
            if constexpr (sizeof(T) < sizeof(lua_Integer))
                if (v > static_cast<lua_Integer>(std::numeric_limits<T>::max())) return false;
        }
        out = static_cast<T>(v);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kName = "number";
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static bool To(lua_State* L, int index, T& out) {
        if (lua_type(L, index) != LUA_TNUMBER) return false;
        out = static_cast<T>(lua_tonumber(L, index));
        return true;
    }
};

template <>
struct Converter<bool> {
    static constexpr const char* kName = "boolean";
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TBOOLEAN; }
    // nil reads as false, so an optional flag may be left out; any other type is refused rather than
    // read by Lua truthiness, where 0 would be true.
    static bool To(lua_State* L, int index, bool& out) {
        int type = lua_type(L, index);
        if (type != LUA_TBOOLEAN && type > LUA_TNIL) return false;
        out = lua_toboolean(L, index);
        return true;
    }
};

template <class T>
struct Converter<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static constexpr const char* kName = "integer";
    static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
    static bool Is(lua_State* L, int index) { return lua_isinteger(L, index); }
    static bool To(lua_State* L, int index, T& out) {
        Underlying v{};
        if (!Converter<Underlying>::To(L, index, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

template <>
struct Converter<std::string> {
    static constexpr const char* kName = "string";
    static void Push(lua_State* L, const std::string& value) {
        lua_pushlstring(L, value.data(), value.size());
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static bool To(lua_State* L, int index, std::string& out) {
        if (!lua_isstring(L, index)) return false;
        size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        out.assign(text, size);
        return true;
    }
};

// Points into the Lua string; valid while the value stays on the stack (a bound call's arguments do).
template <>
struct Converter<std::string_view> {
    static constexpr const char* kName = "string";
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static bool To(lua_State* L, int index, std::string_view& out) {
        if (!lua_isstring(L, index)) return false;
        size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        out = std::string_view(text, size);
        return true;
    }
};

// As std::string_view; nil reads as a null pointer.
template <>
struct Converter<const char*> {
    static constexpr const char* kName = "string";
    static void Push(lua_State* L, const char* value) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static bool To(lua_State* L, int index, const char*& out) {
        if (lua_isnoneornil(L, index)) {
            out = nullptr;
            return true;
        }
        if (!lua_isstring(L, index)) return false;
        out = lua_tostring(L, index);
        return true;
    }
};

template <size_t N>
struct Converter<char[N]> {
    static void Push(lua_State* L, const char (&value)[N]) { lua_pushstring(L, value); }
};

// A Lua sequence 1..#t; nil in the middle ends it as Lua's length does.
template <class T>
struct Converter<std::vector<T>> {
    static constexpr const char* kName = "table";
    static void Push(lua_State* L, const std::vector<T>& values) {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        lua_Integer i = 0;
        for (const T& value : values) {
            Converter<T>::Push(L, value);
            lua_rawseti(L, -2, ++i);
        }
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE; }
    static bool To(lua_State* L, int index, std::vector<T>& out) {
        if (lua_type(L, index) != LUA_TTABLE || !lua_checkstack(L, 2)) return false;
        index = lua_absindex(L, index);
        lua_Unsigned size = lua_rawlen(L, index);
        out.clear();
        out.reserve(size);
        for (lua_Unsigned i = 1; i <= size; ++i) {
            lua_rawgeti(L, index, static_cast<lua_Integer>(i));
            T value{};
            bool ok = Converter<T>::To(L, -1, value);
            lua_pop(L, 1);
            if (!ok) return false;
            out.push_back(std::move(value));
        }
        return true;
    }
};

template <class T>
struct Converter<std::optional<T>> {
    static constexpr const char* kName = "optional value";
    static void Push(lua_State* L, const std::optional<T>& value) {
        if (value)
            Converter<T>::Push(L, *value);
        else
            lua_pushnil(L);
    }
    static bool Is(lua_State* L, int index) {
        return lua_isnoneornil(L, index) || Converter<T>::Is(L, index);
    }
    static bool To(lua_State* L, int index, std::optional<T>& out) {
        if (lua_isnoneornil(L, index)) {
            out.reset();
            return true;
        }
        T value{};
        if (!Converter<T>::To(L, index, value)) return false;
        out = std::move(value);
        return true;
    }
};

}  // namespace luabind
