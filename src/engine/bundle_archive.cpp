/*
 * Reads a zip archive from memory through libzip. Open takes over the bytes and has Index check
 * every entry and build the name tables, so a finished archive has a fixed asset list that Find,
 * Read and VerifyStep rely on. Read and VerifyStep share ReadEntry: one collects the data in a
 * string, the other throws it away and only wants the size and checksum tested. VerifyStep keeps
 * its place in members between calls, so a long check can be spread out.
 */
#include "engine/bundle_archive.h"

#include <zip.h>

#include <algorithm>

#include "engine/file_path.h"

namespace engine {

namespace {

// The unit of every read. Budgets are tested only between pieces, so a call can overshoot its
// budget by almost this much.
constexpr size_t kPiece = 64 * 1024;

std::string ZipErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

// Read errors are kept on the open entry, not on the archive, so they have to be fetched from
// there.
std::string FileErrorText(zip_file_t* file) {
    return zip_error_strerror(zip_file_get_error(file));
}

// Reads the rest of an open entry; `expected` is the size the directory claims. The checksum is only
// compared when the stream reports its end, so the read always goes one call past the last byte.
bool ReadEntry(zip_file_t* file, uint64_t expected, std::string* out, uint64_t& done, uint64_t budget,
               bool& finished, std::string& error) {
    char scratch[kPiece];
    finished = false;
    uint64_t spent = 0;
    // The budget is tested after the read, so even a budget of 0 makes progress.
    do {
        char* target = scratch;
        size_t want = kPiece;
        if (out) {
            size_t at = out->size();
            out->resize(at + kPiece);
            target = out->data() + at;
        }
        zip_int64_t n = zip_fread(file, target, want);
        // The string was grown by a whole piece before the read; this cuts it back to what
        // arrived. A failed read has n below 0 and adds nothing.
        if (out) out->resize(out->size() - kPiece + size_t(n > 0 ? n : 0));
        if (n < 0) {
            error = FileErrorText(file);
            return false;
        }
        if (n == 0) {
            // `done` carries over between calls, so the comparison covers the whole entry and not
            // just this call's share.
            if (done != expected) {
                error = "shorter than its recorded size";
                return false;
            }
            finished = true;
            return true;
        }
        done += uint64_t(n);
        spent += uint64_t(n);
        // Stopping at the first excess byte means an entry that understates its size cannot grow
        // the output by more than one piece beyond the claim.
        if (done > expected) {
            error = "longer than its recorded size";
            return false;
        }
    } while (spent < budget);
    // The budget ran out: true means no error so far, and `finished` still being false tells the
    // caller to continue.
    return true;
}

}  // namespace

BundleArchive::~BundleArchive() {
    // The entry was opened from the archive, so it is closed first. bytes_ is destroyed only after
    // this body, so the buffer is still there while libzip lets go of it.
    if (verifyFile_) zip_fclose(verifyFile_);
    if (zip_) zip_discard(zip_);
}

std::unique_ptr<BundleArchive> BundleArchive::Open(std::string bytes, std::string& error) {
    // libzip treats zero bytes as a new, empty archive; for a bundle that is a damaged file.
    if (bytes.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    std::unique_ptr<BundleArchive> archive(new BundleArchive());
    // The bytes must reach their final place before the source is made: libzip keeps the pointer
    // and does not copy, and moving a short string later would change its address.
    archive->bytes_ = std::move(bytes);
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &zerr);
    if (!source) {
        error = ZipErrorText(&zerr);
        zip_error_fini(&zerr);
        return nullptr;
    }
    archive->zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!archive->zip_) {
        // libzip takes over the source only when the open succeeds; after a failure it still has
        // to be freed here.
        zip_source_free(source);
        // A file that starts like a zip but will not open is a damaged bundle, not a foreign file.
        const bool looksLikeZip = archive->bytes_.compare(0, 4, std::string("PK\x03\x04", 4)) == 0 ||
                                  archive->bytes_.compare(0, 4, std::string("PK\x05\x06", 4)) == 0;
        error = looksLikeZip ? "damaged zip archive (" + ZipErrorText(&zerr) + ")" : "not a zip archive";
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);
    // On failure the unique_ptr destroys the half-built archive, which also discards the zip
    // handle.
    if (!archive->Index(error)) return nullptr;
    return archive;
}

bool BundleArchive::Index(std::string& error) {
    zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count < 0) {
        error = "cannot count the entries";
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, zip_uint64_t(i), 0, &st) != 0) {
            error = "entry " + std::to_string(i) + ": " + ZipErrorText(zip_get_error(zip_));
            return false;
        }
        std::string path = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        const std::string where = "entry '" + path + "': ";
        if (path.empty()) {
            error = "entry " + std::to_string(i) + " has no name";
            return false;
        }
        if (path.back() == '/') continue;  // a folder
        if (!(st.valid & ZIP_STAT_SIZE)) {
            error = where + "no size recorded";
            return false;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            error = where + "encrypted";
            return false;
        }
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
            error = where + "unsupported compression method " + std::to_string(st.comp_method);
            return false;
        }
        if (st.size > kMaxAssetBytes) {
            error = where + "too large (" + std::to_string(st.size) + " bytes)";
            return false;
        }
        // The sum cannot overflow: each size is at most 256 MiB and the total is checked after
        // every addition, so it never passes 1.25 GiB.
        totalSize_ += st.size;
        if (totalSize_ > kMaxTotalBytes) {
            error = "the assets are too large together";
            return false;
        }
        std::string lower = AsciiLower(path);
        if (byPath_.count(lower)) {
            error = where + "another entry has the same name";
            return false;
        }
        // The tables store slots, not pointers, because assets_ may still move as it grows. Slots
        // differ from libzip's indices once a folder is skipped: with "a/" as entry 0 and
        // "a/b.txt" as entry 1, the file gets slot 0 and index 1.
        size_t slot = assets_.size();
        byPath_.emplace(lower, slot);
        // "Assets/Res/Main.bytes" is filed under "assets/res/main.bytes", "assets/res/main",
        // "main.bytes" and "main". Only the first key has to be unique.
        byPathNoExt_[std::string(PathWithoutExtension(lower))].push_back(slot);
        byFileName_[std::string(PathFileName(lower))].push_back(slot);
        byStem_[std::string(PathStem(lower))].push_back(slot);
        assets_.push_back(Asset{std::move(path), st.size, zip_uint64_t(i)});
    }
    return true;
}

// The pointers in the result lead into assets_ and are valid only while the archive lives.
BundleArchive::Lookup BundleArchive::Find(std::string_view name) const {
    Lookup result;
    if (name.empty()) return result;
    const std::string lower = AsciiLower(name);
    auto exact = byPath_.find(lower);
    if (exact != byPath_.end()) {
        result.asset = &assets_[exact->second];
        return result;
    }
    // Returns true whenever the key exists, even with several candidates, so an ambiguous name
    // never falls through to a later rule.
    auto pick = [&](const std::unordered_map<std::string, std::vector<size_t>>& table) {
        auto it = table.find(lower);
        if (it == table.end()) return false;
        if (it->second.size() == 1) {
            result.asset = &assets_[it->second[0]];
        } else {
            for (size_t slot : it->second) result.ambiguous.push_back(&assets_[slot]);
        }
        return true;
    };
    // A bare name can match here too, if the file lies at the archive's root: with "Main.bytes"
    // and "a/Main.txt", "Main" gives the first and is not ambiguous.
    if (pick(byPathNoExt_)) return result;
    if (lower.find('/') != std::string::npos) return result;
    if (pick(byFileName_)) return result;
    pick(byStem_);
    return result;
}

bool BundleArchive::Read(const Asset& asset, std::string& out, std::string& error) const {
    out.clear();
    // Read opens its own handle, so it leaves the entry VerifyStep may have half read alone.
    zip_file_t* file = zip_fopen_index(zip_, asset.index, 0);
    if (!file) {
        error = ZipErrorText(zip_get_error(zip_));
        return false;
    }
    // The recorded size is only a claim until the data is read; reserve it only up to a sane amount.
    out.reserve(size_t(std::min<uint64_t>(asset.size, uint64_t(16) << 20)));
    uint64_t done = 0;
    bool finished = false;
    // With this budget ReadEntry returns only at the entry's end or on an error, so `finished`
    // needs no check.
    bool ok = ReadEntry(file, asset.size, &out, done, UINT64_MAX, finished, error);
    zip_fclose(file);
    // Whatever was decompressed before the error is dropped, so a caller never sees part of an
    // asset.
    if (!ok) out.clear();
    return ok;
}

BundleArchive::VerifyState BundleArchive::VerifyStep(uint64_t budgetBytes, std::string& error) {
    uint64_t spent = 0;
    while (verifyAsset_ < assets_.size()) {
        const Asset& asset = assets_[verifyAsset_];
        // An entry left open by the previous call is continued; only a new one starts counting
        // from 0.
        if (!verifyFile_) {
            verifyFile_ = zip_fopen_index(zip_, asset.index, 0);
            verifyAssetRead_ = 0;
            if (!verifyFile_) {
                error = "entry '" + asset.path + "': " + ZipErrorText(zip_get_error(zip_));
                return VerifyState::Failed;
            }
        }
        uint64_t before = verifyAssetRead_;
        bool finished = false;
        uint64_t left = budgetBytes > spent ? budgetBytes - spent : 0;
        if (!ReadEntry(verifyFile_, asset.size, nullptr, verifyAssetRead_, left, finished, error)) {
            error = "entry '" + asset.path + "': " + error;
            return VerifyState::Failed;
        }
        spent += verifyAssetRead_ - before;
        verifiedBytes_ += verifyAssetRead_ - before;
        // The handle stays open for the next call. With a budget of 100000 and full pieces, a
        // 300000-byte entry stops after 131072 bytes and goes on from there. An entry can also
        // stop with all its bytes read but its end not yet seen, which the next call settles.
        if (!finished) return VerifyState::More;
        zip_fclose(verifyFile_);
        verifyFile_ = nullptr;
        ++verifyAsset_;
        // If that was the last asset, the loop ends and the answer is Done at once, without an
        // extra call. An archive without assets is Done on the first call.
        if (spent >= budgetBytes && verifyAsset_ < assets_.size()) return VerifyState::More;
    }
    return VerifyState::Done;
}

}  // namespace engine
