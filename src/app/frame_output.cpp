#include "app/frame_output.h"

#include <filesystem>

#include "engine/log.h"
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
    request.framesFolder = o.screenshotFolder.empty()
                               ? (std::filesystem::path(o.dataRoot) / "screenshots").string()
                               : o.screenshotFolder;
    capture_ = std::make_unique<render::FrameCapture>(std::move(request));
    if (!o.window && !capture_->any()) return true;  // headless and nothing to picture: nothing to draw
    if (o.window) {
        window_ = render::Window::Open(o.screenWidth, o.screenHeight, "Quillabent", error);
        if (!window_) return false;
    } else {
        offscreen_ = render::OffscreenContext::Create(error);
        if (!offscreen_) return false;
    }
    renderer_ = render::Renderer::Create({}, error);
    return renderer_ != nullptr;
}

bool FrameOutput::BeforeStep(engine::World& world) {
    return !window_ || window_->PumpEvents(world.input());
}

void FrameOutput::AfterStep(engine::World& world) {
    if (!renderer_) return;
    const long long frame = world.clock().frame;
    if (window_) {
        renderer_->DrawFrame(world);
        drawnFrame_ = frame;
        window_->Present(*renderer_);
    }
    if (capture_->Wants(frame)) Capture(world, frame);
}

void FrameOutput::Capture(engine::World& world, long long frame) {
    if (drawnFrame_ != frame) {
        renderer_->DrawFrame(world);
        drawnFrame_ = frame;
    }
    if (auto picture = renderer_->ReadPixels()) capture_->Write(frame, *picture);
}

void FrameOutput::Finish(engine::World& world) {
    if (!renderer_ || !capture_->wantsLast()) return;
    if (drawnFrame_ != world.clock().frame) {
        renderer_->DrawFrame(world);
        drawnFrame_ = world.clock().frame;
    }
    if (auto picture = renderer_->ReadPixels()) capture_->WriteLast(*picture);
}

}  // namespace app
