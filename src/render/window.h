// A desktop window with its own OpenGL 3.3 core context (SDL2). The world's screen keeps its size; the
// window shows it scaled to fit the desktop.
//
//   Window::Open(w, h)     null with the reason when there is no display or no GL context
//   PumpEvents(input)      mouse buttons and motion become touches of finger 0 in screen pixels, keys
//                          become key events (Escape is the back key), all queued for the next frame
//                          through the same queue the input scripts use (a click within one frame lifts
//                          the finger in the next); false once the window is closed
//   Present(renderer)      shows the renderer's last frame
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/input.h"
#include "render/renderer.h"

namespace render {

class Window {
public:
    static std::unique_ptr<Window> Open(int screenWidth, int screenHeight, const std::string& title,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool PumpEvents(engine::InputState& input);
    void Present(const Renderer& renderer);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Window() = default;
    engine::Vector2 ToScreen(int x, int y) const;

    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    int screenWidth_ = 0, screenHeight_ = 0, width_ = 0, height_ = 0;
    bool fingerDown_ = false;
    std::optional<engine::Vector2> heldEnd_;  // a release in the frame its press came: sent in the next
};

}  // namespace render
