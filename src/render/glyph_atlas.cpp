/*
 * Turns characters into rectangles of atlas textures through FreeType. Get answers from glyphs_
 * when it can; otherwise Rasterise renders the bitmap, Place finds room for it and the pixels are
 * uploaded. Init must succeed first, because face 0, the fallback, is used without a check.
 * Running out of room sets full_, which stops new glyphs until BeginFrame clears pages and cached
 * glyphs together. Uploads and page deletion need the GL context to be current.
 */
#include "render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "engine/application.h"
#include "engine/log.h"

namespace render {
namespace {

constexpr int kPadding = 1;  // between glyphs, so linear filtering does not bleed

// Packs face, size and character into separate bit ranges: face 1 at 16 pixels with U+0041 gives
// 0x0001001000000041. Sizes are clamped to 256 before they get here, so they stay within their 16
// bits.
uint64_t Key(int face, int pixels, char32_t code) {
    return (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(pixels) << 32) | code;
}

}  // namespace

struct GlyphAtlas::Library {
    FT_Library ft = nullptr;
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

struct GlyphAtlas::Face {
    FT_Face face = nullptr;
    int pixels = 0;  // the size the face is set to
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

GlyphAtlas::GlyphAtlas() : library_(std::make_unique<Library>()) {}

GlyphAtlas::~GlyphAtlas() {
    for (Page& p : pages_) gl.DeleteTextures(1, &p.texture);
    faces_.clear();  // before the library
}

bool GlyphAtlas::Init(const std::string& fallbackFile, std::string& error) {
    if (FT_Init_FreeType(&library_->ft) != 0) {
        error = "FreeType could not start";
        return false;
    }
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library_->ft, fallbackFile.c_str(), 0, &face->face) != 0) {
        error = "the font '" + fallbackFile + "' cannot be read";
        return false;
    }
    faces_.push_back(std::move(face));
    // A text that names no font thus gets the fallback without touching the disk.
    faceBySource_[""] = 0;
    return true;
}

// Index 0 doubles as the sign of failure, since a newly opened face gets 1 or more. Failures are
// remembered too, so a bad font name is searched for and warned about once.
int GlyphAtlas::FaceFor(const std::string& source) {
    auto it = faceBySource_.find(source);
    if (it != faceBySource_.end()) return it->second;
    // A font asset by file: as given, or in the package's folder.
    int index = 0;
    std::error_code ec;
    for (const std::string& path : {source, engine::Application::streamingAssetsFolder() + "/" + source}) {
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        auto face = std::make_unique<Face>();
        if (FT_New_Face(library_->ft, path.c_str(), 0, &face->face) == 0) {
            faces_.push_back(std::move(face));
            index = static_cast<int>(faces_.size()) - 1;
            break;
        }
    }
    if (index == 0)
        engine::Log::Warning("Renderer: the font '" + source +
                             "' cannot be read; its texts use the fallback font");
    faceBySource_[source] = index;
    return index;
}

// A FreeType face holds one current size, so it must be set again whenever texts of different
// sizes alternate; the remembered value skips repeated calls.
bool GlyphAtlas::SetSize(int face, int pixels) {
    Face& f = *faces_[face];
    if (f.pixels == pixels) return true;
    if (FT_Set_Pixel_Sizes(f.face, 0, pixels) != 0) return false;
    f.pixels = pixels;
    return true;
}

FontMetrics GlyphAtlas::Metrics(int face, int pixels) {
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    // Code 0 just fills the character part of the key, as metrics depend on face and size alone.
    auto [it, added] = metrics_.try_emplace(Key(face, pixels, 0));
    if (!added) return it->second;
    if (!SetSize(face, pixels)) return it->second = {static_cast<float>(pixels), static_cast<float>(pixels)};
    const FT_Size_Metrics& m = faces_[face]->face->size->metrics;
    // FreeType gives these in 1/64 pixel: an ascender of 960 is 15 pixels.
    return it->second = {m.ascender / 64.0f, m.height / 64.0f};
}

// The reference stays valid until BeginFrame clears the map, as later insertions do not move its
// elements. Cached glyphs are still returned while the atlas is full.
const Glyph& GlyphAtlas::Get(int face, int pixels, char32_t code) {
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    const uint64_t key = Key(face, pixels, code);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    static const Glyph kNone;
    if (full_) return kNone;
    Glyph glyph;
    // When neither face has the character, the default glyph is cached: nothing to draw and no
    // advance.
    if (!Rasterise(face, pixels, code, glyph) && face != 0) Rasterise(0, pixels, code, glyph);
    // The blank left by a full atlas is not cached, or the character would stay missing after the
    // pages are emptied.
    if (full_) return kNone;
    return glyphs_.emplace(key, glyph).first->second;
}

bool GlyphAtlas::Rasterise(int face, int pixels, char32_t code, Glyph& out) {
    FT_Face f = faces_[face]->face;
    const FT_UInt index = FT_Get_Char_Index(f, code);
    // FreeType's index 0 means the face lacks the character; returning false lets Get try the
    // fallback.
    if (index == 0 || !SetSize(face, pixels)) return false;
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out = {};
    out.advance = slot->advance.x / 64.0f;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    if (out.width == 0 || out.height == 0) return true;  // a space: an advance only
    int page = 0, x = 0, y = 0;
    if (!Place(out.width, out.height, page, x, y)) {
        // Every page is full. The glyphs this frame already drew from stay until it ends; the next
        // frame starts on empty pages (BeginFrame) and rasterises what it asks for again.
        full_ = true;
        out = {};
        return true;
    }
    // Bitmap rows lie pitch bytes apart, which can exceed the width, so they are copied tightly
    // packed to suit the unpack alignment of 1.
    std::vector<unsigned char> rows(static_cast<size_t>(out.width) * out.height);
    for (int r = 0; r < out.height; ++r)
        std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch, out.width,
                    rows.begin() + static_cast<ptrdiff_t>(r) * out.width);
    gl.BindTexture(GL_TEXTURE_2D, pages_[page].texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, out.width, out.height, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    out.page = page;
    out.u0 = static_cast<float>(x) / kPageSize;
    out.v0 = static_cast<float>(y) / kPageSize;
    out.u1 = static_cast<float>(x + out.width) / kPageSize;
    out.v1 = static_cast<float>(y + out.height) / kPageSize;
    return true;
}

// Tries pages in order and adds one when none has room. On a new page a 20×30 glyph takes 21×31
// with padding and lands at (0, 0); the next starts at x = 21 on the same shelf.
bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > kPageSize || h > kPageSize) return false;
    for (size_t i = 0; i <= pages_.size(); ++i) {
        if (i == pages_.size()) {
            if (pages_.size() >= kMaxPages) return false;
            Page fresh;
            // Zeros are uploaded because storage without data has undefined contents, and linear
            // filtering can read the gaps between glyphs.
            std::vector<unsigned char> zero(static_cast<size_t>(kPageSize) * kPageSize);
            gl.GenTextures(1, &fresh.texture);
            gl.BindTexture(GL_TEXTURE_2D, fresh.texture);
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                          zero.data());
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            pages_.push_back(fresh);
        }
        Page& p = pages_[i];
        if (p.shelfX + w > kPageSize) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        // A page too full for this height stays in use, since a lower glyph may still fit.
        if (p.shelfY + h > kPageSize) continue;
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += w;
        p.shelfHeight = std::max(p.shelfHeight, h);
        page = static_cast<int>(i);
        return true;
    }
    return false;
}

// Must run before the frame asks for glyphs, because it invalidates page numbers and references
// handed out earlier.
void GlyphAtlas::BeginFrame() {
    if (!full_) return;
    for (Page& p : pages_) gl.DeleteTextures(1, &p.texture);
    pages_.clear();
    glyphs_.clear();
    full_ = false;
}

}  // namespace render
