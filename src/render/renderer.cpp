/*
 * Owns one framebuffer and runs three passes into it in a fixed order: scene, UI, GUI, each drawn
 * over the one before. DrawFrame resizes the framebuffer to the world's screen, resets the GL
 * state that clearing depends on, runs the passes and then gathers the statistics. ReadPixels and
 * PresentTo take their pixels from that same framebuffer, so they show the last frame drawn. The
 * passes share the batch, glyphs, textures and meshes in GpuResources.
 */
#include "render/renderer.h"

#include <algorithm>
#include <vector>

#include "engine/trace.h"
#include "render/gl_api.h"
#include "render/gpu_resources.h"
#include "render/gui_pass.h"
#include "render/scene_pass.h"
#include "render/ui_pass.h"

namespace render {

// Members are destroyed in reverse order, so the shared resources outlive the passes that use
// them.
struct Renderer::Passes {
    GpuResources gpu;
    ScenePass scene;
    UiPass ui;
    GuiPass gui;
};

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Releases GL objects as the calls below do, so the context must still be current here.
    passes_.reset();
    if (framebuffer_) gl.DeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) gl.DeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) gl.DeleteRenderbuffers(1, &depthBuffer_);
}

std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->passes_ = std::make_unique<Passes>();
    Passes& p = *r->passes_;
    if (!p.gpu.batch.Init(error) || !p.scene.Init(error)) {
        // The right side is put together first, so the text left by Init is kept at the end of the
        // message.
        error = "the renderer's shaders do not build: " + error;
        return nullptr;
    }
    // Lets the batch recognise the white texture and skip sampling it.
    p.gpu.batch.SetPlainTexture(p.gpu.textures.white());
    if (!p.gpu.glyphs.Init(settings.fallbackFont.empty() ? kFallbackFontFile : settings.fallbackFont, error))
        return nullptr;
    return r;
}

void Renderer::Resize(int width, int height) {
    // The framebuffer test makes the first call go through whatever the size.
    if (width == width_ && height == height_ && framebuffer_) return;
    if (!framebuffer_) {
        gl.GenFramebuffers(1, &framebuffer_);
        gl.GenRenderbuffers(1, &colorBuffer_);
        gl.GenRenderbuffers(1, &depthBuffer_);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    width_ = width;
    height_ = height;
}

void Renderer::DrawFrame(engine::World& world) {
    engine::TraceSpan span("Render");
    Passes& p = *passes_;
    // At least one pixel each way, since a framebuffer with an empty attachment is not complete.
    Resize(std::max(1, world.settings().screenWidth), std::max(1, world.settings().screenHeight));
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    p.gpu.glyphs.BeginFrame();
    p.gpu.batch.ResetCounters();
    // What no camera covers is black, as on the phone.
    gl.Viewport(0, 0, width_, height_);
    // Clearing obeys the scissor and the masks, so all three are reset first. The previous frame
    // left alpha writes off, and without this its alpha would not be cleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.ClearDepth(1.0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame is opaque: what is drawn over the clear leaves its alpha at one, so a read-back is a
    // picture of what the screen shows.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    {
        engine::TraceSpan scene("Render.Scene");
        p.scene.Draw(world, p.gpu, width_, height_);
    }
    {
        engine::TraceSpan ui("Render.UI");
        p.ui.Draw(world, p.gpu, width_, height_);
    }
    {
        engine::TraceSpan gui("Render.GUI");
        p.gui.Draw(world, p.gpu, width_, height_);
    }
    p.gpu.textures.Sweep();
    p.gpu.meshes.Sweep();
    // Taken after the sweeps, so the texture count is what they left.
    stats_ = {p.gpu.batch.drawCalls(), static_cast<int>(p.gpu.glyphs.glyphCount()),
              static_cast<int>(p.gpu.textures.size())};
}

void Renderer::Finish() const {
    gl.Finish();
}

std::shared_ptr<engine::Texture2D> Renderer::ReadPixels() const {
    if (!framebuffer_) return nullptr;
    engine::TraceSpan span("Render.ReadPixels");
    // Four bytes per pixel, widened before multiplying so that large sizes do not overflow an int.
    const size_t stride = static_cast<size_t>(width_) * 4;
    readBuffer_.resize(stride * height_);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
    // GL's rows start at the bottom, pictures' at the top: the rows go over in reverse, in one copy.
    std::vector<uint8_t> picture;
    picture.reserve(readBuffer_.size());
    // With three rows the order is 2, 1, 0. The counter must be signed, as the loop ends at -1.
    for (int y = height_ - 1; y >= 0; --y)
        picture.insert(picture.end(), readBuffer_.begin() + y * stride,
                       readBuffer_.begin() + (y + 1) * stride);
    return std::make_shared<engine::Texture2D>(width_, height_, std::move(picture));
}

void Renderer::PresentTo(int windowWidth, int windowHeight) const {
    engine::TraceSpan span("Render.Present");
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering is allowed because colour alone is copied; a depth blit would need
    // GL_NEAREST.
    gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                       GL_LINEAR);
    // Binds both the read and the draw target again, so later drawing does not land in the window.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace render
