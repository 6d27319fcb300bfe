// The renderer: draws a frame of the world as the engine holds it into a framebuffer of the world's
// screen size — the cameras' 3D scene, then the UI toolkit's tree, then the immediate-mode GUI — and
// reads it back or shows it in a window. It only reads the world; nothing in the world knows of it.
//
//   Renderer::Create   in the GL context current on this thread (off-screen or a window's)
//   DrawFrame(world)   one frame; the framebuffer follows the world's screen size
//   ReadPixels()       the last frame as a picture (row 0 at the top)
//   PresentTo(w, h)    copies the frame, scaled, to the context's own window surface
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "engine/world.h"

namespace render {

struct RendererSettings {
    std::string fallbackFont;  // empty: the package font (glyph_atlas.h)
};

struct FrameStats {
    int drawCalls = 0;
    int glyphs = 0, textures = 0;
};

class Renderer {
public:
    // Null with `error` set when the shaders or the font cannot be made ready.
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void DrawFrame(engine::World& world);
    // Waits until the frame is drawn (the software rasteriser works on threads of its own).
    void Finish() const;
    std::shared_ptr<engine::Texture2D> ReadPixels() const;
    void PresentTo(int windowWidth, int windowHeight) const;
    const FrameStats& stats() const { return stats_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Renderer();
    void Resize(int width, int height);

    struct Passes;
    std::unique_ptr<Passes> passes_;
    mutable std::vector<uint8_t> readBuffer_;  // kept between read-backs: a fresh one costs page faults
    unsigned framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
    FrameStats stats_;
};

}  // namespace render
