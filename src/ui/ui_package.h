// UiPackage: named component trees loaded from a package's JSON (see README.md, "Package format"), and
// the process-wide list of packages that CreateObject draws from.
//
//   AddPackage(bytes)          the package names itself ("name" in the JSON)
//   AddPackage(name, bytes)    the caller names it; the JSON's name is ignored
//   AddPackage(bundle)         every "<Name>.uipkg.json" asset of a bundle, named <Name>; the package's
//                              pictures ("texture" of images, "ui://" loader items) come from that bundle
//   CreateObject(pkg, comp)    a new object tree; null with an error line when either is missing
//
// A package is checked whole when added: a fault anywhere refuses all of it with an error line naming the
// package and the fault, and a package already added under that name stays as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture.h"
#include "ui/ui_object.h"

namespace engine {
class AssetBundle;
}

namespace ui {

struct PackageDef;
struct NodeDef;

class UiPackage {
public:
    ~UiPackage();

    // The added package (replacing one of the same name), or null when refused.
    static UiPackage* AddPackage(std::string_view jsonText);
    static UiPackage* AddPackage(const std::vector<uint8_t>& bytes);
    static UiPackage* AddPackage(std::string_view name, std::string_view bytes);
    static UiPackage* AddPackage(std::string_view name, const std::vector<uint8_t>& bytes);
    // The last package the bundle held, or null when it held none (an error line) or all were refused.
    static UiPackage* AddPackage(const std::shared_ptr<engine::AssetBundle>& bundle);
    static UiPackage* GetByName(std::string_view name);
    static void RemovePackage(std::string_view name);
    static void RemoveAllPackages();

    static std::shared_ptr<UiObject> CreateObject(std::string_view packageName,
                                                 std::string_view componentName);
    // "ui://<package>/<component>".
    static std::shared_ptr<UiObject> CreateObjectFromURL(std::string_view url);

    const std::string& name() const;
    std::vector<std::string> componentNames() const;
    bool HasComponent(std::string_view componentName) const;
    std::shared_ptr<UiObject> CreateObject(std::string_view componentName) const;
    // A picture of the package's bundle by asset name; null without a bundle or such a picture.
    std::shared_ptr<engine::Texture2D> GetTexture(std::string_view assetName) const;

private:
    explicit UiPackage(std::unique_ptr<PackageDef> def);
    std::shared_ptr<UiObject> Build(const NodeDef& node) const;

    std::unique_ptr<PackageDef> def_;
    std::shared_ptr<engine::AssetBundle> bundle_;
};

}  // namespace ui
