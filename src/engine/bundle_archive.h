// The inside of a bundle file: a zip archive held in memory, its assets indexed by name.
//
//   BundleArchive::Open     parse the archive (central directory, entry headers) from bytes
//   Find                    an asset by name, by the naming rules below
//   Read                    one asset's bytes (decompressed, checksum verified)
//   VerifyStep              decompress and checksum every asset, a bounded amount per call
//
// Naming rules, tried in order; the first rule that matches decides (several matches at one rule make
// the name ambiguous, and nothing is found):
//   1. the path inside the archive, compared without regard to ASCII case ("assets/res/a.bytes");
//   2. that path without the file's last extension ("Assets/Res/LuaBytes/Main" finds ".../Main.bytes");
//   3. for a name without '/', the file name alone ("Main.bytes");
//   4. for a name without '/', the file name without its last extension ("Main").
// Folder entries (names ending in '/') are not assets. Two entries whose paths differ only in case make
// the archive unusable, since rule 1 could not tell them apart.
//
// Outside input: every failure is a false/null result with a reason, never a crash; this is the unit the
// bundle fuzz target drives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;
struct zip_file;

namespace engine {

class BundleArchive {
public:
    // Limits that keep a hostile archive from exhausting memory.
    static constexpr uint64_t kMaxAssetBytes = uint64_t(256) << 20;
    static constexpr uint64_t kMaxTotalBytes = uint64_t(1) << 30;

    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    // Takes the whole file's bytes. Null plus `error` when they are not a readable zip archive.
    static std::unique_ptr<BundleArchive> Open(std::string bytes, std::string& error);

    struct Asset {
        std::string path;  // as stored in the archive
        uint64_t size = 0;
        uint64_t index = 0;  // libzip's entry index
    };
    const std::vector<Asset>& assets() const { return assets_; }
    uint64_t totalSize() const { return totalSize_; }

    struct Lookup {
        const Asset* asset = nullptr;         // the match, null when none or ambiguous
        std::vector<const Asset*> ambiguous;  // every candidate when the name was ambiguous
    };
    Lookup Find(std::string_view name) const;

    // The asset's bytes; false plus `error` when its data is damaged.
    bool Read(const Asset& asset, std::string& out, std::string& error) const;

    enum class VerifyState { More, Done, Failed };
    // Reads on through the assets for about `budgetBytes` of decompressed data (at least one piece).
    VerifyState VerifyStep(uint64_t budgetBytes, std::string& error);
    uint64_t verifiedBytes() const { return verifiedBytes_; }

private:
    BundleArchive() = default;
    bool Index(std::string& error);

    std::string bytes_;  // the archive reads from this buffer for its whole life
    zip* zip_ = nullptr;
    std::vector<Asset> assets_;
    uint64_t totalSize_ = 0;
    std::unordered_map<std::string, size_t> byPath_;
    std::unordered_map<std::string, std::vector<size_t>> byPathNoExt_, byFileName_, byStem_;

    size_t verifyAsset_ = 0;
    zip_file* verifyFile_ = nullptr;
    uint64_t verifyAssetRead_ = 0;
    uint64_t verifiedBytes_ = 0;
};

}  // namespace engine
