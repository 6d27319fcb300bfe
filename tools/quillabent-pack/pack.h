// quillabent-pack: builds a package folder — bundles from folders, copied files, and the manifest.
//
//   PackPlan / BundleEntry / CopySpec   what to build, as read from the command line
//   ParsePackArgs                      the command line into a plan (usage in tools/README.md)
//   RunPack                            build everything the plan names, then files.txt and empty.txt
//   WriteBundle                        one ".abpack": a zip of the folder's files, sorted, fixed dates
//   Md5Hex                             MD5 of bytes as 32 lower-case hex digits
//
// Output repeats byte for byte for the same input: entries are sorted by name, every entry carries the
// same date (1980-01-01 00:00) and attributes, and the manifest lists files in sorted order.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pack {

struct BundleEntry {
    std::string name;    // path of the bundle inside the package folder ("lua.abpack")
    std::string folder;  // the folder whose files become its assets
    std::string prefix;  // put before every asset path ("Assets/Res/LuaBytes"), no trailing '/'
    std::vector<std::pair<std::string, std::string>> extensions;  // file-name endings to rename
};

struct CopySpec {
    std::string source;  // a file or a folder
    std::string dest;    // path inside the package folder
};

struct PackPlan {
    std::string out;
    std::vector<BundleEntry> bundles;
    std::vector<CopySpec> copies;
    bool help = false;     // --help: print the usage, build nothing
    bool version = false;  // --version: print the version, build nothing
};

// False with `error` on a malformed command line; `args` excludes the program name. "--x v" and "--x=v"
// are the same.
bool ParsePackArgs(const std::vector<std::string>& args, PackPlan& plan, std::string& error);

// Builds the package; progress lines go to `out`. False (with the error printed to `err`) when anything
// failed; files written before the failure stay, but no manifest is written.
bool RunPack(const PackPlan& plan, std::ostream& out, std::ostream& err);

struct BundleFile {
    std::string name;  // asset path inside the archive
    std::string bytes;
};
// Writes `files` (any order) as a bundle at `path`. False with `error` on failure.
bool WriteBundle(std::vector<BundleFile> files, const std::string& path, std::string& error);

std::string Md5Hex(std::string_view bytes);

// One manifest line: "path|md5|size".
std::string ManifestLine(std::string_view relativePath, std::string_view bytes);

}  // namespace pack
