// Small codecs of text that several layers read and write; each exists here once.
//
//   Base64Encode / Base64Decode   the standard alphabet with padding (OpenSSL's coder); decoding is strict
//   ParseHexColor                 "#RRGGBB" or "#RRGGBBAA" (hex digits of either case)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_color.h"

namespace engine {

std::string Base64Encode(const uint8_t* data, size_t size);
inline std::string Base64Encode(std::string_view s) {
    return Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
// False (and `out` empty) for text that is not padded standard base64: a length that is not a multiple
// of four, a character outside the alphabet, whitespace, or "=" anywhere but the last two places.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

// The colour of "#RRGGBB" (opaque) or "#RRGGBBAA"; nothing for any other text.
std::optional<Color32> ParseHexColor(std::string_view text);

}  // namespace engine
