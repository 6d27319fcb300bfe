/*
 * Keeps one table of shaders by name for the whole process and answers a material's property
 * lookups. The table fills with the built-in names on first use, and Find and Register both go
 * through it. Unset properties read as defaults instead of failing.
 */
#include "engine/material.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Shaders() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::shared_ptr<const Shader>, std::less<>> m;
        for (const char* n : {"Sprites/Default", "Unlit/Texture", "Unlit/Color", "Standard", "Hidden/Internal-Colored",
                              "Skeleton/Straight Alpha", "Skeleton/Skeleton"})
            m.emplace(n, std::make_shared<Shader>(n));
        return m;
    }();
    return shaders;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& shaders = Shaders();
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

void Shader::Register(std::string_view name) {
    auto& shaders = Shaders();
    // The first registration wins, so a repeated name keeps the Shader object that callers may
    // already hold.
    if (shaders.find(name) == shaders.end()) shaders.emplace(std::string(name), std::make_shared<Shader>(std::string(name)));
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(std::string(property));
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(std::string(property));
    return it == floats_.end() ? 0.0f : it->second;
}

// Tells an unset colour from one set to white, which GetColor cannot; the main texture does not
// count.
bool Material::HasProperty(std::string_view property) const {
    std::string p(property);
    return colors_.count(p) || floats_.count(p);
}

}  // namespace engine
