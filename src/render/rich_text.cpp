/*
 * Turns UTF-8 text into runs of one colour and size. The text is decoded to code points first, so
 * the scan for tags and entities works on whole characters. ParseText cuts it into plain
 * stretches, entities and tags and hands them in order to the Parser, which keeps a stack of
 * styles and appends text under the top one. Whatever the Parser refuses as a tag is passed back
 * to it as text, brackets included.
 */
#include "render/rich_text.h"

#include <charconv>
#include <optional>

#include "engine/text_codecs.h"

namespace render {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kMaxSize = 1000.0f;  // a size larger than any screen is taken as that

// Strips one pair of matching quotes; a quote on one side alone stays and is left to the colour
// parser.
std::optional<engine::Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    std::optional<engine::Color32> color = engine::ParseHexColor(v);
    if (!color) return std::nullopt;
    return engine::Color(*color);
}

// The whole value has to be a positive whole number: "12px", "0" and "-3" are refused, as is a
// number too big for an int. "5000" becomes 1000.
std::optional<float> ParseSize(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n <= 0) return std::nullopt;
    return n > kMaxSize ? kMaxSize : static_cast<float>(n);
}

// The value of `name=` inside an HTML-style tag's text, quoted or not.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    // A match counts when it starts the tag or follows a space, and an equals sign comes right
    // after it. In "font bgcolor=x color=y" the first "color" follows a g and is passed over.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at > 0 && tag[at - 1] != ' ') continue;
        size_t eq = at + name.size();
        if (eq >= tag.size() || tag[eq] != '=') continue;
        size_t start = eq + 1, end = start;
        if (start < tag.size() && (tag[start] == '"' || tag[start] == '\'')) {
            end = tag.find(tag[start], start + 1);
            // The quotes stay on, and ParseColor and ParseSize take them off. A quoted value may
            // hold spaces; one with no closing quote counts as empty.
            return end == std::string_view::npos ? std::string_view() : tag.substr(start, end + 1 - start);
        }
        while (end < tag.size() && tag[end] != ' ') ++end;
        return tag.substr(start, end - start);
    }
    return {};
}

struct Style {
    engine::Color color;
    float size;
    std::string closer;  // the tag name that ends it
};

// The bottom of the stack is the base style and is never popped, so back() is valid throughout.
class Parser {
public:
    Parser(engine::Color color, float size) { stack_.push_back({color, size, ""}); }

    void Text(std::u32string_view s) {
        if (s.empty()) return;
        const Style& st = stack_.back();
        // Text in an unchanged style joins the last run, so "a[b]b[/b]c" gives the single run
        // "abc".
        if (runs_.empty() || !(runs_.back().color == st.color) || runs_.back().size != st.size)
            runs_.push_back({{}, st.color, st.size});
        runs_.back().text.append(s);
    }
    // Handles a tag (without its brackets); false when it is not one we read, so it is drawn as text.
    bool Tag(std::string_view body, bool html) {
        if (body.empty()) return false;
        if (body[0] == '/') {
            std::string_view name = body.substr(1);
            if (name == "b" || name == "i" || name == "u" || name == "url") return true;
            // Only the innermost style can be closed. A known name that does not match still
            // returns true, so the tag vanishes from the text without effect.
            if (stack_.size() > 1 && stack_.back().closer == name) stack_.pop_back();
            return name == "color" || name == "size" || name == "font";
        }
        if (html && (body == "br" || body == "br/" || body == "br /")) {
            Text(U"\n");
            return true;
        }
        if (body == "b" || body == "i" || body == "u" || body == "url" || body.starts_with("url="))
            return true;
        // Starts from the current style, so a colour inside a size keeps that size.
        Style next = stack_.back();
        if (!html && body.starts_with("color=")) {
            auto c = ParseColor(body.substr(6));
            if (!c) return false;
            next.color = *c;
            next.closer = "color";
        } else if (!html && body.starts_with("size=")) {
            auto s = ParseSize(body.substr(5));
            // Refused before anything is pushed, so "[size=big]" is drawn as written.
            if (!s) return false;
            next.size = *s;
            next.closer = "size";
        } else if (html && (body == "font" || body.starts_with("font "))) {
            // An unreadable attribute is passed over here, not refused. The style is pushed even
            // if unchanged, so the closing tag has its own entry to pop.
            if (auto c = ParseColor(Attribute(body, "color"))) next.color = *c;
            if (auto s = ParseSize(Attribute(body, "size"))) next.size = *s;
            next.closer = "font";
        } else {
            return false;
        }
        stack_.push_back(next);
        return true;
    }
    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    std::vector<Style> stack_;
    std::vector<TextRun> runs_;
};

// Returns 0 and leaves the length alone when no entity starts here. The no-break space becomes an
// ordinary space.
char32_t Entity(std::u32string_view s, size_t& length) {
    static const std::pair<std::u32string_view, char32_t> kEntities[] = {
        {U"&lt;", U'<'}, {U"&gt;", U'>'}, {U"&amp;", U'&'}, {U"&quot;", U'"'}, {U"&nbsp;", U' '}};
    for (auto& [name, code] : kEntities)
        if (s.starts_with(name)) {
            length = name.size();
            return code;
        }
    return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xC3 means one. -1 marks a byte that cannot
        // start a character, such as a stray continuation byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below stays inside
        // it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and 3 * 64 + 0x29
        // gives 0xE9.
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Moves on by one byte, not the whole sequence, so a good character after a broken
            // lead survives: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

std::vector<TextRun> ParseText(std::string_view text, bool rich, engine::Color color, float size) {
    std::u32string codes = DecodeUtf8(text);
    if (!rich) {
        if (codes.empty()) return {};
        return {{std::move(codes), color, size}};
    }
    Parser parser(color, size);
    std::u32string_view rest(codes);
    size_t plain = 0;  // start of the text not yet handed to the parser
    for (size_t i = 0; i < rest.size(); ++i) {
        const char32_t c = rest[i];
        if (c == U'&') {
            size_t length = 0;
            if (char32_t e = Entity(rest.substr(i), length)) {
                // The text before the entity goes first to keep the order. The decoded character
                // is never scanned again, so "&lt;b&gt;" is drawn as "<b>" and does not act as a
                // tag.
                parser.Text(rest.substr(plain, i - plain));
                parser.Text(std::u32string_view(&e, 1));
                // One less than the length, because the loop adds one: "&lt;" at 5 moves i to 8
                // and plain to 9.
                i += length - 1;
                plain = i + 1;
            }
            continue;
        }
        if (c != U'[' && c != U'<') continue;
        const char32_t close = c == U'[' ? U']' : U'>';
        size_t end = rest.find(close, i + 1);
        if (end == std::u32string_view::npos) break;
        // Tags are ASCII; a tag body with anything else is text.
        std::string body;
        bool ascii = true;
        for (char32_t k : rest.substr(i + 1, end - i - 1)) {
            // Another opening bracket means the first was plain text. In "1 < 2 <b>x" the first
            // "<" stays as text and the scan goes on to read "<b>".
            if (k >= 0x80 || k == U'[' || k == U'<') {
                ascii = false;
                break;
            }
            body.push_back(static_cast<char>(k));
        }
        if (!ascii) continue;
        // Handed over before the tag takes effect, so it keeps the old style.
        parser.Text(rest.substr(plain, i - plain));
        if (!parser.Tag(body, c == U'<')) parser.Text(rest.substr(i, end + 1 - i));  // drawn as written
        plain = end + 1;
        i = end;
    }
    parser.Text(rest.substr(plain));
    return parser.Take();
}

}  // namespace render
