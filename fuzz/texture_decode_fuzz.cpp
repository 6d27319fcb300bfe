// Pictures arrive from the web (avatars) and from bundles: decoding must refuse, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::shared_ptr<engine::Texture2D> t =
        engine::Texture2D::Decode(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (t && t->pixels().size() != size_t(t->width()) * size_t(t->height()) * 4) __builtin_trap();
    return 0;
}
