// Images and graphs: a picture of the package or a plain filled rectangle.
#pragma once

#include <string>

#include "engine/math_color.h"
#include "ui/ui_object.h"
#include "ui/ui_texture.h"

namespace ui {

class UiImage : public UiObject {
public:
    ObjectType objectType() const override { return ObjectType::Image; }
    UiImage* asImage() override { return this; }

    // The package's name for the picture ("knob", "bg" ...), as the package gives it.
    const std::string& source() const { return source_; }
    void set_source(std::string s) { source_ = std::move(s); }
    const NTexturePtr& texture() const { return texture_; }
    void set_texture(NTexturePtr t) { texture_ = std::move(t); }
    engine::Color color() const { return color_; }
    void set_color(engine::Color c) { color_ = c; }

private:
    std::string source_;
    NTexturePtr texture_;
    engine::Color color_ = engine::Color::white();
};

class UiGraph : public UiObject {
public:
    ObjectType objectType() const override { return ObjectType::Graph; }
    UiGraph* asGraph() override { return this; }

    engine::Color color() const { return color_; }
    void set_color(engine::Color c) { color_ = c; }

private:
    engine::Color color_ = engine::Color::white();
};

}  // namespace ui
