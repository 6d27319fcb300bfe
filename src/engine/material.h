// Shaders and materials, as far as the game code names them: a shader is found by name, a material holds
// a shader, a main texture and named colour and float properties ("_Color"). Nothing is rendered headless.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math.h"

namespace engine {

class Texture2D;

class Shader {
public:
    // Null when no shader of that name exists. The built-in ones: "Sprites/Default", "Unlit/Texture",
    // "Unlit/Color", "Standard", "Hidden/Internal-Colored", "Skeleton/Straight Alpha", "Skeleton/Skeleton".
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Makes a shader findable by name (for game content that brings its own).
    static void Register(std::string_view name);
    const std::string& name() const { return name_; }
    explicit Shader(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {}

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void set_mainTexture(std::shared_ptr<Texture2D> t) { mainTexture_ = std::move(t); }
    void SetColor(std::string_view property, Color c) { colors_[std::string(property)] = c; }
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v) { floats_[std::string(property)] = v; }
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    std::shared_ptr<const Shader> shader_;
    std::shared_ptr<Texture2D> mainTexture_;
    std::unordered_map<std::string, Color> colors_;
    std::unordered_map<std::string, float> floats_;
};

}  // namespace engine
