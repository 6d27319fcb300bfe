#include "engine/object.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<int> gNextInstanceId{1};
std::vector<uint32_t> gFreeSlots;
size_t gLive = 0;

}  // namespace

void ObjectTable::Acquire(Object* object, uint32_t& slot, uint32_t& generation) {
    auto& table = slots();
    if (!gFreeSlots.empty()) {
        slot = gFreeSlots.back();
        gFreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(table.size());
        table.push_back({nullptr, 0});
    }
    table[slot].object = object;
    generation = ++table[slot].generation;
    ++gLive;
}

void ObjectTable::Release(uint32_t slot) {
    auto& table = slots();
    table[slot].object = nullptr;
    ++table[slot].generation;  // every handle still holding the old generation now misses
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
