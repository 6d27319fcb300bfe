/*
 * Parks a Lua value in the registry table with luaL_ref and remembers the integer slot, from which
 * the accessors fetch it back. The StateLife shared with the Registry tells a reference whether
 * that slot may still be touched: once its L is null, the reference reads as empty.
 */
#include "luabind/ref.h"

namespace luabind {

LuaRef::LuaRef(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return;
    Registry* registry = RegistryOf(L);
    if (!registry) return;
    life_ = registry->life();
    // luaL_ref pops what it stores, so a copy is pushed and the caller's stack stays as it was.
    lua_pushvalue(L, index);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaRef::LuaRef(const LuaRef& other) {
    if (lua_State* L = other.state()) {
        life_ = other.life_;
        other.Push(L);
        // The copy gets a slot of its own, so either reference can free its slot without affecting
        // the other.
        ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
    if (this != &other) *this = LuaRef(other);
    return *this;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
    if (this != &other) {
        Reset();
        life_ = std::move(other.life_);
        ref_ = other.ref_;
        other.ref_ = LUA_NOREF;
    }
    return *this;
}

void LuaRef::Reset() {
    if (ref_ >= 0 && life_ && life_->L) luaL_unref(life_->L, LUA_REGISTRYINDEX, ref_);
    ref_ = LUA_NOREF;
    life_.reset();
}

void LuaRef::Push(lua_State* L) const {
    if (valid())
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    else
        lua_pushnil(L);
}

int LuaRef::type() const {
    lua_State* L = state();
    if (!L) return LUA_TNIL;
    int type = lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    lua_pop(L, 1);
    return type;
}

const void* LuaRef::address() const {
    lua_State* L = state();
    if (!L) return nullptr;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    const void* address = lua_topointer(L, -1);
    lua_pop(L, 1);
    return address;
}

bool LuaRef::operator==(const LuaRef& other) const {
    lua_State* L = state();
    // Two empty references are equal; an empty and a valid one, or two from different states, are
    // not.
    if (!L || other.state() != L) return !valid() && !other.valid();
    Push(L);
    other.Push(L);
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

LuaFunction::LuaFunction(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TFUNCTION) static_cast<LuaRef&>(*this) = LuaRef(L, index);
}

void LuaFunction::LogBadResult(lua_State* L, const char* expected) {
    engine::Log::Error(std::string("luabind: a Lua function returned ") + DescribeValue(L, -1) + " where " +
                       expected + " was expected");
}

}  // namespace luabind
