#include "services/tick_clock.h"

#include <chrono>
#include <cmath>

namespace Scripts {

namespace {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Whole milliseconds; the small bias keeps sums of fixed steps such as 21 x 1/60 s from reading one
// millisecond short.
uint64_t ElapsedMilliseconds(double origin, double now) {
    const double ms = std::floor((now - origin) * 1000.0 + 1e-6);
    return ms > 0 ? static_cast<uint64_t>(ms) : 0;
}

}  // namespace

uint64_t TickClock::Read() {
    const double now = world_.settings().paceToWallClock ? WallSeconds() : world_.clock().realTime;
    if (!started_) {
        started_ = true;
        originSeconds_ = now;
    }
    return ElapsedMilliseconds(originSeconds_, now);
}

uint64_t TickClock::GetTickCount() {
    if (engine::World* world = engine::World::Current()) return world->Service<TickClock>().Read();
    static const double processOrigin = WallSeconds();
    return ElapsedMilliseconds(processOrigin, WallSeconds());
}

}  // namespace Scripts
