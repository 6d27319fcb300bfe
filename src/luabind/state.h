// State: one Lua environment with the bridge installed.
//
//   StateOptions        the memory limit, the watchdog's time limit, the folder scripts may open files in
//   State(options)      a new lua_State with the sandboxed standard libraries, the math types and the
//                       engine's scene classes bound, and print going to the engine log
//   L()                 the raw lua_State for the C API and for Class<T>, Constants, PushPath ...; null
//                       once closed
//   DoString(text)      runs a chunk of text; false (error logged) when it fails
//   Globals()           the global table as a LuaRef
//   CollectGarbage()    a full collection
//   Close()             closes the environment; LuaRefs still held become inert
//
// What differs from a bare Lua state, and why:
//   - the standard libraries are cut down to what a game script needs (sandbox.h): text-only loading,
//     no native libraries, files inside the file root only, no processes, a debug library for
//     tracebacks only;
//   - the allocator keeps the scripts' memory under the limit (memory_cap.h): a script that allocates
//     without end gets a Lua memory error, not the device's memory;
//   - a call from native code that runs past the time limit ends with a Lua error (watchdog.h);
//   - Close() asked for while a call from native code runs (a script closing its own environment)
//     takes effect when the outermost call returns: until then the state works, afterwards references
//     are inert and closed() is true; the memory goes with the next Close() or the destructor;
//   - print writes information entries to engine::Log, the one place every line of the game goes;
//   - an unprotected error (a bug in native code calling the C API outside a protected call) is logged
//     before Lua aborts.
#pragma once

#include <lua.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "luabind/memory_cap.h"
#include "luabind/ref.h"
#include "luabind/registry.h"

namespace luabind {

struct StateOptions {
    size_t memoryLimitBytes = 0;      // 0: no limit
    double callTimeLimitSeconds = 0;  // 0: calls are not watched
    std::string fileRoot;             // the folder io.open, loadfile and dofile may reach; empty: none
};

class State {
public:
    explicit State(StateOptions options = {});
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    lua_State* L() const { return closed() ? nullptr : L_; }
    bool closed() const { return L_ == nullptr || registry_->watch.closed; }
    const StateOptions& options() const { return options_; }

    bool DoString(std::string_view text, const char* chunkName = "chunk");
    LuaRef Globals() const;
    void CollectGarbage();
    void Close();

private:
    void CloseNow();

    StateOptions options_;
    MemoryCap memory_;
    lua_State* L_ = nullptr;
    std::unique_ptr<Registry> registry_;
    bool closing_ = false;  // lua_close runs finalizers, which may ask for a close again
};

}  // namespace luabind
