#include "engine/object.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace engine {
namespace {

std::atomic<int> gNextInstanceId{1};
std::vector<uint32_t> gFreeSlots;
size_t gLive = 0;

}  // namespace

void ObjectTable::Acquire(Object* object, uint32_t& slot, uint32_t& generation) {
    if (!gFreeSlots.empty()) {
        slot = gFreeSlots.back();
        gFreeSlots.pop_back();
    } else {
        if (size_ == capacity_) {
            // The table lives as long as the process: handles may be read by static destructors.
            const uint32_t grown = capacity_ * 2;
            Slot* table = new Slot[grown];
            std::copy(slots_, slots_ + size_, table);
            if (slots_ != &nullSlot_) delete[] slots_;
            slots_ = table;
            capacity_ = grown;
        }
        slot = size_++;
        slots_[slot] = {nullptr, 0};
    }
    slots_[slot].object = object;
    generation = ++slots_[slot].generation;
    ++gLive;
}

void ObjectTable::Release(uint32_t slot) {
    slots_[slot].object = nullptr;
    ++slots_[slot].generation;  // every handle still holding the old generation now misses
    gFreeSlots.push_back(slot);
    --gLive;
}

size_t ObjectTable::LiveCount() {
    return gLive;
}

Object::Object() : instanceId_(gNextInstanceId.fetch_add(1)) {
    ObjectTable::Acquire(this, slot_, generation_);
}

Object::~Object() {
    ObjectTable::Release(slot_);
}

}  // namespace engine
