#include <zip.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/file_path.h"
#include "quillabent-pack/pack.h"

namespace pack {

namespace {

// Every entry gets the same date and attributes, so two builds of the same files are identical.
constexpr zip_uint16_t kDosTime = 0;                        // 00:00:00
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr zip_uint32_t kFileMode = 0100644u;                // a plain, readable file

// libzip writes no file for an archive without entries; an empty bundle is still a valid zip, namely
// the end-of-directory record alone.
bool WriteEmptyArchive(const std::string& path, std::string& error) {
    static const char kEnd[22] = {'P', 'K', 5, 6};
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(kEnd, sizeof kEnd);
    file.close();
    if (!file) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace

bool WriteBundle(std::vector<BundleFile> files, const std::string& path, std::string& error) {
    std::sort(files.begin(), files.end(),
              [](const BundleFile& a, const BundleFile& b) { return a.name < b.name; });
    std::map<std::string, std::string> lowerNames;
    for (const BundleFile& f : files) {
        auto [it, fresh] = lowerNames.emplace(engine::AsciiLower(f.name), f.name);
        if (!fresh) {
            error = "the assets '" + it->second + "' and '" + f.name + "' differ only in case";
            return false;
        }
    }
    if (files.empty()) return WriteEmptyArchive(path, error);

    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t zerr;
        zip_error_init_with_code(&zerr, code);
        error = "cannot create '" + path + "': " + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = what + ": " + zip_strerror(za);
        zip_discard(za);
        return false;
    };
    for (const BundleFile& f : files) {
        // The buffers stay alive until zip_close below reads them.
        zip_source_t* source = zip_source_buffer(za, f.bytes.data(), f.bytes.size(), 0);
        if (!source) return fail("asset '" + f.name + "'");
        zip_int64_t index = zip_file_add(za, f.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail("asset '" + f.name + "'");
        }
        zip_uint64_t i = zip_uint64_t(index);
        if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, kFileMode << 16) != 0)
            return fail("asset '" + f.name + "'");
    }
    if (zip_close(za) != 0) return fail("cannot write '" + path + "'");
    return true;
}

}  // namespace pack
