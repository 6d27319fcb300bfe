// How a visitor spreads its visit over the rooms it walks through, and what it plans in each room.
//
//   SplitVisit        per room, the VIP amount, the red-packet amount and the seconds of stay: each room but
//                     the last its share by walking-grid size (at least 25 s), the last what is left
//   RewardSlotCount   how many drops a room visit gets for its amounts (1 to 3)
//   PlanRoomEvents    the room's drops at random frames after the first 8 s, then the leave event
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "games/visitor_types.h"

namespace Scripts {

struct VisitShares {
    std::array<int32_t, 4> vip{};
    std::array<int32_t, 4> red{};
    std::array<int32_t, 4> seconds{};
};

// rooms (M) is how many rooms the visitor walks through, from room 1; limits holds each room's highest
// walking-grid index. With no room to walk, every share is 0.
VisitShares SplitVisit(int32_t vipValue, int32_t redValue, int32_t duringTime,
                       const std::array<int32_t, 4>& limits, int32_t rooms);

// As many drops as the amounts fill with at least 1 each, up to three: both kinds give VIP, red and
// VIP again (or VIP and red for a VIP amount of 1); one kind splits into up to three; none gives one
// slot that stays a second leave event.
int32_t RewardSlotCount(int32_t vip, int32_t red);

// The stay lasts F = (seconds - a) × 60 frames, a a random 5..11. Slot i's frame is drawn from [b, b + c)
// with c = ⌊(F - 480) ÷ n⌋, b starting at 480 and growing by each draw; a draw past the leave event is
// moved to the frame before it, so no drop is lost. The leave event (type 0) comes last, at F.
std::vector<TimeLineData> PlanRoomEvents(int32_t seconds, int32_t vip, int32_t red, int32_t slots);

}  // namespace Scripts
