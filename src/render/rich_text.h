// Text as the UI gives it, in runs of one colour and size: plain text is one run; rich text reads the
// markup the game's texts use, in either form —
//   [color=#RRGGBB]..[/color]  [size=N]..[/size]  [b] [i] [u] [url=..] (drawn as plain text)
//   <font color="#RRGGBB" size="N">..</font>  <b> <i> <u> <br/>  and the entities &lt; &gt; &amp; &quot;
//   &nbsp;
// Anything else that looks like a tag is drawn as written. Colours and sizes nest; a closing tag that
// does not match the open one is ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math_color.h"

namespace render {

struct TextRun {
    std::u32string text;
    engine::Color color;
    float size = 0;  // in the same units as the base size
};

// Code points of UTF-8 text; a byte that does not start or continue a valid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

std::vector<TextRun> ParseText(std::string_view text, bool rich, engine::Color color, float size);

}  // namespace render
