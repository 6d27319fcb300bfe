/*
 * Keeps one GL texture per picture, keyed by the picture's address, plus a 1×1 white one. Get
 * uploads or refreshes through MakeTexture; Sweep drops entries whose picture has expired, which
 * works because entries hold only weak references. The cache owns these textures, so a GL context
 * must be current whenever it is built, used, swept or destroyed.
 */
#include "render/texture_cache.h"

namespace render {

GLuint MakeTexture(int width, int height, const void* rgba) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

TextureCache::TextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) gl.DeleteTextures(1, &entry.texture);
    gl.DeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<const engine::Texture2D>& picture) {
    // Null and empty pictures share white_ and get no entry.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return white_;
    auto [it, added] = entries_.try_emplace(picture.get());
    Entry& entry = it->second;
    // A new picture, one whose pixels changed, or another picture now at the address of one that is gone.
    if (added || entry.revision != picture->revision() || entry.picture.lock() != picture) {
        // A fresh entry has texture 0, so there is nothing to delete for it.
        if (entry.texture) gl.DeleteTextures(1, &entry.texture);
        entry = {picture, MakeTexture(picture->width(), picture->height(), picture->pixels().data()),
                 picture->revision()};
    }
    return entry.texture;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.picture.expired()) {
            gl.DeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render
