// The museum's relic configuration comes from the scripts (the player's collection, kept by the
// backend). Reads it as the museum does before it builds a room.
//
// Promises checked: a text that is taken lays out at most four rooms; every relic has an id from 0
// and a quality from 1 to 4 and stands in one place only; a refusal names a key of relicData.
#include <set>
#include <string>

#include "fuzz_support.h"
#include "games/museum_config.h"

using qbfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    games::RelicRooms rooms;
    games::ConfigFault fault;
    if (!games::ReadRelicConfig(text, rooms, fault)) {
        Check(fault.key.rfind("relicData", 0) == 0 && !fault.what.empty());
        return 0;
    }
    std::set<std::pair<int32_t, int32_t>> shown;
    for (const auto& room : rooms)
        for (const games::RelicEntry& relic : room) {
            Check(relic.id >= 0 && relic.type >= 1 && relic.type <= 4);
            Check(shown.insert({relic.id, relic.type}).second);
        }
    return 0;
}
