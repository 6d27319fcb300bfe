/*
 * Turns a module name into Lua source bytes by two routes. The loose route tries the name against
 * the search patterns and reads the file that FindFile picks; the packed route asks a bundle
 * registered under a name for a text asset. Both draw on file-level containers shared by every
 * LuaHelper object, so patterns and bundles have to be added before a module can be found.
 */
#include "lua/lua_helper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ecs/module_logs.h"
#include "engine/application.h"
#include "engine/bundle.h"
#include "engine/file_path.h"
#include "engine/web_request.h"

namespace lua {
namespace {

std::vector<std::string> gSearchPaths;
std::map<std::string, std::shared_ptr<engine::AssetBundle>> gZipMap;

bool OnPhone() {
    engine::Platform p = engine::Application::platform();
    return p == engine::Platform::Android || p == engine::Platform::IPhone;
}

// The search resumes after the inserted text, so a `with` that contains `what` is not replaced
// again. `what` must not be empty, or find would match at every position.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    for (size_t pos = 0; (pos = text.find(what, pos)) != std::string::npos; pos += with.size())
        text.replace(pos, what.size(), with);
    return text;
}

// An empty file gives an empty string; nullopt means that it could not be opened.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    // With the error_code overload, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

LuaHelper* LuaHelper::Inst = nullptr;
bool LuaHelper::IsZip = true;

LuaHelper::LuaHelper() {
    Inst = this;
    SetCallbacks(0);
}

LuaHelper::~LuaHelper() {
    // A newer LuaHelper may have taken over Inst, and destroying the older one must not clear it.
    if (Inst == this) Inst = nullptr;
}

bool LuaHelper::AddSearchPath(const std::string& path, bool front) {
    if (std::find(gSearchPaths.begin(), gSearchPaths.end(), path) != gSearchPaths.end()) return false;
    if (front)
        gSearchPaths.insert(gSearchPaths.begin(), path);
    else
        gSearchPaths.push_back(path);
    return true;
}

bool LuaHelper::RemoveSearchPath(const std::string& path) {
    auto it = std::find(gSearchPaths.begin(), gSearchPaths.end(), path);
    if (it == gSearchPaths.end()) return false;
    gSearchPaths.erase(it);
    return true;
}

std::string LuaHelper::GetPackagePath() {
    std::string out = ";";
    for (const std::string& p : gSearchPaths) out += p + ";";
    return out;
}

const std::vector<std::string>& LuaHelper::SearchPaths() {
    return gSearchPaths;
}

void LuaHelper::AddSearchBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle) {
    gZipMap[name] = std::move(bundle);
}

std::optional<std::string> LuaHelper::FindFile(std::string_view fileName) {
    if (fileName.empty()) return std::string();
    // Every '.' becomes a folder separator before the extension goes on, so "x.lua" looks for x/lua.lua.
    std::string base = ReplaceAll(std::string(fileName), ".", "/");
    // The extension is the outer loop, so a .lua file under the last pattern is tried before a
    // .bytes file under the first. With the single pattern "/a/?", "ui.Main" gives /a/ui/Main.lua,
    // then /a/ui/Main.bytes.
    for (const char* ext : {".lua", ".bytes"}) {
        std::string name = base + ext;
        for (const std::string& pattern : gSearchPaths) {
            std::string candidate = ReplaceAll(pattern, "?", name);
            if (OnPhone()) {
                // A request that was never sent reports no error, so the first candidate is taken;
                // ReadFile then finds out whether it is there.
                auto request = engine::WebRequest::Get(candidate);
                if (request->error().empty()) return candidate;
                Scripts::ScriptLog::Inst().Log("LuaHelper FindFile req.Error={0}", {request->error()});
            } else if (FileExists(candidate)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

std::string LuaHelper::FindFileError(std::string_view fileName) {
    if (std::filesystem::path(std::string(fileName)).is_absolute()) return std::string(fileName);
    std::string name(fileName);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0) name.resize(name.size() - 4);
    std::string text;
    for (const std::string& p : gSearchPaths) text += "\n\tno file '" + p + "'";
    text = ReplaceAll(text, "?", name);
    if (IsZip) {
        // "ui/view/Main" gives lua_ui_view.abpack; a name with no slash, or only a leading one,
        // keeps lua.abpack.
        size_t slash = name.rfind('/');
        std::string bundle = "lua.abpack";
        if (slash != std::string::npos && slash > 0)
            bundle = "lua_" + ReplaceAll(name.substr(0, slash), "/", "_") + ".abpack";
        text += "\n\tno file '" + name + "' in " + bundle;
    }
    return text;
}

void LuaHelper::Dispose() {
    gSearchPaths.clear();
    for (auto& [name, bundle] : gZipMap)
        if (bundle) bundle->Unload();
    gZipMap.clear();
}

std::optional<std::string> LuaHelper::ReadZipFile(const std::string& zipName, std::string_view fileName) {
    // Refused before the dots are replaced, as "x.lua" would otherwise turn into the asset
    // x/lua.bytes.
    if (fileName.size() >= 4 && fileName.substr(fileName.size() - 4) == ".lua") return std::nullopt;
    std::string asset = ReplaceAll(std::string(fileName), ".", "/") + ".bytes";
    auto it = gZipMap.find(zipName);
    // An unknown name or a null bundle is a silent miss; the log lines below are for a bundle that
    // is there but gives no bytes for the asset.
    if (it == gZipMap.end() || !it->second) return std::nullopt;
    if (auto bytes = it->second->LoadBytes(asset)) return bytes;
    auto& log = Scripts::ScriptLog::Inst();
    log.Error("_ReadZipFile fileName={0}", {asset});
    log.Error("FindFileError fileName={0}", {FindFileError(asset)});
    return std::nullopt;
}

std::optional<std::string> LuaHelper::ReadInnerFile(const std::string& zipName, std::string& fileName) {
    return ReadZipFile(zipName, fileName);
}

std::optional<std::string> LuaHelper::ReadFile(std::string& fileName) {
    std::string url = FindFile(fileName).value_or(std::string());
    // Written on failure too: the caller's name becomes empty when no candidate was found.
    fileName = url;
    if (OnPhone()) {
        // The phones read the package through web-style requests; a file:// address is the same bytes
        // read here at once, which spares the loader a blocking wait on the frame loop.
        std::optional<std::string> bytes;
        std::string error;
        if (url.empty()) {
            error = "no such file";
        } else if (!engine::IsFileUrl(url) && url.find("://") != std::string::npos) {
            error = "only file:// sources can be read while a module loads";
        } else if (!(bytes = ReadWholeFile(engine::FileUrlToPath(url)))) {
            error = "Cannot open file";
        }
        if (!bytes) {
            Scripts::ScriptLog::Inst().Error("LuaHelper ReadFile path={0} error={1}", {url, error});
            return std::nullopt;
        }
        return bytes;
    }
    if (!url.empty() && FileExists(url)) return ReadWholeFile(url);
    return std::nullopt;
}

}  // namespace lua
