// Resource bundles: ".abpack" files (zip archives) of named assets, loaded whole and read by name.
//
//   AssetBundle::LoadFromFileAsync   start a load spread over frames; an AsyncOperation a routine awaits
//   AssetBundle::LoadFromFile        the same load finished at once (for tools and small bundles)
//   AssetBundleCreateRequest         a load under way: isDone, progress 0..1, bundle, error
//   AssetBundle                      a loaded bundle: asset names, bytes, textures, templates; Unload
//   GetAllLoadedAssetBundles / UnloadAllAssetBundles   the bundles the current world has loaded
//   AssetBundle::LoadedFrom          the loaded bundle of a path, for callers that ask for it again
//
// A path may be a plain file path or a "file://" address (the Android package folder is named so).
// Loaded bundles are tracked by name, the file name in lower case ("lua.abpack"), as the phone engine
// tracks them: loading a bundle of the same name while one is loaded, or while its load is under way,
// logs an error and fails. Unload() frees the name again.
//
// A load reads the file, opens the archive and then decompresses and checksums every asset, so a
// damaged bundle fails its load (with one error line naming the file) instead of failing later, one asset
// at a time. The asynchronous load does this on the main thread, a bounded number of bytes per frame, in
// the frame loop's async phase (BundleService): it first advances in the frame after it was started,
// reads and opens the file in one frame and checks the assets from the next, so even a small bundle takes
// two frames and reports its progress in between. Progress only changes once per frame; it is 1 exactly
// when the load is done (also when it failed).
//
// Asset names follow the rules in bundle_archive.h: the archive path in any case, the path without its
// extension, or a bare file name with or without extension when only one asset has it. An asset that is
// not there gives an empty result without a log line (callers that care log their own); an ambiguous
// name or a damaged asset logs an error.
//
// Everything here is main-thread only. Textures and templates read from a bundle are kept by it, so
// reading one twice gives the same object; they stay valid for whoever holds them after Unload().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/routine.h"

namespace engine {

class BundleArchive;
class SceneFile;
class Texture2D;
class AssetBundleCreateRequest;
class BundleService;

class AssetBundle {
public:
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Starts loading the bundle at `path` in the current world. Never null; a load that cannot start
    // (a name already loaded) is returned already done, without a bundle.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string_view path);
    // Loads at once; null (with the error line) on failure.
    static std::shared_ptr<AssetBundle> LoadFromFile(std::string_view path);
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    // The loaded bundle that was loaded from exactly this path, or null: a caller that asks for a bundle
    // again (the loading stage runs once more after a login) takes it instead of a refused second load.
    static std::shared_ptr<AssetBundle> LoadedFrom(std::string_view path);
    static void UnloadAllAssetBundles();

    // The tracking name: the file name in lower case ("lua.abpack").
    const std::string& name() const { return name_; }
    // The path as it was given to the load.
    const std::string& path() const { return path_; }
    bool isLoaded() const { return archive_ != nullptr; }

    // Every asset's path inside the archive, in archive order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;
    // The asset's bytes (text assets, script sources, audio files, UI package files ...).
    std::optional<std::string> LoadBytes(std::string_view assetName);
    // The asset decoded as a picture; null when absent or not an image (the latter with an error line).
    std::shared_ptr<Texture2D> LoadTexture(std::string_view assetName);
    // The asset parsed as a scene or template file (JSON); null when absent or not well-formed.
    std::shared_ptr<const SceneFile> LoadTemplate(std::string_view assetName);

    // Releases the archive and the name; later reads give nothing. Idempotent.
    void Unload();

private:
    friend class BundleService;
    AssetBundle(std::string name, std::string path, std::unique_ptr<BundleArchive> archive);
    // The asset's index in the archive's asset list, or -1 (logged when ambiguous or unloaded).
    long Locate(std::string_view assetName, const char* what) const;

    std::string name_;
    std::string path_;
    std::unique_ptr<BundleArchive> archive_;
    BundleService* service_ = nullptr;  // holds the name while loaded
    std::unordered_map<long, std::shared_ptr<Texture2D>> textures_;
    std::unordered_map<long, std::shared_ptr<const SceneFile>> templates_;
};

// A bundle load under way. Finished loads keep their result.
class AssetBundleCreateRequest : public AsyncOperation {
public:
    explicit AssetBundleCreateRequest(std::string path) : path_(std::move(path)) {}
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : progress_; }
    // The loaded bundle; null until done, and after a failed load.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    // Why the load failed; empty while under way and after a successful load.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    friend class BundleService;
    std::string path_;
    bool done_ = false;
    float progress_ = 0.0f;
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
};

}  // namespace engine
