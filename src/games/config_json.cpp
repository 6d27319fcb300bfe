#include "games/config_json.h"

#include <cmath>
#include <limits>

#include "engine/json_limits.h"

namespace games {
namespace {

template <class Json>
bool Parse(std::string_view text, Json& out, std::string& error) {
    if (text.size() > kMaxConfigText) {
        error = "the text is longer than " + std::to_string(kMaxConfigText) + " bytes";
        return false;
    }
    // The depth check walks a plain value; an ordered one is read a second time once that passed.
    nlohmann::json plain = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (plain.is_discarded()) {
        error = "the text is not JSON";
        return false;
    }
    if (engine::JsonDeeperThan(plain)) {
        error = "the JSON nests deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
        return false;
    }
    if constexpr (std::is_same_v<Json, nlohmann::json>) {
        out = std::move(plain);
    } else {
        out = Json::parse(text.begin(), text.end(), nullptr, false);
    }
    return true;
}

}  // namespace

bool ParseConfigText(std::string_view text, nlohmann::json& out, std::string& error) {
    return Parse(text, out, error);
}

bool ParseConfigText(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    return Parse(text, out, error);
}

bool ReadInt32(const nlohmann::json& value, int32_t& out) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return false;
        } else {
            int64_t v = value.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return false;
        }
        out = value.get<int32_t>();
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    return false;
}

}  // namespace games
