// The package manifest ("files.txt", "empty.txt") names the files extraction copies into the sandbox;
// a replaced package or sandbox copy makes every line outside input. Reads the manifest and checks each
// line's verdict against an independent reading of where the path would write.
//
// Promises checked: line numbers count every line from 1 and rise; a path is the text before the first
// '|'; a path that is taken stays strictly inside the sandbox once "." and ".." are resolved, names a
// file there (not the sandbox or a folder) and holds no backslash, ':' or control character.
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "shell/manifest.h"

namespace {

using qbfuzz::Check;

void CheckTaken(const std::string& path) {
    Check(!path.empty() && path.front() != '/');
    for (unsigned char c : path) Check(c != '\\' && c != ':' && c >= 0x20 && c != 0x7f && c != '|');
    const std::filesystem::path sandbox = "/sandbox";
    std::filesystem::path target = (sandbox / path).lexically_normal();
    std::filesystem::path inside = target.lexically_relative(sandbox);
    Check(!inside.empty() && *inside.begin() != ".." && *inside.begin() != ".");
    Check(target.has_filename());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Scripts::ManifestLine> lines = Scripts::ReadManifest(text);
    int last = 0;
    for (const Scripts::ManifestLine& line : lines) {
        Check(line.lineNumber > last);
        last = line.lineNumber;
        Check(line.path.find('|') == std::string::npos && line.path.find('\n') == std::string::npos);
        Check(line.refusal == Scripts::SandboxPathRefusal(line.path));
        if (line.refusal.empty()) CheckTaken(line.path);
    }
    Check(static_cast<size_t>(last) <= size);
    return 0;
}
