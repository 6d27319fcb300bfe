#include "engine/text_codecs.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// OpenSSL's block decoder alone would take several of the refused forms (surrounding whitespace, "="
// inside the text) and counts padding as zero bytes; the codec must not.
TEST(TextCodecs, Base64DecodesOnlyPaddedStandardText) {
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"", true, ""},          {"QQ==", true, "A"},  {"QUI=", true, "AB"}, {"QUJDRA==", true, "ABCD"},
        {"QQ=", false, ""},                                                  // not a multiple of four
        {"QQ== ", false, ""},                                                // whitespace
        {" QQ==", false, ""},    {"Q\nQ=", false, ""}, {"A===", false, ""},  // three padding characters
        {"AB=C", false, ""},                                                 // data after padding
        {"QQ==QQ==", false, ""},                                             // padding inside
        {"QQ-_", false, ""},                                                 // the URL alphabet
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_EQ(engine::Base64Decode(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << '"' << c.text << '"';
    }
    const std::string binary("\0\xff\x10", 3);
    std::vector<uint8_t> back;
    ASSERT_TRUE(engine::Base64Decode(engine::Base64Encode(binary), back));
    EXPECT_EQ(std::string(back.begin(), back.end()), binary);
}

TEST(TextCodecs, HexColoursReadSixOrEightDigits) {
    struct Case {
        const char* text;
        std::optional<engine::Color32> color;
    } cases[] = {
        {"#ff8000", engine::Color32(255, 128, 0, 255)},
        {"#FF800040", engine::Color32(255, 128, 0, 64)},
        {"ff8000", std::nullopt},
        {"#ff800", std::nullopt},
        {"#ff80004", std::nullopt},
        {"#gg8000", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<engine::Color32> got = engine::ParseHexColor(c.text);
        ASSERT_EQ(got.has_value(), c.color.has_value()) << c.text;
        if (!got) continue;
        EXPECT_EQ((std::array{got->r, got->g, got->b, got->a}),
                  (std::array{c.color->r, c.color->g, c.color->b, c.color->a}))
            << c.text;
    }
}

}  // namespace
