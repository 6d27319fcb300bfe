// Bundle files come from the package and the sandbox, which a user can replace: every byte is outside
// input. Opens the archive, looks names up by every rule, checks every asset in small steps and reads
// each one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/bundle_archive.h"
#include "engine/file_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::unique_ptr<engine::BundleArchive> archive =
        engine::BundleArchive::Open(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!archive) return 0;
    for (const engine::BundleArchive::Asset& asset : archive->assets()) {
        archive->Find(asset.path);
        archive->Find(engine::AsciiLower(asset.path));
        archive->Find(engine::PathWithoutExtension(asset.path));
        archive->Find(engine::PathFileName(asset.path));
        archive->Find(engine::PathStem(asset.path));
    }
    engine::BundleArchive::VerifyState state;
    do {
        state = archive->VerifyStep(4096, error);
    } while (state == engine::BundleArchive::VerifyState::More);
    std::string bytes;
    for (const engine::BundleArchive::Asset& asset : archive->assets()) {
        if (archive->Read(asset, bytes, error) && bytes.size() != asset.size) __builtin_trap();
    }
    return 0;
}
