#include "engine/file_path.h"

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
constexpr std::string_view kFileScheme = "file://";
}

bool IsFileUrl(std::string_view text) {
    if (text.size() < kFileScheme.size()) return false;
    for (size_t i = 0; i < kFileScheme.size(); ++i) {
        char c = text[i];
        // Only the input is folded, so kFileScheme itself must stay lower case.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != kFileScheme[i]) return false;
    }
    return true;
}

std::string FileUrlToPath(std::string_view text) {
    if (!IsFileUrl(text)) return std::string(text);
    return std::string(text.substr(kFileScheme.size()));
}

std::string_view PathFileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view PathStem(std::string_view path) {
    std::string_view name = PathFileName(path);
    size_t dot = name.rfind('.');
    // A leading dot belongs to the name: ".config" stays whole, while "a.b.c" gives "a.b".
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string_view PathWithoutExtension(std::string_view path) {
    std::string_view name = PathFileName(path);
    std::string_view stem = PathStem(path);
    // For "a/b.c/d.txt" the name has 5 characters and the stem 1, so 4 are cut from the end.
    return path.substr(0, path.size() - (name.size() - stem.size()));
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool ReadFileChunk(std::FILE* file, size_t maxBytes, std::string& out, bool& eof, std::string& error) {
    // Grows the buffer a piece at a time so a generous budget never reserves memory the file lacks.
    constexpr size_t kPiece = size_t(1) << 20;
    eof = false;
    while (maxBytes > 0) {
        size_t want = maxBytes < kPiece ? maxBytes : kPiece;
        size_t start = out.size();
        out.resize(start + want);
        size_t got = std::fread(out.data() + start, 1, want, file);
        // Drops the part that was not filled; bytes read before an error stay in `out`.
        out.resize(start + got);
        maxBytes -= got;
        if (got < want) {
            if (std::ferror(file)) {
                error = std::strerror(errno);
                return false;
            }
            // Only a short read sets this: a file that ends exactly at the budget reports eof on
            // the next call instead.
            eof = true;
            return true;
        }
    }
    return true;
}

}  // namespace engine
