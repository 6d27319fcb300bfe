// What several fuzz targets share: a reader that cuts one input into the parts a target needs, and a
// scratch folder for targets whose parser reads files.
//
//   FuzzReader     takes bytes, small numbers and lines from the front of an input; whatever is left is
//                  the text under test
//   ScratchFolder  one fresh folder per process (in memory where the machine offers /dev/shm), removed at
//                  exit; nothing a target writes goes anywhere else
//   Check          traps when a promise of the code under test does not hold
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace qbfuzz {

// A broken promise is a crash the fuzzer records, never a log line.
inline void Check(bool promise) {
    if (!promise) __builtin_trap();
}

class FuzzReader {
public:
    FuzzReader(const uint8_t* data, size_t size) : text_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return text_.empty(); }
    // 0 once the input is used up.
    uint8_t Byte() {
        if (text_.empty()) return 0;
        uint8_t b = static_cast<uint8_t>(text_.front());
        text_.remove_prefix(1);
        return b;
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    // Up to the next '\n' (not included), or all that is left.
    std::string_view Line() {
        size_t end = text_.find('\n');
        std::string_view line = text_.substr(0, end);
        text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
        return line;
    }
    std::string_view Rest() {
        std::string_view rest = text_;
        text_ = {};
        return rest;
    }

private:
    std::string_view text_;
};

class ScratchFolder {
public:
    // The folder, made on first use.
    static const std::string& Path() {
        static ScratchFolder folder;
        return folder.path_;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    ScratchFolder() {
        std::string base =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/qb-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    std::string path_;
};

}  // namespace qbfuzz
