// LuaHelper: finds and reads Lua sources for the Lua manager's loader — from search paths (folder
// patterns with a "?" for the file name; debug mode and the scripts) or from named script bundles
// (release mode: the bundle "lua" holds "Assets/Res/LuaBytes/<module>.bytes" text assets).
//
// All state is static and main-thread only. A lookup that fails answers nothing and leaves the
// explanation to FindFileError, in the style of Lua's own "no file" lines.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {
class AssetBundle;
}

namespace lua {

class LuaHelper final : public engine::Component {
    ENGINE_COMPONENT("LuaHelper")

public:
    LuaHelper();
    ~LuaHelper() override;

    static LuaHelper* Inst;
    // Scripts come packed in bundles: FindFileError names the bundle a module would be in.
    static bool IsZip;

    // False when the path is already there; `front` puts it before every other.
    static bool AddSearchPath(const std::string& path, bool front);
    static bool RemoveSearchPath(const std::string& path);
    // ";a;b;" for the paths a and b.
    static std::string GetPackagePath();
    static const std::vector<std::string>& SearchPaths();
    // A null bundle registers the name as "none" (lookups in it find nothing).
    static void AddSearchBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle);
    // The path or address of module `fileName` ("ui.Main") in the search paths: "" for "", nothing when
    // absent. On the phones a candidate is taken without probing the file (the package is not a folder).
    static std::optional<std::string> FindFile(std::string_view fileName);
    static std::optional<std::string> GetFitPath(std::string_view fileName) { return FindFile(fileName); }
    // The explanation of a missing module, one "\n\tno file '...'" line per place looked at.
    static std::string FindFileError(std::string_view fileName);
    // Clears the search paths and unloads every search bundle.
    static void Dispose();

    // The release-mode reader: module `fileName` from bundle `zipName` (fileName is not changed).
    std::optional<std::string> ReadInnerFile(const std::string& zipName, std::string& fileName);
    // The debug-mode reader: module `fileName` from the search paths; fileName becomes the path searched.
    std::optional<std::string> ReadFile(std::string& fileName);

private:
    static std::optional<std::string> ReadZipFile(const std::string& zipName, std::string_view fileName);
};

}  // namespace lua
