// MemoryCap: the allocator a State is made with, which keeps the scripts' memory under a limit.
//
//   MemoryCap       the limit, the bytes in use, and whether the last failure was the limit's
//   CappedAlloc     the lua_Alloc over malloc that refuses to grow past the limit
//   MemoryCapOf(L)  the cap of a state made with CappedAlloc, null otherwise
//
// A refused allocation is an ordinary Lua memory error: Lua first collects garbage and tries again,
// then raises "not enough memory", which the protected call that ran the script reports. The limit
// holds only while a call from native code runs (a script is running): native code pushing values
// between calls is outside every protected call, where a memory error would end the process.
#pragma once

#include <lua.h>

#include <cstddef>

namespace luabind {

struct MemoryCap {
    size_t limit = 0;                // bytes; 0: no limit
    size_t used = 0;                 // bytes Lua holds now
    const int* callDepth = nullptr;  // the state's calls under way (CallWatch::depth)
    bool refused = false;            // set by a refusal; read and cleared by the protected call
};

void* CappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) noexcept;

MemoryCap* MemoryCapOf(lua_State* L);

}  // namespace luabind
