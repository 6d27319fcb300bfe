// Texts the scripts hand to Assist's text helpers come from the backend and from players (names,
// messages). Strips the markup and encodes the text in Base64.
//
// Promises checked: stripping removes exactly what the pattern "<(.[^>]*)>" matches and turns every
// line break into "<br/>" and a newline (checked against the standard regular-expression engine on
// texts short enough for it); the Base64 text decodes to the text given.
#include <algorithm>
#include <iterator>
#include <regex>
#include <string>

#include "ecs/assist/assist.h"
#include "fuzz_support.h"

namespace {

using GameMain::ECS::Assist;
using qbfuzz::Check;

// The regular-expression engine recurses per character, so it is the reference for short texts only.
constexpr size_t kReferenceLength = 512;

std::string ReferenceStrip(const std::string& html) {
    static const std::regex kTag("<(.[^>]*)>");
    static const std::regex kLineBreak("\r\n?|\n");
    return std::regex_replace(std::regex_replace(html, kTag, ""), kLineBreak, "<br/>\n");
}

std::string DecodeBase64(const std::string& text) {
    static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int value[256];
    std::fill(std::begin(value), std::end(value), -1);
    for (size_t d = 0; d < kDigits.size(); ++d) value[static_cast<uint8_t>(kDigits[d])] = static_cast<int>(d);
    Check(text.size() % 4 == 0);
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                Check(i + 4 == text.size() && k >= 2);
                ++pad;
                n <<= 6;
                continue;
            }
            Check(pad == 0);
            const int d = value[static_cast<uint8_t>(c)];
            Check(d >= 0);
            n = (n << 6) | static_cast<uint32_t>(d);
        }
        out += static_cast<char>(n >> 16);
        if (pad < 2) out += static_cast<char>(n >> 8);
        if (pad < 1) out += static_cast<char>(n);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string stripped = Assist::StripHTML(text);
    if (text.size() <= kReferenceLength) Check(stripped == ReferenceStrip(text));
    Check(DecodeBase64(Assist::ToBase64(text)) == text);
    return 0;
}
