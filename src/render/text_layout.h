// Laying text out in a box and drawing it: lines broken at newlines and, when a line runs past the box's
// width, before the character that does not fit (after the last space when the line has one, so words
// stay whole); each line aligned left, centred or right, the block top, middle or bottom.
#pragma once

#include <string_view>

#include "engine/math.h"
#include "render/glyph_atlas.h"
#include "render/quad_batch.h"

namespace render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextBox {
    engine::Rect rect;  // pixels, y downwards
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    bool wrap = true;
};

struct TextStyle {
    int face = 0;
    float pixels = 14;  // the text's size on the screen
    engine::Color color = engine::Color::white();
    bool rich = false;
    float scale = 1;  // for sizes given in rich text's markup: the screen size of one of its units
};

// Draws `text` into the 2D batch (y downwards); returns the size of the laid-out block.
engine::Vector2 DrawText(QuadBatch& batch, GlyphAtlas& atlas, std::string_view text, const TextStyle& style,
                         const TextBox& box);

}  // namespace render
