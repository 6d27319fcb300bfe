// Memory for entity components: blocks recycled through free lists by size.
//
// Entities gain and lose components by the thousand when the game changes them, and the engine
// destroys the removed ones together at the end of the frame. Handing those blocks back to the heap
// each time makes it merge and split them over and over; keeping them in free lists by size makes the
// next component of that size cost a pop, with memory that is still in the cache.
//
//   ComponentMemory::Allocate(size)     a block of at least size bytes
//   ComponentMemory::Free(block, size)  back to the free list of its size (the size it was asked with)
//
// Each thread has its own lists (components live on the main thread); at most kMaxKeptBytes are kept
// per thread, the rest goes back to the heap. Blocks above kMaxBlock bytes always come from the heap.
#pragma once

#include <cstddef>

namespace GameMain::ECS {

class ComponentMemory {
public:
    static constexpr std::size_t kMaxBlock = 1024;
    static constexpr std::size_t kMaxKeptBytes = std::size_t{16} << 20;

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);
};

}  // namespace GameMain::ECS
