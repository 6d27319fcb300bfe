// Addresses and asset paths: "file://" addresses name the Android package folder, asset and bundle names
// come from manifests, bundles and the scripts. Runs every path helper over the text.
//
// Promises checked: the file name is the part after the last '/'; the stem is the file name without its
// last extension (a leading dot is no extension); the path without its extension plus that extension is
// the path; case folding touches A-Z only; a "file://" address maps to what follows the scheme and any
// other text to itself.
#include <string>

#include "engine/file_path.h"
#include "fuzz_support.h"

namespace {

using qbfuzz::Check;

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string path = engine::FileUrlToPath(text);
    if (engine::IsFileUrl(text)) {
        Check(engine::AsciiLower(text.substr(0, 7)) == "file://");
        Check(path == text.substr(7));
    } else {
        Check(path == text);
    }

    std::string_view name = engine::PathFileName(text);
    Check(EndsWith(text, name));
    Check(name.find('/') == std::string_view::npos);
    Check(name.size() == text.size() || text[text.size() - name.size() - 1] == '/');

    std::string_view stem = engine::PathStem(text);
    Check(name.substr(0, stem.size()) == stem);
    std::string_view extension = name.substr(stem.size());
    Check(extension.empty() || (extension[0] == '.' && extension.find('.', 1) == std::string_view::npos));
    Check(!stem.empty() || name.empty() || extension.empty());

    std::string_view bare = engine::PathWithoutExtension(text);
    Check(std::string(bare) + std::string(extension) == text);
    Check(EndsWith(bare, stem));

    std::string lower = engine::AsciiLower(text);
    Check(lower.size() == text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        Check(lower[i] == (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c));
    }
    Check(engine::AsciiLower(lower) == lower);
    return 0;
}
