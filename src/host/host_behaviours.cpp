#include "host/host_behaviours.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/json_reader.h"

namespace host {
namespace {

using nlohmann::json;

bool ReadEntry(const json& e, size_t index, HostBehaviour& b, std::string& error) {
    std::string where = "behaviours[" + std::to_string(index) + "]";
    if (!e.is_object()) {
        error = where + " is not an object";
        return false;
    }
    for (const auto& [key, value] : e.items()) {
        if (key == "after" || key == "object" || key == "answer") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                error = where + "." + key + " must be a non-empty string";
                return false;
            }
            (key == "after" ? b.after : key == "object" ? b.object : b.answer) = value.get<std::string>();
        } else if (key == "at" || key == "delay") {
            if (!value.is_number() || value.get<double>() < 0) {
                error = where + "." + key + " must be a number of seconds, 0 or more";
                return false;
            }
            (key == "at" ? b.at : b.delay) = value.get<double>();
        } else if (key == "times") {
            if (!value.is_number_integer() || value.get<long long>() < 1 ||
                value.get<long long>() > 1000000) {
                error = where + ".times must be a whole number, 1 or more";
                return false;
            }
            b.times = value.get<int>();
        } else if (key == "data") {
            b.data = value.is_string() ? value.get<std::string>() : value.dump();
        } else {
            error = where + " has the unknown key \"" + key + "\"";
            return false;
        }
    }
    if (b.answer.empty()) {
        error = where + " has no \"answer\"";
        return false;
    }
    if (b.after.empty() == (b.at < 0)) {
        error = where + " needs exactly one of \"after\" and \"at\"";
        return false;
    }
    if (b.at >= 0 && (b.delay > 0 || b.times > 0)) {
        error = where + ": a timed answer takes no \"delay\" or \"times\"";
        return false;
    }
    return true;
}

}  // namespace

bool ParseHostBehaviours(std::string_view text, HostBehaviourSet& out, std::string& error) {
    engine::JsonResult read = engine::ReadJson(text);
    if (!read.ok()) {
        error = read.error;
        return false;
    }
    const json& doc = read.value;
    if (!doc.is_object()) {
        error = "the top level is not an object";
        return false;
    }
    HostBehaviourSet set;
    for (const auto& [key, value] : doc.items()) {
        if (key == "behaviours") {
            if (!value.is_array()) {
                error = "\"behaviours\" is not an array";
                return false;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                HostBehaviour b;
                if (!ReadEntry(value[i], i, b, error)) return false;
                set.behaviours.push_back(std::move(b));
            }
        } else if (key == "returns" || key == "throws") {
            if (!value.is_object()) {
                error = "\"" + key + "\" is not an object";
                return false;
            }
            auto& texts = key == "returns" ? set.returns : set.throws;
            for (const auto& [method, text] : value.items()) {
                if (!text.is_string()) {
                    error = key + "." + method + " is not a string";
                    return false;
                }
                texts[method] = text.get<std::string>();
            }
        } else {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    out = std::move(set);
    return true;
}

bool ReadHostFile(const std::string& path, std::string& out) {
    constexpr std::uintmax_t kMaxBytes = 1 << 20;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), std::streamsize(size));
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

bool LoadHostBehaviours(const std::string& path, HostBehaviourSet& out, std::string& error) {
    std::string text;
    if (!ReadHostFile(path, text)) {
        error = "cannot be read";
        return false;
    }
    return ParseHostBehaviours(text, out, error);
}

}  // namespace host
