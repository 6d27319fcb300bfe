/*
 * Reads the four Translate cards and refuses the whole text at the first card that does not fit.
 * Cards gather in a local list that replaces `out` only when the last has passed, so a failure
 * leaves the caller's cards untouched.
 */
#include "games/translate_config.h"

#include <cmath>
#include <limits>

namespace games {

bool ReadTranslateCards(std::string_view cfgData, std::vector<TranslateCard>& out, ConfigFault& fault) {
    nlohmann::json root;
    if (!ParseConfigText(cfgData, "cfgData", root, fault)) return false;
    // The size is tested only once the root is known to be an array, and the message below makes
    // the same distinction between a wrong kind and a wrong count.
    if (!root.is_array() || root.size() != kTranslateCards) {
        fault = {"cfgData", root.is_array() ? "holds " + std::to_string(root.size()) + " cards, not 4"
                                            : std::string("not an array of four cards")};
        return false;
    }
    std::vector<TranslateCard> cards;
    for (size_t i = 0; i < root.size(); ++i) {
        const std::string key = "cfgData[" + std::to_string(i) + "]";
        const nlohmann::json& card = root[i];
        if (!card.is_object()) {
            fault = {key, "not an object"};
            return false;
        }
        TranslateCard c;
        auto type = card.find("type");
        if (type == card.end()) {
            fault = {key + ".type", "missing"};
            return false;
        }
        // The range matches EM_TRANSLATE_REWARD, so a type that passes can be used as one of its
        // values.
        if (!ReadInt32(*type, c.type) || c.type < 1 || c.type > 4) {
            fault = {key + ".type", "not a reward kind from 1 to 4"};
            return false;
        }
        auto value = card.find("value");
        if (value == card.end()) {
            fault = {key + ".value", "missing"};
            return false;
        }
        // A number written as text, such as "5", is refused here; get<double> below would throw on
        // it.
        if (!value->is_number()) {
            fault = {key + ".value", "not a number"};
            return false;
        }
        // A double holds 32-bit integers exactly, so the bound is sharp: 2147483647 and
        // -2147483647 pass, 2147483648 and -2147483648 do not.
        c.value = value->get<double>();
        // The count reported is the value read as an integer: it has to be one.
        if (!std::isfinite(c.value) || std::fabs(c.value) > std::numeric_limits<int32_t>::max()) {
            fault = {key + ".value", "outside what a count can hold"};
            return false;
        }
        c.object = card;
        cards.push_back(std::move(c));
    }
    out = std::move(cards);
    return true;
}

}  // namespace games
