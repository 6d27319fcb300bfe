// Lua values held by native code.
//
//   LuaRef        any Lua value kept alive in the registry; released when the last copy goes, or made
//                 inert when the state closes first; equal when they hold the same Lua value
//   LuaFunction   a LuaRef holding a function (or nothing), callable with native arguments
//   Converter<LuaRef>, Converter<LuaFunction>, Converter<std::function<R(A...)>>
//
// Calls go through ProtectedCall: a Lua error is logged with its traceback and the call reports false
// (or an empty result); the caller and the frame go on. Main thread only, as all of the state.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/log.h"
#include "luabind/convert.h"
#include "luabind/error.h"
#include "luabind/registry.h"

namespace luabind {

class LuaRef {
public:
    LuaRef() = default;
    // Keeps the value at `index` of L's stack; nil keeps nothing.
    LuaRef(lua_State* L, int index);
    LuaRef(const LuaRef& other);
    LuaRef(LuaRef&& other) noexcept : life_(std::move(other.life_)), ref_(other.ref_) {
        other.ref_ = LUA_NOREF;
    }
    LuaRef& operator=(const LuaRef& other);
    LuaRef& operator=(LuaRef&& other) noexcept;
    ~LuaRef() { Reset(); }

    // Holds a value and its state is still open.
    bool valid() const { return ref_ >= 0 && life_ && life_->L; }
    explicit operator bool() const { return valid(); }
    // Releases the registry reference now.
    void Reset();

    // The state's main thread, null when the reference is not valid.
    lua_State* state() const { return valid() ? life_->L : nullptr; }
    // Pushes the value onto L (a thread of the same state), nil when not valid.
    void Push(lua_State* L) const;
    // LUA_TNIL when not valid.
    int type() const;
    // The address of the value a table, function, userdata or thread is (what tells two of them apart
    // while they live); null for other values and when not valid.
    const void* address() const;

    // The same Lua value (raw equality: the same table, function or userdata; equal numbers and strings).
    bool operator==(const LuaRef& other) const;

    // The value converted to T; empty when it does not convert.
    template <class T>
    std::optional<T> As() const {
        lua_State* L = state();
        if (!L) return std::nullopt;
        Push(L);
        T out{};
        bool ok = Converter<T>::To(L, -1, out);
        lua_pop(L, 1);
        if (!ok) return std::nullopt;
        return out;
    }

private:
    std::shared_ptr<StateLife> life_;
    int ref_ = LUA_NOREF;
};

class LuaFunction : public LuaRef {
public:
    LuaFunction() = default;
    // Keeps the function at `index`; any other value keeps nothing.
    LuaFunction(lua_State* L, int index);

    // Calls with `args`; false when empty or when the call raised an error (logged with its traceback).
    template <class... A>
    bool Call(const A&... args) const {
        lua_State* L = state();
        if (!L) return false;
        Push(L);
        (luabind::Push(L, args), ...);
        return ProtectedCall(L, static_cast<int>(sizeof...(A)), 0);
    }

    // Calls and converts the first result; empty when the call failed or the result is not an R (logged).
    template <class R, class... A>
    std::optional<R> Return(const A&... args) const {
        lua_State* L = state();
        if (!L) return std::nullopt;
        Push(L);
        (luabind::Push(L, args), ...);
        if (!ProtectedCall(L, static_cast<int>(sizeof...(A)), 1)) return std::nullopt;
        R out{};
        bool ok = Converter<R>::To(L, -1, out);
        if (!ok) LogBadResult(L, TypeNameOf<R>(L));
        lua_pop(L, 1);
        if (!ok) return std::nullopt;
        return out;
    }

private:
    static void LogBadResult(lua_State* L, const char* expected);
};

template <>
struct Converter<LuaRef> {
    static constexpr const char* kName = "value";
    static void Push(lua_State* L, const LuaRef& ref) { ref.Push(L); }
    static bool Is(lua_State* L, int index) { return true; }
    static bool To(lua_State* L, int index, LuaRef& out) {
        out = LuaRef(L, index);
        return true;
    }
};

// nil reads as an empty function, so a callback may be left out.
template <>
struct Converter<LuaFunction> {
    static constexpr const char* kName = "function";
    static void Push(lua_State* L, const LuaFunction& function) { function.Push(L); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TFUNCTION; }
    static bool To(lua_State* L, int index, LuaFunction& out) {
        int type = lua_type(L, index);
        if (type != LUA_TFUNCTION && type > LUA_TNIL) return false;
        out = LuaFunction(L, index);
        return true;
    }
};

// A Lua function handed to native code that takes a std::function. The std::function owns the
// reference, so the Lua function lives as long as native code keeps the callback. A call that raises
// is logged and returns R{}.
template <class R, class... A>
struct Converter<std::function<R(A...)>> {
    static constexpr const char* kName = "function";
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TFUNCTION; }
    static bool To(lua_State* L, int index, std::function<R(A...)>& out) {
        LuaFunction function;
        if (!Converter<LuaFunction>::To(L, index, function)) return false;
        if (!function) {
            out = nullptr;
            return true;
        }
        if constexpr (std::is_void_v<R>)
            out = [function](A... args) { function.Call(args...); };
        else
            out = [function](A... args) -> R { return function.template Return<R>(args...).value_or(R{}); };
        return true;
    }
};

}  // namespace luabind
