#include "luabind/memory_cap.h"

#include <cstdlib>

namespace luabind {

void* CappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) noexcept {
    auto* cap = static_cast<MemoryCap*>(ud);
    // Without a block, osize tells the kind of object Lua makes, not a size.
    size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        cap->used -= old;
        return nullptr;
    }
    // Lua counts on shrinking never failing; only growth is refused.
    if (nsize > old && cap->limit > 0 && cap->callDepth && *cap->callDepth > 0 &&
        cap->used - old + nsize > cap->limit) {
        cap->refused = true;
        return nullptr;
    }
    void* block = std::realloc(ptr, nsize);
    if (!block) return nullptr;
    cap->used = cap->used - old + nsize;
    return block;
}

MemoryCap* MemoryCapOf(lua_State* L) {
    void* ud = nullptr;
    return lua_getallocf(L, &ud) == &CappedAlloc ? static_cast<MemoryCap*>(ud) : nullptr;
}

}  // namespace luabind
