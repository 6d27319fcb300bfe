// What a run shows of its frames, as the command line asks: nothing (headless, the default), pictures
// of chosen frames drawn off-screen, or every frame in a window.
//
//   Open(options)       makes the window or the off-screen context and the renderer; false with the reason
//   BeforeStep(world)   the window's input for the next frame; false once the window was closed
//   AfterStep(world)    draws the frame when it is shown or wanted as a picture, and writes the picture;
//                       pictures the game asked for (engine::ScreenCapture) go into the picture folder,
//                       the off-screen renderer made for the first of them
//   Finish(world)       the last frame's picture (--screenshot)
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/world.h"

namespace render {
class FrameCapture;
class OffscreenContext;
class Renderer;
class Window;
}  // namespace render

namespace app {

class FrameOutput {
public:
    FrameOutput();
    ~FrameOutput();

    bool Open(const Options& options, std::string& error);
    bool active() const { return renderer_ != nullptr; }
    bool BeforeStep(engine::World& world);
    void AfterStep(engine::World& world);
    void Finish(engine::World& world);

private:
    void Capture(engine::World& world, long long frame);
    void CaptureRequested(engine::World& world, long long frame);
    void Draw(engine::World& world, long long frame);
    bool OpenOffscreen(std::string& error);

    std::unique_ptr<render::FrameCapture> capture_;
    std::unique_ptr<render::OffscreenContext> offscreen_;
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<render::Renderer> renderer_;
    long long drawnFrame_ = -1;  // the frame the renderer holds
    bool offscreenFailed_ = false;
};

}  // namespace app
