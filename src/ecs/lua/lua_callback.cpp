/*
 * Carries functions and framework objects between Lua and native callbacks. On the way in, the
 * callback Converter first tries NativeCallbackOf and otherwise remembers the Lua function; on the
 * way out, it looks the identity up with PushScriptFunction and falls back to a boxed native
 * callback. Two registry slots hold the shared state, a weak function table and the box metatable,
 * each created on first use.
 */
#include "ecs/lua/lua_callback.h"

#include <new>

#include "ecs/context.h"
#include "ecs/group.h"

namespace GameMain::ECS {
namespace {

// Registry keys: their addresses are unique, and scripts cannot make light userdata.
const char kFunctionsKey = 0;
const char kNativeBoxMeta = 0;

// Pushes the table of remembered functions (identity -> function, weak values).
void PushFunctionTable(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kFunctionsKey) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    // Weak values keep this table from prolonging a function's life; the LuaRef-like holder inside
    // the callback does that.
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kFunctionsKey);
}

int CollectNativeBox(lua_State* L) {
    auto* box = static_cast<detail::NativeCallbackBox*>(lua_touserdata(L, 1));
    // Lua frees only the raw memory, so the destructor must run here or the box's share of the
    // callback would never be released.
    std::destroy_at(box);
    return 0;
}

}  // namespace

void RememberScriptFunction(lua_State* L, int index) {
    // A relative index would shift once the table is pushed: -1 would then name the table, not the
    // function.
    index = lua_absindex(L, index);
    PushFunctionTable(L);
    lua_pushvalue(L, index);
    lua_rawsetp(L, -2, lua_topointer(L, index));
    lua_pop(L, 1);
}

bool PushScriptFunction(lua_State* L, uintptr_t identity) {
    PushFunctionTable(L);
    const void* key = reinterpret_cast<const void*>(identity);
    if (lua_rawgetp(L, -1, key) == LUA_TFUNCTION && lua_topointer(L, -1) == key) {
        lua_remove(L, -2);
        return true;
    }
    // Drops both the looked-up value and the table, so a miss leaves the stack as it was.
    lua_pop(L, 2);
    return false;
}

void PushCallbackArg(lua_State* L, const ValueList& args) {
    lua_createtable(L, static_cast<int>(args.size()), 1);
    lua_Integer i = 0;
    for (const Value& v : args) {
        PushValue(L, v);
        lua_rawseti(L, -2, ++i);
    }
    // The length is stored because nil arguments leave holes: for (a, nil, c) n is 3, while # may
    // give 1 or 3.
    lua_pushinteger(L, i);
    lua_setfield(L, -2, "n");
}

void PushCallbackArg(lua_State* L, IEntity& entity) {
    // An entity with no shared owner is pushed by plain pointer, without a share in its lifetime.
    if (EntityPtr shared = entity.weak_from_this().lock())
        luabind::PushShared(L, shared);
    else
        luabind::PushObject(L, &entity);
}

void PushCallbackArg(lua_State* L, IGroup& group) {
    if (auto* g = dynamic_cast<Group*>(&group))
        if (auto shared = g->weak_from_this().lock()) return luabind::PushShared(L, GroupPtr(shared));
    luabind::PushObject(L, &group);
}

void PushCallbackArg(lua_State* L, IContext& context) {
    if (auto* c = dynamic_cast<Context*>(&context))
        if (auto shared = c->weak_from_this().lock()) return luabind::PushShared(L, shared);
    luabind::PushObject(L, &context);
}

namespace detail {

void PushNativeCallbackBox(lua_State* L, std::shared_ptr<void> callback, const void* signature) {
    void* memory = lua_newuserdatauv(L, sizeof(NativeCallbackBox), 0);
    new (memory) NativeCallbackBox{std::move(callback), signature};
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kNativeBoxMeta) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 2);
        lua_pushcfunction(L, CollectNativeBox);
        lua_setfield(L, -2, "__gc");
        lua_pushliteral(L, "native callback");
        lua_setfield(L, -2, "__name");
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &kNativeBoxMeta);
    }
    // Set last, so __gc can only ever see a fully built box.
    lua_setmetatable(L, -2);
}

std::shared_ptr<void> NativeCallbackOf(lua_State* L, int index, const void* signature) {
    if (!lua_iscfunction(L, index) || !lua_getupvalue(L, index, 1)) return nullptr;
    std::shared_ptr<void> found;
    if (lua_getmetatable(L, -1)) {
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kNativeBoxMeta);
        // The metatable match proves the userdata is a box before the cast; the signature match
        // then makes the caller's cast to Callback valid.
        if (lua_rawequal(L, -1, -2)) {
            auto* box = static_cast<NativeCallbackBox*>(lua_touserdata(L, -3));
            if (box->signature == signature) found = box->callback;
        }
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
    return found;
}

}  // namespace detail
}  // namespace GameMain::ECS

namespace luabind {

bool Converter<GameMain::ECS::ScriptOwner>::To(lua_State* L, int index, GameMain::ECS::ScriptOwner& out) {
    const ClassInfo* cls = nullptr;
    // Both box kinds reduce to the native address, so two userdata for one object name the same
    // owner. Numbers, booleans and nil have no address and give a null id.
    if (Box* box = ToBox(L, index, &cls))
        out.id = box->kind == BoxKind::Handle ? static_cast<const void*>(box->handle.get()) : box->ptr;
    else
        out.id = lua_topointer(L, index);
    return true;
}

}  // namespace luabind
