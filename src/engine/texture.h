// Textures: decoded pictures held as RGBA8 pixels.
//
//   Texture2D            width, height and RGBA8 pixels (row 0 is the top row of the picture)
//   Texture2D::Decode    PNG or JPEG bytes into a texture (null plus the reason)
//   EncodeToPNG          the pixels as PNG bytes (screenshots, test fixtures)
//
// Textures are shared values (std::shared_ptr): a bundle, the web-image cache and the UI may all hold the
// same one, and it lives while any of them does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_color.h"

namespace engine {

class Texture2D {
public:
    // Pictures larger than this many pixels (a phone's largest texture) are refused rather than decoded:
    // a few hostile bytes could otherwise ask for gigabytes and a decode that stalls the frame.
    static constexpr long long kMaxPixels = 4096ll * 4096;

    // A texture of the given size, every pixel transparent black.
    Texture2D(int width, int height);
    // `rgba` must hold width * height * 4 bytes.
    Texture2D(int width, int height, std::vector<uint8_t> rgba);

    // Decodes an image file held in memory. On failure returns null and sets `error` (when given) to a
    // short reason ("unknown image type", "image too large: 40000x40000").
    static std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // (0, 0) is the top-left pixel; outside the picture gives transparent black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Goes up with every change of the pixels, so that a copy (a renderer's) knows when to copy again.
    uint32_t revision() const { return revision_; }

    // The asset or address the texture came from (for log lines); may be empty.
    std::string name;

    // PNG file bytes of the pixels; empty when encoding failed.
    std::string EncodeToPNG() const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint32_t revision_ = 0;
};

}  // namespace engine
