/*
 * Reads a JSON object of string values over a copy of the caller's settings and hands the copy
 * back only once every key has passed. The host key file is read on the spot and kept as text,
 * while the behaviour file is kept only as a path.
 */
#include "host/host_settings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/log.h"
#include "host/host_behaviours.h"

namespace host {

bool LoadDesktopHostSettings(const std::string& path, DesktopHostSettings& out) {
    auto fail = [&](const std::string& why) {
        engine::Log::Error(engine::JsonFault("[Host] settings file", path, why));
        return false;
    };
    std::string text;
    if (!ReadHostFile(path, text)) return fail("cannot be read");
    engine::JsonResult read = engine::ReadJson(text);
    if (!read.ok()) return fail(read.error);
    const nlohmann::json& doc = read.value;
    if (!doc.is_object()) return fail("not a JSON object");

    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // With settings in conf/host.json, "a.pem" becomes conf/a.pem; an absolute path stays as it
    // is.
    auto resolve = [&](const std::string& p) {
        std::filesystem::path fp(p);
        return (fp.is_absolute() ? fp : folder / fp).string();
    };
    // Starting from `out` lets keys absent from the file keep the values the caller had.
    DesktopHostSettings s = out;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return fail("\"" + key + "\" is not a string");
        const std::string v = value.get<std::string>();
        if (key == "startupObject") {
            if (v.empty()) return fail("\"startupObject\" is empty");
            s.startupObject = v;
        } else if (key == "behaviourFile") {
            // An empty name must skip resolve, which would turn it into the folder's path and so
            // no longer mean "no file".
            s.behaviourFile = v.empty() ? std::string() : resolve(v);
        } else if (key == "hostKeyFile") {
            if (!ReadHostFile(resolve(v), s.hostKeyPem)) return fail("the host key file cannot be read");
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    out = std::move(s);
    return true;
}

}  // namespace host
