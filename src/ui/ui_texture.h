// UiTexture: a picture as the UI shows it — the engine's texture it wraps, and its size.
#pragma once

#include <memory>

#include "engine/texture.h"

namespace ui {

class UiTexture {
public:
    explicit UiTexture(std::shared_ptr<engine::Texture2D> texture) : texture_(std::move(texture)) {}

    const std::shared_ptr<engine::Texture2D>& nativeTexture() const { return texture_; }
    int width() const { return texture_ ? texture_->width() : 0; }
    int height() const { return texture_ ? texture_->height() : 0; }

private:
    std::shared_ptr<engine::Texture2D> texture_;
};

using NTexturePtr = std::shared_ptr<const UiTexture>;

}  // namespace ui
