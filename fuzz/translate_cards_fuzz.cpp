// The Translate game's card configuration comes from the scripts and, through them, from the backend.
// Reads it as the game does before dealing.
//
// Promises checked: a text that is taken holds exactly four cards, each of a reward kind from 1 to 4
// with a finite value whose integer part a count holds, and each card keeps its own object with those
// keys; a refusal names a key of cfgData.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "games/translate_config.h"

using qbfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<games::TranslateCard> cards;
    games::ConfigFault fault;
    if (!games::ReadTranslateCards(text, cards, fault)) {
        Check(fault.key.rfind("cfgData", 0) == 0 && !fault.what.empty() && cards.empty());
        return 0;
    }
    Check(fault.key.empty() && cards.size() == 4);
    for (const games::TranslateCard& card : cards) {
        Check(card.type >= 1 && card.type <= 4);
        Check(std::isfinite(card.value) && std::fabs(card.value) <= std::numeric_limits<int32_t>::max());
        Check(card.object.is_object() && card.object.at("type") == card.type);
        Check(card.object.at("value").get<double>() == card.value);
    }
    return 0;
}
