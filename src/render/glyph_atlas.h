// Glyphs rasterised by FreeType and kept in atlas textures, so each is drawn from video memory after
// its first use.
//
//   GlyphAtlas::Init      opens the fallback font (WenQuanYi Micro Hei: Latin and Chinese)
//   FaceFor(source)       a font file a UI font names, opened once; the fallback when it cannot be read
//   Get(face, px, code)   the glyph at a pixel size; a glyph the face lacks comes from the fallback font
//   Metrics(face, px)     ascender and line height at a pixel size
//
// Pages are 1024×1024 single-channel textures filled shelf by shelf. When the last page allowed is full,
// the rest of the frame draws no new glyphs and the next frame starts on empty pages (BeginFrame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/gl_api.h"

namespace render {

// Debian's package fonts-wqy-microhei.
inline constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct Glyph {
    int page = -1;  // -1: nothing to draw (a space, a missing glyph)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap offset from the pen: right, and up from the baseline
    float advance = 0;
};

struct FontMetrics {
    float ascender = 0, lineHeight = 0;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;
    static constexpr int kMinPixels = 4, kMaxPixels = 256;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False with `error` when FreeType or the fallback font cannot be opened.
    bool Init(const std::string& fallbackFile, std::string& error);
    int FaceFor(const std::string& source);
    const Glyph& Get(int face, int pixels, char32_t code);
    FontMetrics Metrics(int face, int pixels);
    // Empties the pages when the last frame filled them.
    void BeginFrame();
    GLuint pageTexture(int page) const { return pages_[page].texture; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Face;
    struct Page {
        GLuint texture = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    bool Rasterise(int face, int pixels, char32_t code, Glyph& out);
    bool Place(int width, int height, int& page, int& x, int& y);
    bool SetSize(int face, int pixels);

    struct Library;
    std::unique_ptr<Library> library_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<std::string, int> faceBySource_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, FontMetrics> metrics_;  // by face and size: setting a size is not cheap
    std::vector<Page> pages_;
    bool full_ = false;
};

}  // namespace render
