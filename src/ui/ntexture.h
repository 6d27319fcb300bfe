// NTexture: a picture the UI shows — its size and, when it was decoded here, its RGBA pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

struct NTexture {
    std::string name;  // where it came from (an address, a file, an asset)
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, or empty when the pixels live elsewhere
};

using NTexturePtr = std::shared_ptr<const NTexture>;

}  // namespace ui
