// UIPackage: named component trees loaded from a package's JSON (see README.md, "Package format"), and
// the process-wide list of packages that CreateObject draws from.
//
//   AddPackage(bytes)          the package names itself ("name" in the JSON)
//   AddPackage(name, bytes)    the caller names it (a bundle's package asset); the JSON's name is ignored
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

#include "ui/gobject.h"

namespace ui {

struct PackageDef;
struct NodeDef;

class UIPackage {
public:
    ~UIPackage();

    // The added package (replacing one of the same name), or null when refused.
    static UIPackage* AddPackage(std::string_view jsonText);
    static UIPackage* AddPackage(const std::vector<uint8_t>& bytes);
    static UIPackage* AddPackage(std::string_view name, std::string_view bytes);
    static UIPackage* AddPackage(std::string_view name, const std::vector<uint8_t>& bytes);
    static UIPackage* GetByName(std::string_view name);
    static void RemovePackage(std::string_view name);
    static void RemoveAllPackages();

    static std::shared_ptr<GObject> CreateObject(std::string_view packageName, std::string_view componentName);
    // "ui://<package>/<component>".
    static std::shared_ptr<GObject> CreateObjectFromURL(std::string_view url);

    const std::string& name() const;
    std::vector<std::string> componentNames() const;
    bool HasComponent(std::string_view componentName) const;
    std::shared_ptr<GObject> CreateObject(std::string_view componentName) const;

private:
    explicit UIPackage(std::unique_ptr<PackageDef> def);
    std::shared_ptr<GObject> Build(const NodeDef& node) const;

    std::unique_ptr<PackageDef> def_;
};

}  // namespace ui
