// A museum visitor group comes from the scripts (the backend's visit). Reads it as the museum does,
// then splits each visitor's amounts and stay over rooms as its VisitorCom would, and plans every
// room's drops. The first four bytes choose the stay in seconds and how many rooms the group walks.
//
// Promises checked: a taken group holds 1 to 100 visitors of models 1 to 4 with amounts from 0; the
// split hands out exactly each visitor's amounts and stay; every planned room pays exactly its share,
// each drop at least 1, and every drop falls due before the room's leave event, which comes last.
#include <numeric>
#include <string>

#include "fuzz_support.h"
#include "engine/random.h"
#include "games/museum_config.h"
#include "games/visitor_plan.h"

using qbfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    const uint32_t choice = in.U32();
    const int32_t seconds = 1 + static_cast<int32_t>(choice % 3600);
    const int32_t rooms = static_cast<int32_t>((choice >> 16) % 5);
    std::vector<games::VisitorEntry> group;
    games::ConfigFault fault;
    if (!games::ReadVisitorConfig(in.Rest(), group, fault)) {
        Check(fault.key.rfind("visitorCfg", 0) == 0 && !fault.what.empty());
        return 0;
    }
    Check(!group.empty() && group.size() <= games::kMaxVisitors);
    engine::Random::InitState(choice);
    const std::array<int32_t, 4> limits{9, 15, 21, 27};
    for (const games::VisitorEntry& v : group) {
        Check(v.type >= 1 && v.type <= 4 && v.vipValue >= 0 && v.redValue >= 0);
        Scripts::VisitShares shares = Scripts::SplitVisit(v.vipValue, v.redValue, seconds, limits, rooms);
        if (rooms == 0) continue;
        Check(std::accumulate(shares.vip.begin(), shares.vip.end(), int64_t{0}) == v.vipValue);
        Check(std::accumulate(shares.red.begin(), shares.red.end(), int64_t{0}) == v.redValue);
        Check(std::accumulate(shares.seconds.begin(), shares.seconds.end(), int64_t{0}) == seconds);
        for (int32_t r = 0; r < rooms; ++r) {
            const int32_t vip = shares.vip[r], red = shares.red[r];
            Check(vip >= 0 && red >= 0);
            auto plan =
                Scripts::PlanRoomEvents(shares.seconds[r], vip, red, Scripts::RewardSlotCount(vip, red));
            Check(plan.size() >= 2 && plan.back().type == 0);
            int64_t paid = 0;
            for (size_t i = 0; i + 1 < plan.size(); ++i) {
                Check(plan[i].timeline < plan.back().timeline);
                if (plan[i].type == 0) continue;
                Check(plan[i].value >= 1);
                paid += plan[i].value;
            }
            Check(paid == int64_t{vip} + red);
        }
    }
    return 0;
}
