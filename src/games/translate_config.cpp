#include "games/translate_config.h"

#include <cmath>
#include <limits>

#include "games/config_json.h"

namespace games {

bool ReadTranslateCards(std::string_view cfgData, std::vector<TranslateCard>& out, std::string& error) {
    nlohmann::json root;
    if (!ParseConfigText(cfgData, root, error)) {
        error = "cfgData: " + error;
        return false;
    }
    if (!root.is_array() || root.size() != kTranslateCards) {
        error = root.is_array() ? "cfgData holds " + std::to_string(root.size()) + " cards, not 4"
                                : std::string("cfgData is not an array of four cards");
        return false;
    }
    std::vector<TranslateCard> cards;
    for (size_t i = 0; i < root.size(); ++i) {
        const std::string key = "cfgData[" + std::to_string(i) + "]";
        const nlohmann::json& card = root[i];
        if (!card.is_object()) {
            error = key + " is not an object";
            return false;
        }
        TranslateCard c;
        auto type = card.find("type");
        if (type == card.end()) {
            error = key + ".type is missing";
            return false;
        }
        if (!ReadInt32(*type, c.type) || c.type < 1 || c.type > 4) {
            error = key + ".type is not a reward kind from 1 to 4";
            return false;
        }
        auto value = card.find("value");
        if (value == card.end()) {
            error = key + ".value is missing";
            return false;
        }
        if (!value->is_number()) {
            error = key + ".value is not a number";
            return false;
        }
        c.value = value->get<double>();
        // The count reported is the value read as an integer: it has to be one.
        if (!std::isfinite(c.value) || std::fabs(c.value) > std::numeric_limits<int32_t>::max()) {
            error = key + ".value is outside what a count can hold";
            return false;
        }
        c.object = card;
        cards.push_back(std::move(c));
    }
    out = std::move(cards);
    return true;
}

}  // namespace games
