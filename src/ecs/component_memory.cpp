/*
 * Allocate and Free turn a byte count into a list index through ClassOf, so a block must come back
 * with a size of the class it was asked with. Free pushes on the head of a list and Allocate pops
 * from it, while keptBytes follows the bytes waiting in the calling thread's lists.
 */
#include "ecs/component_memory.h"

#include <new>

namespace GameMain::ECS {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = ComponentMemory::kMaxBlock / kGrain;

// A free block holds the link to the next free block of its class.
struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    std::size_t keptBytes = 0;
    ~FreeLists() {
        for (FreeBlock*& head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

// The class of a size, and the size every block of that class has.
std::size_t ClassOf(std::size_t size) {
    // Rounds up to whole grains, less one: sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives
    // 63. Size 0 would wrap around, so callers turn it away first.
    return (size + kGrain - 1) / kGrain - 1;
}
std::size_t BlockSize(std::size_t cls) {
    return (cls + 1) * kGrain;
}

}  // namespace

void* ComponentMemory::Allocate(std::size_t size) {
    if (size == 0 || size > kMaxBlock) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    FreeLists& lists = Lists();
    if (FreeBlock* block = lists.heads[cls]) {
        lists.heads[cls] = block->next;
        lists.keptBytes -= BlockSize(cls);
        return block;
    }
    // Takes the full class size, since the block may later serve a larger request of its class.
    return ::operator new(BlockSize(cls));
}

void ComponentMemory::Free(void* block, std::size_t size) {
    if (!block) return;
    if (size == 0 || size > kMaxBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    FreeLists& lists = Lists();
    if (lists.keptBytes + BlockSize(cls) > kMaxKeptBytes) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[cls];
    lists.heads[cls] = free;
    lists.keptBytes += BlockSize(cls);
}

}  // namespace GameMain::ECS
