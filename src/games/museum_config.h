// The museum's configuration texts, checked whole before anything is built or sent.
//
//   relicData    a JSON array of up to four rooms in room order; each room an array of relic objects
//                {"id": <int>, "type": <quality 1..4>} (an empty, missing or null room stays unbuilt);
//                a relic (id and quality) is on show once
//   visitorCfg   a JSON array of one object per visitor, at least one and at most kMaxVisitors, with
//                "type" (the model 1..4), "vipValue" and "redValue" (amounts from 0 up); other keys ride
//                along and the whole text goes back to the scripts at the end of the visit
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "games/config_json.h"

namespace games {

inline constexpr int kMuseumRooms = 4;
inline constexpr int kMaxVisitors = 100;
inline constexpr int32_t kMaxRewardAmount = 100000000;

struct RelicEntry {
    int32_t id = 0;
    int32_t type = 0;  // EM_RELIC_TYPE
};
using RelicRooms = std::array<std::vector<RelicEntry>, kMuseumRooms>;

struct VisitorEntry {
    int32_t type = 0;
    int32_t vipValue = 0;
    int32_t redValue = 0;
    nlohmann::json object;
};

// False with the fault ("relicData[1][3].type": "not a quality from 1 to 4").
bool ReadRelicConfig(std::string_view relicData, RelicRooms& out, ConfigFault& fault);
bool ReadVisitorConfig(std::string_view visitorCfg, std::vector<VisitorEntry>& out, ConfigFault& fault);

}  // namespace games
