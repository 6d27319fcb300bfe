// Texts the renderer draws come from UI packages in bundles, from scripts and, through them, from the
// backend and players. Decodes them as UTF-8 and reads them as plain and as rich text.
//
// Promises checked: decoding yields characters only (no surrogates, nothing past U+10FFFF) and at most
// one per byte; plain text is one run of exactly the decoded text; markup only takes characters away
// (a line break tag becomes one), and every run has a size in (0, 1000] and colour channels in 0..1.
#include <string>

#include "fuzz_support.h"
#include "render/rich_text.h"

namespace {

using qbfuzz::Check;

bool IsCharacter(char32_t c) {
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

bool InUnit(float v) {
    return v >= 0 && v <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::u32string decoded = render::DecodeUtf8(text);
    Check(decoded.size() <= text.size());
    for (char32_t c : decoded) Check(IsCharacter(c));

    const engine::Color base(0.25f, 0.5f, 0.75f, 1);
    std::vector<render::TextRun> plain = render::ParseText(text, false, base, 20);
    Check(decoded.empty() ? plain.empty() : plain.size() == 1 && plain[0].text == decoded);

    size_t total = 0;
    for (const render::TextRun& run : render::ParseText(text, true, base, 20)) {
        Check(!run.text.empty());
        Check(run.size > 0 && run.size <= 1000);
        Check(InUnit(run.color.r) && InUnit(run.color.g) && InUnit(run.color.b) && InUnit(run.color.a));
        for (char32_t c : run.text) Check(IsCharacter(c));
        total += run.text.size();
    }
    Check(total <= decoded.size());
    return 0;
}
