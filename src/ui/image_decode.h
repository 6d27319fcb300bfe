// Image files (PNG, JPEG, BMP, TGA, GIF) decoded to RGBA pictures.
#pragma once

#include <string>
#include <string_view>

#include "ui/ntexture.h"

namespace ui {

// Null when the bytes are not a picture this decoder reads.
NTexturePtr DecodeImage(std::string_view bytes, std::string name);

}  // namespace ui
