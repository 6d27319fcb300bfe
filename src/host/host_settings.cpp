#include "host/host_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"

namespace host {
namespace {

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

bool LoadDesktopHostSettings(const std::string& path, DesktopHostSettings& out) {
    auto fail = [&](const std::string& why) {
        engine::Log::Error("[Host] settings file " + path + ": " + why);
        return false;
    };
    std::string text;
    if (!ReadText(path, text)) return fail("cannot be read");
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return fail("not a JSON object");

    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    auto resolve = [&](const std::string& p) {
        std::filesystem::path fp(p);
        return (fp.is_absolute() ? fp : folder / fp).string();
    };
    DesktopHostSettings s = out;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return fail("\"" + key + "\" is not a string");
        const std::string v = value.get<std::string>();
        if (key == "startupObject") {
            if (v.empty()) return fail("\"startupObject\" is empty");
            s.startupObject = v;
        } else if (key == "behaviourFile") {
            s.behaviourFile = v.empty() ? std::string() : resolve(v);
        } else if (key == "hostKeyFile") {
            if (!ReadText(resolve(v), s.hostKeyPem)) return fail("the host key file cannot be read");
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    out = std::move(s);
    return true;
}

}  // namespace host
