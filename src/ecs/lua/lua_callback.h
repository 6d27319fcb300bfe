// Script functions as the framework's callbacks: property listeners, method handlers, storage hooks
// and event subscribers handed over from Lua.
//
//   Converter<CallbackPtr<R(A...)>>   a Lua function becomes a Callback whose identity is the function's
//                                     address, so Unbind, UndeclareMethod, AttachMethod and Event::Remove
//                                     find the same function again; a callback made natively reaches
//                                     Lua as a callable function and comes back as the same callback
//   ScriptCallbackError               a script callback raised an error: the Lua message, thrown to the
//                                     native caller (a method's caller sees it; a listener's failure is
//                                     caught and logged by the variable)
//   PushCallbackArg                   how each argument reaches the script (entities, groups and
//                                     contexts as the shared objects scripts hold; an argument list as a
//                                     sequence table with its length in `n`)
//   ScriptOwner                       any script value as a holder of an entity (Retain / Release)
//
// Main thread only, as the whole Lua state.
#pragma once

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "ecs/callback.h"
#include "ecs/lua/lua_value.h"
#include "ecs/value.h"
#include "luabind/error.h"
#include "luabind/object_convert.h"
#include "luabind/ref.h"
#include "luabind/thunk.h"

namespace GameMain::ECS {

class IEntity;
class IGroup;
class IContext;
struct EntityChangedEvtArgs;
struct EntityReleasedEvtArgs;
struct CtxEntityChangedEvtArgs;
struct CtxGroupChangedEvtArgs;
struct GroupChangedEvtArgs;
struct GroupUpdatedEvtArgs;

class ScriptCallbackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The address that names a script function for as long as some callback holds it.
inline uintptr_t ScriptFunctionIdentity(lua_State* L, int index) {
    return reinterpret_cast<uintptr_t>(lua_topointer(L, index));
}
// Keeps (weakly) the function at `index` under its identity, so a callback made from it can be pushed
// back as the same function.
void RememberScriptFunction(lua_State* L, int index);
// Pushes the function remembered under `identity` and returns true, or pushes nothing.
bool PushScriptFunction(lua_State* L, uintptr_t identity);

// Arguments as the scripts see them.
template <class A>
inline void PushCallbackArg(lua_State* L, const A& a) {
    luabind::Push(L, a);
}
void PushCallbackArg(lua_State* L, const ValueList& args);
void PushCallbackArg(lua_State* L, IEntity& entity);
void PushCallbackArg(lua_State* L, IGroup& group);
void PushCallbackArg(lua_State* L, IContext& context);
// Event arguments reach scripts as copies that hold their objects (a script may keep them).
void PushCallbackArg(lua_State* L, const EntityChangedEvtArgs& args);
void PushCallbackArg(lua_State* L, const EntityReleasedEvtArgs& args);
void PushCallbackArg(lua_State* L, const CtxEntityChangedEvtArgs& args);
void PushCallbackArg(lua_State* L, const CtxGroupChangedEvtArgs& args);
void PushCallbackArg(lua_State* L, const GroupChangedEvtArgs& args);
void PushCallbackArg(lua_State* L, const GroupUpdatedEvtArgs& args);

// A script function called as a callback of signature R(A...).
template <class R, class... A>
struct ScriptCallable {
    luabind::LuaFunction function;

    R operator()(A... a) const {
        lua_State* L = function.state();
        if (!L) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R();
        }
        luaL_checkstack(L, static_cast<int>(sizeof...(A)) + 4, "script callback");
        int top = lua_gettop(L);
        function.Push(L);
        (PushCallbackArg(L, a), ...);
        luabind::CallError error;
        if (!luabind::ProtectedCall(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1, &error))
            throw ScriptCallbackError(error.message);
        if constexpr (std::is_void_v<R>) {
            lua_settop(L, top);
        } else {
            R result{};
            luabind::Converter<R>::To(L, -1, result);
            lua_settop(L, top);
            return result;
        }
    }
};

namespace detail {

// A native callback carried by a Lua C closure: the userdata upvalue keeps the callback alive.
struct NativeCallbackBox {
    std::shared_ptr<void> callback;
    const void* signature;  // the Sig's tag, so a closure only converts back to its own signature
};

template <class Sig>
inline const void* SignatureTag() {
    static const char tag = 0;
    return &tag;
}

void PushNativeCallbackBox(lua_State* L, std::shared_ptr<void> callback, const void* signature);
// The callback of a closure made by PushNativeCallback for `signature`, or null.
std::shared_ptr<void> NativeCallbackOf(lua_State* L, int index, const void* signature);

template <class R, class... A, size_t... I>
int CallNative(lua_State* L, const Callback<R(A...)>& cb, std::index_sequence<I...>) {
    return luabind::GuardNative(L, [&]() -> int {
        std::tuple<typename luabind::Arg<A>::Stored...> args{
            luabind::Arg<A>::Get(L, 1 + static_cast<int>(I))...};
        if constexpr (std::is_void_v<R>) {
            cb(luabind::Arg<A>::Pass(std::get<I>(args))...);
            return 0;
        } else {
            luabind::PushResult<R>(L, cb(luabind::Arg<A>::Pass(std::get<I>(args))...));
            return 1;
        }
    });
}

template <class R, class... A>
int NativeTrampoline(lua_State* L) {
    auto* box = static_cast<NativeCallbackBox*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto cb = std::static_pointer_cast<Callback<R(A...)>>(box->callback);
    return CallNative<R, A...>(L, *cb, std::index_sequence_for<A...>{});
}

}  // namespace detail

// Any script value holding an entity: native objects by their address, other values by Lua's.
struct ScriptOwner {
    const void* id = nullptr;
};

}  // namespace GameMain::ECS

namespace luabind {

template <class R, class... A>
struct Converter<std::shared_ptr<GameMain::ECS::Callback<R(A...)>>> {
    using Cb = GameMain::ECS::Callback<R(A...)>;
    static constexpr const char* kName = "function";

    static void Push(lua_State* L, const std::shared_ptr<Cb>& cb) {
        if (!cb) {
            lua_pushnil(L);
            return;
        }
        if (cb->identity() != 0 && GameMain::ECS::PushScriptFunction(L, cb->identity())) return;
        GameMain::ECS::detail::PushNativeCallbackBox(L, cb, GameMain::ECS::detail::SignatureTag<R(A...)>());
        lua_pushcclosure(L, &GameMain::ECS::detail::NativeTrampoline<R, A...>, 1);
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TFUNCTION; }
    // nil is no callback (the framework's lists refuse a null one).
    static bool To(lua_State* L, int index, std::shared_ptr<Cb>& out) {
        int type = lua_type(L, index);
        if (type <= LUA_TNIL) {
            out = nullptr;
            return true;
        }
        if (type != LUA_TFUNCTION) return false;
        if (auto native = GameMain::ECS::detail::NativeCallbackOf(
                L, index, GameMain::ECS::detail::SignatureTag<R(A...)>())) {
            out = std::static_pointer_cast<Cb>(native);
            return true;
        }
        GameMain::ECS::RememberScriptFunction(L, index);
        GameMain::ECS::ScriptCallable<R, A...> callable{LuaFunction(L, index)};
        out = std::make_shared<Cb>(std::function<R(A...)>(std::move(callable)),
                                   GameMain::ECS::ScriptFunctionIdentity(L, index));
        return true;
    }
};

template <>
struct Converter<GameMain::ECS::ScriptOwner> {
    static constexpr const char* kName = "owner";
    static bool Is(lua_State*, int) { return true; }
    static bool To(lua_State* L, int index, GameMain::ECS::ScriptOwner& out);
};

}  // namespace luabind
