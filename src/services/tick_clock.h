// TickClock: the application's millisecond tick counter — milliseconds since its first reading.
//
// Each world keeps its own clock (a world service, created on first reading). A headless world counts
// its own real time, which advances by the fixed frame step, so timer runs repeat exactly; a world paced
// to the wall clock counts the wall clock, so a stalled frame is caught up instead of clamped. With no
// world at all the process-wide wall clock is read. Main thread only.
#pragma once

#include <cstdint>

#include "engine/world.h"

namespace Scripts {

class TickClock : public engine::WorldService {
public:
    explicit TickClock(engine::World& world) : world_(world) {}

    // 0 on the first call, the elapsed milliseconds afterwards.
    uint64_t Read();

    // The current world's clock, or the process-wide wall clock when no world exists.
    static uint64_t GetTickCount();

private:
    engine::World& world_;
    bool started_ = false;
    double originSeconds_ = 0;
};

}  // namespace Scripts
