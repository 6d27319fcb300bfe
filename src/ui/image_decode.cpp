/*
 * Decodes an image held in memory with stb_image and copies the pixels into an NTexture of its
 * own.
 */
#include "ui/image_decode.h"

#include <climits>

// The decoder's functions stay private to this file, so another part of the program may build its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ui {

NTexturePtr DecodeImage(std::string_view bytes, std::string name) {
    // The decoder takes its length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels only reports the file's own
    // count.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto texture = std::make_shared<NTexture>();
    texture->name = std::move(name);
    texture->width = w;
    texture->height = h;
    // The cast comes first so that the whole product is computed in size_t, not int.
    texture->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return texture;
}

}  // namespace ui
