// Reading the UI's texts into runs: UTF-8 decoding with bad bytes replaced, and the rich-text markup —
// colours and sizes that nest, tags drawn as written when they are not ours, entities.
#include "render/rich_text.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using render::ParseText;
using render::TextRun;

const Color kBase = Color::white();

std::string Narrow(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(RichText, DecodesUtf8AndReplacesWhatIsNotACharacter) {
    struct Case {
        std::string bytes;
        std::u32string want;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xE5\x8A\xA0\xE8\xBD\xBD", U"加载"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\x80"
         "b",
         U"a\uFFFDb"},                                      // a continuation byte alone
        {"\xE5\x8A", U"\uFFFD\uFFFD"},                      // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // an overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE5"
         "a",
         U"\uFFFDa"},
    };
    for (const Case& c : cases) EXPECT_EQ(render::DecodeUtf8(c.bytes), c.want) << Narrow(c.want);
}

TEST(RichText, MarkupMakesRunsOfColourAndSize) {
    struct Want {
        std::u32string text;
        Color color;
        float size;
    };
    struct Case {
        const char* text;
        std::vector<Want> runs;
    };
    const Color red(1, 0, 0), blue(0, 0, 1), green(0, 1, 0, 128 / 255.0f);
    const Case cases[] = {
        {"plain", {{U"plain", kBase, 20}}},
        {"a[color=#FF0000]b[/color]c", {{U"a", kBase, 20}, {U"b", red, 20}, {U"c", kBase, 20}}},
        {"[color=#FF0000]r[size=30]R[/size][/color]", {{U"r", red, 20}, {U"R", red, 30}}},
        {"<font color=\"#0000FF\" size='12'>b</font>x", {{U"b", blue, 12}, {U"x", kBase, 20}}},
        {"<font color=#00FF0080>g</font>", {{U"g", green, 20}}},
        {"[b]bold[/b] <i>it</i> [url=x]u[/url]", {{U"bold it u", kBase, 20}}},
        {"one<br/>two<br>three", {{U"one\ntwo\nthree", kBase, 20}}},
        {"&lt;tag&gt; &amp; &quot;&nbsp;", {{U"<tag> & \" ", kBase, 20}}},
        // Not ours, bad values, a closer that does not match: drawn as written or ignored.
        {"[tag]x", {{U"[tag]x", kBase, 20}}},
        {"[color=red]x", {{U"[color=red]x", kBase, 20}}},
        {"[size=-3]x", {{U"[size=-3]x", kBase, 20}}},
        {"[color=#FF0000]a[/size]b", {{U"ab", red, 20}}},
        {"[/color]x", {{U"x", kBase, 20}}},
        {"a[unclosed", {{U"a[unclosed", kBase, 20}}},
        {"[加]", {{U"[加]", kBase, 20}}},
        {"[size=999999]x", {{U"x", kBase, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextRun> runs = ParseText(c.text, true, kBase, 20);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(Narrow(runs[i].text), Narrow(c.runs[i].text));
            EXPECT_TRUE(runs[i].color == c.runs[i].color);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
        }
    }
    // Plain text keeps its markup.
    std::vector<TextRun> plain = ParseText("[color=#FF0000]a[/color]", false, kBase, 20);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(Narrow(plain[0].text), "[color=#FF0000]a[/color]");
    EXPECT_TRUE(ParseText("", true, kBase, 20).empty());
}

}  // namespace
