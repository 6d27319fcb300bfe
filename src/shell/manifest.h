// The package manifest ("files.txt", its fallback "empty.txt"): one file per line, "|"-separated fields
// of which only the first, a path relative to the package and to the sandbox, is read.
//
//   ManifestLine            one file to extract, or a refused line with the reason
//   ReadManifest            the lines of a manifest text, blank lines skipped
//   SandboxPathRefusal      why a relative path may not be written below the sandbox ("" when it may)
//
// A path that is absolute, climbs with "..", holds a backslash or a ":" (a drive letter or a scheme), a
// control character, or names a folder rather than a file, would write outside the sandbox or somewhere
// unexpected inside it; such lines are refused and the extraction goes on with the next one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Scripts {

struct ManifestLine {
    int lineNumber = 0;   // 1-based, counting blank lines too
    std::string path;     // the first field
    std::string refusal;  // empty when the path may be extracted
};

// A UTF-8 byte-order mark and line ends of either kind ("\n", "\r\n") are taken as they come.
std::vector<ManifestLine> ReadManifest(std::string_view text);
std::string SandboxPathRefusal(std::string_view relativePath);

}  // namespace Scripts
