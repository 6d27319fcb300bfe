// The engine's pictures as GL textures: uploaded on first use and again when their pixels change, let go
// of when the picture is gone.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/texture.h"
#include "render/gl_api.h"

namespace render {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for a picture; the plain white one for null.
    GLuint Get(const std::shared_ptr<const engine::Texture2D>& picture);
    GLuint white() const { return white_; }
    // Frees the textures of pictures nobody holds any more.
    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const engine::Texture2D> picture;
        GLuint texture = 0;
        uint32_t revision = 0;
    };
    std::unordered_map<const engine::Texture2D*, Entry> entries_;
    GLuint white_ = 0;
};

// A texture of RGBA8 pixels (row 0 first), linear filtering, clamped at the edges.
GLuint MakeTexture(int width, int height, const void* rgba);

}  // namespace render
