/*
 * Turns manifest text into entries and screens the path of each one. ReadManifest cuts the text
 * into lines and passes the first field of a line to SandboxPathRefusal, whose answer is stored
 * beside the path. A refused line stays in the result, so the caller has to test refusal before it
 * uses the path. Neither function touches the disk or keeps state.
 */
#include "shell/manifest.h"

namespace Scripts {

std::string SandboxPathRefusal(std::string_view p) {
    if (p.empty()) return "empty path";
    if (p.front() == '/') return "absolute path";
    if (p.back() == '/') return "names a folder";
    for (unsigned char c : p) {
        if (c == '\\') return "backslash";
        if (c == ':') return "drive or scheme";
        if (c < 0x20 || c == 0x7f) return "control character";
    }
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Compares whole parts, so "a/../b" is refused while "a..b/c" passes.
        if (part == "..") return "climbs with ..";
        if (slash == std::string_view::npos) {
            // "a/." (or ".") is the folder itself, like "a/".
            if (part == ".") return "names a folder";
            break;
        }
        start = slash + 1;
    }
    return {};
}

std::vector<ManifestLine> ReadManifest(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<ManifestLine> out;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        ManifestLine entry;
        entry.lineNumber = number;
        // Without a "|", find gives npos and the whole line is the path; a line that starts with
        // "|" gives an empty path, refused as such.
        entry.path = std::string(line.substr(0, line.find('|')));
        entry.refusal = SandboxPathRefusal(entry.path);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace Scripts
