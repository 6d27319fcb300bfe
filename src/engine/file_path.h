// Path helpers shared by the bundle loader and the web requests.
//
//   IsFileUrl / FileUrlToPath   "file://" addresses, as the Android package folder is named
//   PathFileName / PathStem     the last part of a '/'-separated path, with or without its extension
//   AsciiLower                  the case folding used for asset and bundle names
//   ReadFileChunk               one bounded read from an open file, for loads spread over frames
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// True when `text` starts with "file://" (scheme in any case).
bool IsFileUrl(std::string_view text);

// The file-system path behind a "file://" address, or `text` itself when it is a plain path.
// "file:///a/b" and "file://a/b" both name "/a/b" and "a/b" as written after the scheme; nothing is
// percent-decoded, because the package paths are built by plain concatenation and never encoded.
std::string FileUrlToPath(std::string_view text);

// "a/b/c.txt" -> "c.txt"; a path ending in '/' gives "".
std::string_view PathFileName(std::string_view path);
// "a/b/c.atlas.txt" -> "c.atlas": the file name without its last extension.
std::string_view PathStem(std::string_view path);
// The path without the last extension of its file name: "a/b.c/d.txt" -> "a/b.c/d".
std::string_view PathWithoutExtension(std::string_view path);

std::string AsciiLower(std::string_view text);

// Appends up to `maxBytes` from `file` to `out`. Returns false (with `error` set) on a read error;
// `eof` tells whether the file is exhausted.
bool ReadFileChunk(std::FILE* file, size_t maxBytes, std::string& out, bool& eof, std::string& error);

}  // namespace engine
