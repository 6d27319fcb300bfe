#include "engine/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>

namespace engine {

namespace {

// The decoder writes a JPEG Huffman table's code sizes before it checks them, so a table claiming more
// than the 256 codes a table can hold runs past its arrays. Tables are checked here first, read the way
// the decoder reads them (a table may run past its segment's stated length, and past the end of the
// data, which reads as zeros). Other files pass.
bool JpegTablesFit(const uint8_t* data, size_t size) {
    // The decoder takes any run of 0xFF bytes before the start marker.
    size_t pos = 0;
    while (pos < size && data[pos] == 0xFF) ++pos;
    if (pos == 0 || pos >= size || data[pos] != 0xD8) return true;
    ++pos;
    while (pos + 1 < size) {
        if (data[pos] != 0xFF) {  // entropy-coded data between markers
            ++pos;
            continue;
        }
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;  // stuffed byte and markers without a length
            continue;
        }
        if (marker == 0xD9 || pos + 4 > size) return true;
        const size_t length = size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (marker == 0xC4) {
            long left = long(length) - 2;
            size_t at = pos + 4;
            while (left > 0) {
                // Past the end the decoder reads zeros, so a table cut short still counts what it has.
                size_t codes = 0;
                for (size_t i = at + 1; i < at + 17 && i < size; ++i) codes += data[i];
                if (codes > 256) return false;
                at += 17 + codes;
                left -= long(17 + codes);
            }
        }
        pos += 2 + length;
    }
    return true;
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), pixels_(std::move(rgba)) {
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<Texture2D> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (bytes.empty()) return fail("no data");
    if (bytes.size() > size_t(INT_MAX)) return fail("data too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    if (!JpegTablesFit(data, bytes.size())) return fail("corrupt JPEG: a Huffman table holds too many codes");
    int w = 0, h = 0, channels = 0;
    // The header first: the size check must come before any pixel memory is taken.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        const char* why = stbi_failure_reason();
        return fail(why ? why : "not an image");
    }
    if (w <= 0 || h <= 0 || (long long)w * h > kMaxPixels)
        return fail("image too large: " + std::to_string(w) + "x" + std::to_string(h));
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        return fail(why ? why : "not an image");
    }
    std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture2D>(w, h, std::move(rgba));
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color32(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++revision_;
}

std::string Texture2D::EncodeToPNG() const {
    std::string out;
    if (width_ == 0 || height_ == 0) return out;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, pixels_.data(), width_ * 4)) out.clear();
    return out;
}

}  // namespace engine
