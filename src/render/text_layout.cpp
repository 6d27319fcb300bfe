/*
 * Turns text into positioned glyphs, line by line, and adds a quad for each visible glyph to the
 * batch. ParseText splits the text into runs; a first pass places their glyphs in lines and wraps
 * them, a second totals the block's size, and a third aligns and draws. Drawing waits for the
 * first two because alignment needs the finished widths and heights.
 */
#include "render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/rich_text.h"

namespace render {
namespace {

struct Placed {
    char32_t code;
    int pixels;
    engine::Color color;
    float x;  // pen position within the line
    Glyph glyph;
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0, ascender = 0, height = 0;
};

}  // namespace

engine::Vector2 DrawText(QuadBatch& batch, GlyphAtlas& atlas, std::string_view text, const TextStyle& style,
                         const TextBox& box) {
    // Rich text is parsed in markup units, so the screen size is divided by unit for ParseText and
    // each run's size is multiplied back below: 30 pixels at scale 1.5 go in as 20, and a run of
    // size 20 comes out at 30. A size of zero uses unit 1, which avoids 0 / 0 when the scale is
    // zero as well.
    const float unit = style.rich && style.pixels > 0 ? style.scale : 1;
    std::vector<TextRun> runs =
        ParseText(text, style.rich, style.color, style.rich ? style.pixels / unit : style.pixels);
    const float limit = box.wrap && box.rect.width > 0 ? box.rect.width : INFINITY;

    std::vector<Line> lines(1);
    auto finish = [&](Line& line) {
        if (line.height == 0) {  // an empty line keeps the height of the text's own size
            FontMetrics m = atlas.Metrics(style.face, static_cast<int>(std::lround(style.pixels)));
            line.ascender = m.ascender;
            line.height = m.lineHeight;
        }
    };
    auto measure = [&](Line& line) {
        line.width = line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().glyph.advance;
        // A line without glyphs stays at height 0, which is how finish recognises it.
        line.ascender = line.height = 0;
        for (const Placed& p : line.glyphs) {
            FontMetrics m = atlas.Metrics(style.face, p.pixels);
            line.ascender = std::max(line.ascender, m.ascender);
            line.height = std::max(line.height, m.lineHeight);
        }
    };
    for (const TextRun& run : runs) {
        const int pixels = static_cast<int>(std::lround(run.size * unit));
        for (char32_t code : run.text) {
            if (code == U'\r') continue;
            if (code == U'\n') {
                measure(lines.back());
                lines.emplace_back();
                continue;
            }
            const Glyph g = atlas.Get(style.face, pixels, code);
            auto penOf = [](const Line& l) {
                return l.glyphs.empty() ? 0 : l.glyphs.back().x + l.glyphs.back().glyph.advance;
            };
            Line* line = &lines.back();
            // A space never triggers a break, so it may hang past the limit; the next character
            // then breaks after it. A line's first glyph stays whatever its width, so a very
            // narrow box still gets one glyph per line. With advances of 10 and a limit of 40, the
            // d of "ab cd" would end at 50: c moves to a new line at x 0, the space is dropped,
            // and d lands at 10.
            if (penOf(*line) + g.advance > limit && !line->glyphs.empty() && code != U' ') {
                // Break after the last space (dropping it), or before this character when there is none.
                auto space = std::find_if(line->glyphs.rbegin(), line->glyphs.rend(),
                                          [](const Placed& p) { return p.code == U' '; });
                Line next;
                if (space != line->glyphs.rend()) {
                    auto after = space.base();
                    next.glyphs.assign(after, line->glyphs.end());
                    line->glyphs.erase(after - 1, line->glyphs.end());
                    const float shift = next.glyphs.empty() ? 0 : next.glyphs.front().x;
                    for (Placed& p : next.glyphs) p.x -= shift;
                }
                measure(*line);
                lines.push_back(std::move(next));
                // push_back may have moved the lines in memory, so the old pointer cannot be used
                // again.
                line = &lines.back();
            }
            line->glyphs.push_back({code, pixels, run.color, penOf(*line), g});
        }
    }
    measure(lines.back());

    float blockHeight = 0, blockWidth = 0;
    for (Line& line : lines) {
        finish(line);
        blockHeight += line.height;
        blockWidth = std::max(blockWidth, line.width);
    }
    const engine::Rect& r = box.rect;
    float y = r.y;
    if (box.verticalAlign == VAlign::Middle) y += (r.height - blockHeight) * 0.5f;
    if (box.verticalAlign == VAlign::Bottom) y += r.height - blockHeight;
    for (const Line& line : lines) {
        float x = r.x;
        if (box.align == HAlign::Center) x += (r.width - line.width) * 0.5f;
        if (box.align == HAlign::Right) x += r.width - line.width;
        // Whole pixels: glyph bitmaps drawn between pixels would be blurred.
        const float baseline = std::round(y + line.ascender);
        x = std::round(x);
        for (const Placed& p : line.glyphs) {
            const Glyph& g = p.glyph;
            // A glyph with no page has nothing to draw, but its advance already counts in the pen
            // positions.
            if (g.page < 0) continue;
            const float gx = x + std::round(p.x) + g.left, gy = baseline - g.top;
            batch.Rect(atlas.pageTexture(g.page), TextureKind::AlphaMask, gx, gy, gx + g.width, gy + g.height,
                       g.u0, g.v0, g.u1, g.v1, p.color);
        }
        // y itself stays unrounded, so rounding errors do not add up from line to line.
        y += line.height;
    }
    return {blockWidth, blockHeight};
}

}  // namespace render
