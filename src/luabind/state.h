// State: one Lua environment with the bridge installed.
//
//   State()             a new lua_State with the standard libraries, the math types and the engine's scene
//                       classes bound, print going to the engine log, and every way of loading code
//                       restricted to Lua text
//   L()                 the raw lua_State for the C API and for Class<T>, Constants, PushPath ...
//   DoString(text)      runs a chunk of text; false (error logged) when it fails
//   Globals()           the global table as a LuaRef
//   CollectGarbage()    a full collection
//   Close()             closes the environment; LuaRefs still held become inert
//
// What differs from a bare Lua state, and why:
//   - load, loadfile, dofile and require accept Lua text only (precompiled chunks can crash the VM);
//   - require finds no native libraries (package.loadlib and the C searchers are removed), so a script
//     bundle cannot bring native code with it;
//   - print writes information entries to engine::Log, the one place every line of the game goes;
//   - an unprotected error (a bug in native code calling the C API outside a protected call) is logged
//     before Lua aborts.
#pragma once

#include <lua.h>

#include <memory>
#include <string_view>

#include "luabind/ref.h"
#include "luabind/registry.h"

namespace luabind {

class State {
public:
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    lua_State* L() const { return L_; }
    bool closed() const { return L_ == nullptr; }

    bool DoString(std::string_view text, const char* chunkName = "chunk");
    LuaRef Globals() const;
    void CollectGarbage();
    void Close();

private:
    lua_State* L_ = nullptr;
    std::unique_ptr<Registry> registry_;
};

}  // namespace luabind
