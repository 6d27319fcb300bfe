// The frame-loop side of resource bundles: the loads under way and the bundles a world has loaded.
//
//   BundleService             a WorldService; steps every load once per frame at FramePhase::AsyncPoll
//   BundleService::Settings   how many bytes a frame may spend on loads
//
// Reach it as world.Service<BundleService>(); AssetBundle's static functions use the current world's.
// See bundle.h for what a load does and how names are tracked.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle.h"
#include "engine/world.h"

namespace engine {

class BundleService : public WorldService {
public:
    struct Settings {
        // Bytes read from disk, and bytes of assets decompressed, per frame across all loads.
        uint64_t bytesPerFrame = uint64_t(8) << 20;
    };

    explicit BundleService(World& world);
    ~BundleService() override;
    void OnPhase(FramePhase phase) override;

    std::shared_ptr<AssetBundleCreateRequest> StartLoad(std::string_view path);
    std::shared_ptr<AssetBundle> LoadNow(std::string_view path);

    // The loaded bundles, by name.
    std::vector<std::shared_ptr<AssetBundle>> loaded() const;
    // The loaded bundle of that name (any case), or null.
    std::shared_ptr<AssetBundle> Find(std::string_view name) const;
    void UnloadAll();

    Settings settings;

private:
    friend class AssetBundle;
    struct Load;
    // Reserves the bundle's name; false (with the error line) when it is taken.
    bool Reserve(const std::string& name, const std::string& path);
    // Frees the name of an unloaded bundle.
    void Release(const std::string& name);
    // Advances one load by up to `budget` bytes; true once it has finished (well or not).
    bool Advance(Load& load, uint64_t& budget, bool oneStep);

    World& world_;
    std::vector<std::unique_ptr<Load>> loads_;
    // Every reserved name: loaded bundles (non-null) and loads under way (null).
    std::map<std::string, std::shared_ptr<AssetBundle>> names_;
};

}  // namespace engine
