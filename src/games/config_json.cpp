/*
 * Parses configuration text under the engine reader's limits, narrows JSON numbers to 32 bits and
 * words the resulting faults, reporting failure by return value.
 */
#include "games/config_json.h"

#include <cmath>
#include <limits>

#include "engine/json_reader.h"

namespace games {

bool ParseConfigText(std::string_view text, std::string_view key, nlohmann::json& out, ConfigFault& fault) {
    engine::JsonLimits limits;
    limits.maxBytes = kMaxConfigText;
    engine::JsonResult read = engine::ReadJson(text, limits);
    if (!read.ok()) {
        fault = {std::string(key), read.error};
        return false;
    }
    // Written only on success, so a failed read leaves the caller's value as it was.
    out = std::move(read.value);
    return true;
}

bool ParseConfigText(std::string_view text, std::string_view key, nlohmann::ordered_json& out,
                     ConfigFault& fault) {
    // This pass only enforces the limits and fills the fault; its result is dropped because
    // nlohmann::json sorts keys by name.
    nlohmann::json checked;
    if (!ParseConfigText(text, key, checked, fault)) return false;
    // The engine's reader has taken the text within its limits; read again, keeping the order of keys.
    out = nlohmann::ordered_json::parse(text, nullptr, false);
    return !out.is_discarded();
}

bool ReadInt32(const nlohmann::json& value, int32_t& out) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as uint64_t, since 18446744073709551615 read as int64_t
        // would become -1 and pass the range check below.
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
        // 3.0 is taken as 3 and 3.5 is refused. The range must be checked before the cast, which
        // is undefined for a double outside int32_t.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    return false;
}

std::string FaultLine(std::string_view operation, const ConfigFault& fault, std::string_view consequence) {
    return engine::JsonFault(operation, fault.key, fault.what) + "; " + std::string(consequence);
}

}  // namespace games
