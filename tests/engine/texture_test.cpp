// Textures: decoding to RGBA8 whatever the file's channels, and refusals of data that is no picture.
#include "engine/texture.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

using namespace engine;

namespace {

Texture2D Pattern() {
    Texture2D t(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            t.SetPixel(x, y, Color32(uint8_t(x * 40), uint8_t(y * 80), uint8_t(x + y), uint8_t(100 + x)));
    return t;
}

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// The pattern as a 24-bit PNG: no alpha in the file.
std::string PatternRgbPng() {
    Texture2D t = Pattern();
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < t.pixels().size(); i += 4)
        rgb.insert(rgb.end(), t.pixels().begin() + long(i), t.pixels().begin() + long(i) + 3);
    std::string out;
    stbi_write_png_to_func(Append, &out, t.width(), t.height(), 3, rgb.data(), t.width() * 3);
    return out;
}

// A TGA of 171 bytes whose header claims 65496 x 224 pixels: its decoder would fill them all from nothing.
std::string ClaimingTga() {
    std::string tga(171, '\0');
    tga[2] = 10;  // run-length true colour
    tga[12] = char(0xD8);
    tga[13] = char(0xFF);
    tga[14] = char(0xE0);
    tga[16] = 32;
    return tga;
}

TEST(Texture, DecodesToRgbaKeepingRowOrderAndFillingMissingAlpha) {
    const Texture2D pattern = Pattern();
    struct Case {
        const char* label;
        std::string bytes;
        bool fileHasAlpha;
    };
    const Case cases[] = {{"png with alpha", pattern.EncodeToPNG(), true},
                          {"png without alpha", PatternRgbPng(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        std::shared_ptr<Texture2D> t = Texture2D::Decode(c.bytes, &error);
        ASSERT_NE(t, nullptr) << error;
        EXPECT_EQ(t->width(), 5);
        EXPECT_EQ(t->height(), 3);
        ASSERT_EQ(t->pixels().size(), 5u * 3u * 4u);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                Color32 want = pattern.GetPixel(x, y);
                if (!c.fileHasAlpha) want.a = 255;
                EXPECT_EQ(t->GetPixel(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(Texture, DataThatIsNoPictureGivesAReasonNotATexture) {
    const std::string png = Pattern().EncodeToPNG();
    std::string huge = png;
    // IHDR width and height (big-endian, bytes 16..23) claiming 9000 x 9000 pixels, within the decoder's own
    // limit but beyond ours.
    const unsigned char dims[8] = {0, 0, 0x23, 0x28, 0, 0, 0x23, 0x28};
    for (int i = 0; i < 8; ++i) huge[16 + size_t(i)] = char(dims[i]);
    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"nothing", "", "no data"},
        {"an html error page", "<html><body>502 Bad Gateway</body></html>", ""},
        {"png cut in half", png.substr(0, png.size() / 2), ""},
        {"png header only", png.substr(0, 33), ""},
        {"a header claiming a giant picture", huge, "image too large: 9000x9000"},
        // Formats other than PNG and JPEG are not decoded; this 16-bit one once overran a buffer.
        {"a 16-bit PNM", std::string("P5\n2 2\n510\n\0P\xA0\xFF\0P\xA0\xFF", 19), ""},
        {"a TGA claiming a wide picture", ClaimingTga(), ""},
        // A Huffman table claiming 16 x 255 codes, cut short: the decoder would overrun its table.
        {"a JPEG with an oversized Huffman table",
         std::string("\xFF\xD8\xFF\xC4\x00\x13\x10", 7) + std::string(8, '\xFF'), "Huffman"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_EQ(Texture2D::Decode(c.bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
