// The Translate game's configuration text: a JSON array of exactly four card objects, each with "type"
// (an EM_TRANSLATE_REWARD value from 1 to 4) and "value" (a number a count can hold). Other keys are
// kept in the card's object. The whole text is checked before a card is dealt.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "games/config_json.h"

namespace games {

inline constexpr int kTranslateCards = 4;

struct TranslateCard {
    int32_t type = 0;
    double value = 0;
    nlohmann::json object;  // the card's object as given
};

// False with the fault ("cfgData[2].type": "missing") when the text is not such an array.
bool ReadTranslateCards(std::string_view cfgData, std::vector<TranslateCard>& out, ConfigFault& fault);

}  // namespace games
