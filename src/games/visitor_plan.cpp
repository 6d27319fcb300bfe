#include "games/visitor_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"

namespace Scripts {
namespace {

constexpr int32_t kShortestStay = 25;  // seconds, for every room but the last
constexpr int32_t kFirstDrop = 480;    // frames: nothing drops in the first 8 s
constexpr int32_t kFramesPerSecond = 60;

enum EventType : int32_t { kLeave = 0, kVip = 1, kRed = 2 };

}  // namespace

VisitShares SplitVisit(int32_t vipValue, int32_t redValue, int32_t duringTime,
                       const std::array<int32_t, 4>& limits, int32_t rooms) {
    VisitShares shares;
    rooms = std::clamp(rooms, 0, 4);
    if (rooms == 0) return shares;
    int64_t total = 0;
    for (int32_t j = 0; j < rooms; ++j) total += limits[j];
    int64_t vipLeft = vipValue, redLeft = redValue, timeLeft = duringTime;
    for (int32_t j = 0; j + 1 < rooms; ++j) {
        const int64_t limit = limits[j];
        const int64_t vip = total > 0 ? int64_t{vipValue} * limit / total : 0;
        const int64_t red = total > 0 ? int64_t{redValue} * limit / total : 0;
        const int64_t time =
            std::max<int64_t>(kShortestStay, total > 0 ? int64_t{duringTime} * limit / total : 0);
        shares.vip[j] = static_cast<int32_t>(vip);
        shares.red[j] = static_cast<int32_t>(red);
        shares.seconds[j] = static_cast<int32_t>(time);
        vipLeft -= vip;
        redLeft -= red;
        timeLeft -= time;
    }
    shares.vip[rooms - 1] = static_cast<int32_t>(vipLeft);
    shares.red[rooms - 1] = static_cast<int32_t>(redLeft);
    shares.seconds[rooms - 1] = static_cast<int32_t>(timeLeft);
    return shares;
}

int32_t RewardSlotCount(int32_t vip, int32_t red) {
    if (vip > 0 && red > 0) return vip >= 2 ? 3 : 2;
    const int32_t amount = vip > 0 ? vip : red;
    return std::clamp(amount, 1, 3);
}

std::vector<TimeLineData> PlanRoomEvents(int32_t seconds, int32_t vip, int32_t red, int32_t slots) {
    slots = std::clamp(slots, 1, 3);
    const int32_t stay = (seconds - engine::Random::Range(5, 12)) * kFramesPerSecond;
    const int32_t width = static_cast<int32_t>(std::floor(static_cast<double>(stay - kFirstDrop) / slots));
    std::vector<TimeLineData> events(slots);
    int32_t b = kFirstDrop;
    for (TimeLineData& e : events) {
        const int32_t at = engine::Random::Range(b, b + width);
        b += at;
        e.timeline = std::min(at, stay - 1);
    }
    auto set = [&events](int i, int32_t type, int32_t value) {
        events[i].type = type;
        events[i].value = value;
    };
    const bool vipOnly = vip > 0 && red == 0, redOnly = vip == 0 && red > 0;
    switch (slots) {
        case 1:
            if (vip > 0) set(0, kVip, vip);
            if (red > 0) set(0, kRed, red);
            break;
        case 2:
            if (vipOnly) {
                set(0, kVip, vip / 2);
                set(1, kVip, vip - vip / 2);
            } else if (redOnly) {
                set(0, kRed, red / 2);
                set(1, kRed, red - red / 2);
            } else {
                set(0, kVip, vip);
                set(1, kRed, red);
            }
            break;
        default:
            if (vipOnly) {
                set(0, kVip, vip / 3);
                set(1, kVip, vip / 3);
                set(2, kVip, vip - 2 * (vip / 3));
            } else if (redOnly) {
                set(0, kRed, red / 3);
                set(1, kRed, red / 3);
                set(2, kRed, red - 2 * (red / 3));
            } else {
                set(0, kVip, vip / 2);
                set(1, kRed, red);
                set(2, kVip, vip - vip / 2);
            }
            break;
    }
    events.push_back({kLeave, 0, stay});
    return events;
}

}  // namespace Scripts
