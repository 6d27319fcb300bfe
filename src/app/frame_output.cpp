/*
 * Turns the options into a window with a renderer, an off-screen context with a renderer, or
 * neither, and draws and saves frames through them. Open must run first, since AfterStep uses the
 * capture object it makes. After that renderer_ alone tells whether a frame can be drawn, and
 * drawnFrame_ lets the window, the scheduled pictures, the requested ones and the last picture
 * share one drawing of a frame.
 */
#include "app/frame_output.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/screen_capture.h"
#include "render/frame_capture.h"
#include "render/offscreen_context.h"
#include "render/renderer.h"
#include "render/window.h"

namespace app {

FrameOutput::FrameOutput() = default;

FrameOutput::~FrameOutput() {
    // The renderer's GL objects go before the context that holds them.
    renderer_.reset();
    window_.reset();
    offscreen_.reset();
}

bool FrameOutput::Open(const Options& o, std::string& error) {
    render::CaptureRequest request;
    request.lastFile = o.screenshot;
    request.every = o.screenshotEvery;
    request.everyFolder = o.screenshotEveryFolder;
    request.frames = o.screenshotFrames;
    // With no folder given, a data root of "data" puts the pictures in data/screenshots.
    request.framesFolder = o.screenshotFolder.empty()
                               ? (std::filesystem::path(o.dataRoot) / "screenshots").string()
                               : o.screenshotFolder;
    capture_ = std::make_unique<render::FrameCapture>(std::move(request));
    if (!o.window && !capture_->any()) return true;  // headless and nothing to picture: nothing to draw
    if (o.window) {
        window_ = render::Window::Open(o.screenWidth, o.screenHeight, "Quillabent", error);
        if (!window_) return false;
        renderer_ = render::Renderer::Create({}, error);
        return renderer_ != nullptr;
    }
    return OpenOffscreen(error);
}

bool FrameOutput::OpenOffscreen(std::string& error) {
    offscreen_ = render::OffscreenContext::Create(error);
    if (offscreen_) renderer_ = render::Renderer::Create({}, error);
    // A context without a renderer is dropped, so a failed attempt leaves both pointers null.
    if (!renderer_) offscreen_.reset();
    return renderer_ != nullptr;
}

bool FrameOutput::BeforeStep(engine::World& world) {
    return !window_ || window_->PumpEvents(world.input());
}

void FrameOutput::AfterStep(engine::World& world) {
    const long long frame = world.clock().frame;
    // Requests come before the renderer check: a headless run has no renderer until
    // CaptureRequested makes one.
    if (auto* requests = world.FindService<engine::ScreenCaptureRequests>(); requests && !requests->empty())
        CaptureRequested(world, frame);
    if (!renderer_) return;
    if (window_) {
        Draw(world, frame);
        window_->Present(*renderer_);
    }
    if (capture_->Wants(frame)) Capture(world, frame);
}

void FrameOutput::Draw(engine::World& world, long long frame) {
    // A frame already held is not drawn again, so a shown frame that is also wanted as a picture
    // costs one drawing.
    if (drawnFrame_ == frame) return;
    renderer_->DrawFrame(world);
    drawnFrame_ = frame;
}

void FrameOutput::Capture(engine::World& world, long long frame) {
    Draw(world, frame);
    if (auto picture = renderer_->ReadPixels()) capture_->Write(frame, *picture);
}

void FrameOutput::CaptureRequested(engine::World& world, long long frame) {
    const std::vector<std::string> names = world.Service<engine::ScreenCaptureRequests>().Take();
    if (!renderer_ && !offscreenFailed_) {
        std::string error;
        if (!OpenOffscreen(error)) {
            offscreenFailed_ = true;  // said once; later requests are dropped quietly
            engine::Log::Error("ScreenCapture: no picture can be drawn (" + error + ")");
        }
    }
    if (!renderer_) return;
    Draw(world, frame);
    auto picture = renderer_->ReadPixels();
    if (!picture) return;
    for (const std::string& name : names) capture_->WriteNamed(name, *picture);
}

void FrameOutput::Finish(engine::World& world) {
    if (!renderer_ || !capture_->wantsLast()) return;
    // Draws only when the last frame was not drawn in AfterStep, as in an off-screen run that did
    // not want it.
    Draw(world, world.clock().frame);
    if (auto picture = renderer_->ReadPixels()) capture_->WriteLast(*picture);
}

}  // namespace app
