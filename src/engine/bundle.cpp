/*
 * The public face of a loaded bundle. The static functions forward to the BundleService of the
 * current world, which does the loading and keeps the list of bundles. On a bundle, the loading
 * functions turn a name into a slot, the index in the archive's asset list, through Locate;
 * textures and templates are cached by that slot, while raw bytes are read afresh each time.
 * Unload drops the archive, and from then on lookups find nothing.
 */
#include "engine/bundle.h"

#include "engine/bundle_archive.h"
#include "engine/bundle_service.h"
#include "engine/file_path.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/texture.h"

namespace engine {

AssetBundle::AssetBundle(std::string name, std::string path, std::unique_ptr<BundleArchive> archive)
    : name_(std::move(name)), path_(std::move(path)), archive_(std::move(archive)) {}

// Defined here because the header only declares BundleArchive, and unique_ptr needs the complete
// type to delete it.
AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string_view path) {
    return World::Require().Service<BundleService>().StartLoad(path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(std::string_view path) {
    return World::Require().Service<BundleService>().LoadNow(path);
}

// Returns a copy of the list, so a caller can unload bundles while walking it.
std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return World::Require().Service<BundleService>().loaded();
}

std::shared_ptr<AssetBundle> AssetBundle::LoadedFrom(std::string_view path) {
    const std::string name = AsciiLower(PathFileName(path));
    // The path must match character for character: "data/ui.abpack" and "./data/ui.abpack" count
    // as different even if they lead to the same file.
    for (const auto& bundle : GetAllLoadedAssetBundles())
        if (bundle && bundle->name() == name && bundle->path() == path) return bundle;
    return nullptr;
}

void AssetBundle::UnloadAllAssetBundles() {
    World::Require().Service<BundleService>().UnloadAll();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!archive_) return names;
    for (const BundleArchive::Asset& asset : archive_->assets()) names.push_back(asset.path);
    return names;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    // An ambiguous name also gives false, because Find then leaves the asset null. Unlike Locate,
    // this logs nothing.
    return archive_ && archive_->Find(assetName).asset != nullptr;
}

long AssetBundle::Locate(std::string_view assetName, const char* what) const {
    if (!archive_) {
        Log::Error("Bundle '" + name_ + "' is unloaded; cannot load the " + what + " '" +
                   std::string(assetName) + "'");
        return -1;
    }
    BundleArchive::Lookup found = archive_->Find(assetName);
    if (!found.ambiguous.empty()) {
        std::string list;
        for (const BundleArchive::Asset* asset : found.ambiguous)
            list += (list.empty() ? "" : ", ") + asset->path;
        Log::Error("Bundle '" + name_ + "': the " + what + " name '" + std::string(assetName) +
                   "' is ambiguous: " + list);
        return -1;
    }
    // A missing asset is the one failure that is not logged here; callers see the same -1.
    if (!found.asset) return -1;
    // Find returns a pointer into this same vector, so the difference is the index: the third
    // asset gives 2. The list is filled only while the archive is opened, so slots stay valid as
    // cache keys.
    return long(found.asset - archive_->assets().data());
}

std::optional<std::string> AssetBundle::LoadBytes(std::string_view assetName) {
    long slot = Locate(assetName, "asset");
    if (slot < 0) return std::nullopt;
    const BundleArchive::Asset& asset = archive_->assets()[size_t(slot)];
    std::string bytes, error;
    if (!archive_->Read(asset, bytes, error)) {
        Log::Error("Bundle '" + name_ + "': asset '" + asset.path + "' is damaged: " + error);
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<Texture2D> AssetBundle::LoadTexture(std::string_view assetName) {
    long slot = Locate(assetName, "texture");
    if (slot < 0) return nullptr;
    // Since the key is the slot, "icon" and "icon.png" share one texture when both lead to the
    // same asset. Failures are not cached, so each new request tries again.
    auto cached = textures_.find(slot);
    if (cached != textures_.end()) return cached->second;
    // LoadBytes looks the name up again. Passing the stored path makes that an exact match, which
    // cannot be ambiguous.
    std::optional<std::string> bytes = LoadBytes(archive_->assets()[size_t(slot)].path);
    if (!bytes) return nullptr;
    std::string error;
    std::shared_ptr<Texture2D> texture = Texture2D::Decode(*bytes, &error);
    const std::string& path = archive_->assets()[size_t(slot)].path;
    if (!texture) {
        Log::Error("Bundle '" + name_ + "': asset '" + path + "' is not an image: " + error);
        return nullptr;
    }
    texture->name = path;
    textures_.emplace(slot, texture);
    return texture;
}

std::shared_ptr<const SceneFile> AssetBundle::LoadTemplate(std::string_view assetName) {
    long slot = Locate(assetName, "template");
    if (slot < 0) return nullptr;
    auto cached = templates_.find(slot);
    if (cached != templates_.end()) return cached->second;
    const std::string path = archive_->assets()[size_t(slot)].path;
    std::optional<std::string> bytes = LoadBytes(path);
    if (!bytes) return nullptr;
    // The second argument joins bundle name and asset path, as in "ui.abpack/prefabs/shop.json".
    std::shared_ptr<const SceneFile> file = SceneFile::Parse(*bytes, name_ + "/" + path);
    // A failed parse is returned as null but not stored, so null never sits in the cache.
    if (file) templates_.emplace(slot, file);
    return file;
}

void AssetBundle::Unload() {
    archive_.reset();
    textures_.clear();
    templates_.clear();
    if (service_) {
        BundleService* service = service_;
        // Cleared before the call, so another Unload, even one made during Release, does not give
        // the name back twice.
        service_ = nullptr;
        service->Release(name_);
    }
}

}  // namespace engine
