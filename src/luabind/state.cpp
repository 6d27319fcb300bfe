/*
 * Sets up one Lua state, runs text in it and tears it down. The constructor's order matters: the
 * state comes first, then the Registry whose pointer is kept in the state's extra space, then the
 * libraries and bindings. Public calls turn back on a closed state, and both Close and the
 * destructor end in CloseNow.
 */
#include "luabind/state.h"

#include <lauxlib.h>
#include <lualib.h>

#include <string>

#include "engine/log.h"
#include "luabind/engine_bindings.h"
#include "luabind/load.h"
#include "luabind/math_bindings.h"
#include "luabind/sandbox.h"
#include "luabind/watchdog.h"

namespace luabind {

namespace {

int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    engine::Log::Error(std::string("luabind: unprotected Lua error: ") +
                       (message ? message : "(not a string)"));
    return 0;  // Lua aborts
}

int Print(lua_State* L) {
    std::string line;
    for (int i = 1, top = lua_gettop(L); i <= top; ++i) {
        size_t size = 0;
        // Leaves the converted string on the stack, which keeps `text` valid until the pop, so it
        // is copied first; print(1, nil) logs "1", a tab and "nil".
        const char* text = luaL_tolstring(L, i, &size);
        if (i > 1) line += '\t';
        line.append(text, size);
        lua_pop(L, 1);
    }
    engine::Log::Info(line);
    return 0;
}

}  // namespace

State::State(StateOptions options) : options_(std::move(options)) {
    memory_.limit = options_.memoryLimitBytes;
    L_ = lua_newstate(CappedAlloc, &memory_);
    if (!L_) {
        engine::Log::Error("luabind: Lua could not allocate its state");
        // registry_ stays null here; closed() tests L_ first, so it never dereferences it.
        return;
    }
    lua_atpanic(L_, Panic);
    registry_ = std::make_unique<Registry>(L_);
    *static_cast<Registry**>(lua_getextraspace(L_)) = registry_.get();
    SetCallTimeLimit(L_, options_.callTimeLimitSeconds);
    memory_.callDepth = &watchdog::gLocal.callDepth;
    OpenSandboxedLibraries(L_, options_.fileRoot);
    WatchLibraries(L_);
    // Set after the libraries are opened, which would otherwise put the stock print back.
    lua_pushcfunction(L_, Print);
    lua_setglobal(L_, "print");
    BindMathTypes(L_);
    BindEngineTypes(L_);
}

State::~State() {
    // Gone for good: a close that waited for the running call happens now.
    if (registry_ && registry_->watch.closeRequested) CancelClose(registry_.get());
    CloseNow();
}

bool State::DoString(std::string_view text, const char* chunkName) {
    if (closed()) return false;
    return RunText(L_, text, chunkName);
}

LuaRef State::Globals() const {
    if (closed()) return {};
    lua_pushglobaltable(L_);
    LuaRef globals(L_, -1);
    lua_pop(L_, 1);
    return globals;
}

void State::CollectGarbage() {
    if (closed()) return;
    // Finalizers are script code: watched, and a close they ask for waits for the collection to end.
    CallScope scope(L_);
    lua_gc(L_, LUA_GCCOLLECT);
}

void State::Close() {
    // Tests L_, not closed(): after a deferred close closed() is true while the memory is still
    // held, and this call must get through to free it.
    if (!L_ || closing_) return;
    if (CallRunning()) {
        DeferClose(registry_.get());
        return;
    }
    CloseNow();
}

void State::CloseNow() {
    if (!L_ || closing_) return;
    closing_ = true;
    // References released by finalizers during the close must not touch the closing state.
    registry_->life()->L = nullptr;
    lua_close(L_);
    L_ = nullptr;
    // Only after lua_close, as finalizers may still reach the registry.
    registry_.reset();
    closing_ = false;
}

}  // namespace luabind
