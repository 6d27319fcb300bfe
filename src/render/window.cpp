/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL's events into engine input and
 * shows finished frames. Two sizes run through it: screenWidth_ and screenHeight_ are the engine's
 * fixed screen, width_ and height_ the window's current drawable. ToScreen converts from the
 * second to the first, and Present hands the second to the renderer. PumpEvents plays the left
 * mouse button as touch 0 and carries its state from one call to the next in fingerDown_ and
 * heldEnd_.
 */
#include "render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "render/gl_api.h"

namespace render {
namespace {

// Room left for the window's frame and the desktop's panels.
constexpr float kDesktopShare = 0.9f;

// Letters, digits and function keys are mapped by their distance from the first of their range, so
// KeyCode must list each range without gaps and in the same order: SDLK_c is 2 past SDLK_a and
// becomes KeyCode::A + 2. Keys found nowhere give None, which PumpEvents drops.
engine::KeyCode ToKey(SDL_Keycode k) {
    using engine::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    static const std::pair<SDL_Keycode, KeyCode> kKeys[] = {
        {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},         {SDLK_RETURN, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
        {SDLK_LSHIFT, KeyCode::LeftShift},    {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl},   {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},        {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_UP, KeyCode::UpArrow},          {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_RIGHT, KeyCode::RightArrow}};
    for (auto& [sdl, key] : kKeys)
        if (k == sdl) return key;
    return KeyCode::None;
}

void* Lookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace

// Owns what SDL handed out and releases it in reverse order: the context before its window, the
// video subsystem last. Open creates it only after SDL_InitSubSystem has succeeded, so the quit
// here pairs with that init, and every later error return in Open cleans up through it.
struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::Open(int screenWidth, int screenHeight, const std::string& title,
                                     std::string& error) {
    // Asked first, so that a machine without a display is told so in one line, before SDL's own
    // drivers try the display servers and print their complaints.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        error = "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("there is no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to drivers that draw nowhere; a window there would show nothing to anyone.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland") {
        // No Sdl exists yet to undo the init, so it is undone by hand. driver is a copy because
        // the message below uses it after SDL's video has shut down.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "there is no display to open a window on (only SDL's '" + driver + "' driver started)";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->sdl_ = std::make_unique<Sdl>();
    w->screenWidth_ = screenWidth;
    w->screenHeight_ = screenHeight;
    SDL_Rect desktop{0, 0, screenWidth, screenHeight};
    // If the desktop's size cannot be read, the requested size stands in for it and fit comes out
    // as 0.9.
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, screenWidth, screenHeight};
    const float fit =
        std::min({1.0f, kDesktopShare * desktop.w / screenWidth, kDesktopShare * desktop.h / screenHeight});
    // The window shrinks to fit but never grows past the engine's screen, and both sides use one
    // factor to keep the shape. For a 1920×1080 screen on a usable desktop of 1920×1040, the
    // factors are 0.9 and about 0.867; the smaller wins and gives 1664×936.
    w->width_ = std::max(1, static_cast<int>(std::lround(screenWidth * fit)));
    w->height_ = std::max(1, static_cast<int>(std::lround(screenHeight * fit)));

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w->sdl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       w->width_, w->height_, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w->sdl_->window) {
        error = std::string("the window cannot be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
    if (!w->sdl_->context) {
        error = std::string("the window has no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The world paces the frames to the wall clock; waiting for the display as well would halve the rate
    // whenever the two beats drift apart.
    SDL_GL_SetSwapInterval(0);
    std::string missing;
    // GL functions are looked up only now because the lookup needs the context that
    // SDL_GL_CreateContext has just made current.
    if (!LoadGl(&Lookup, missing)) {
        error = "the window's OpenGL lacks " + missing;
        return nullptr;
    }
    // The window manager may grant another size than the one asked for, so the computed size is
    // replaced by the real one.
    SDL_GL_GetDrawableSize(w->sdl_->window, &w->width_, &w->height_);
    return w;
}

// Defined here, where Sdl is a complete type, because destroying sdl_ needs its destructor.
Window::~Window() = default;

engine::Vector2 Window::ToScreen(int x, int y) const {
    // Window pixels run down from the top; the engine's screen runs up from the bottom.
    const float sx = (x + 0.5f) * screenWidth_ / static_cast<float>(width_);
    const float sy = screenHeight_ - (y + 0.5f) * screenHeight_ / static_cast<float>(height_);
    // The half added above aims at the pixel's centre: in a 960×540 window for a 1920×1080 screen,
    // pixel (0, 0) becomes (1, 1079). Clamping keeps a drag that leaves the window on the screen's
    // edge.
    return {std::clamp(sx, 0.0f, static_cast<float>(screenWidth_)),
            std::clamp(sy, 0.0f, static_cast<float>(screenHeight_))};
}

bool Window::PumpEvents(engine::InputState& input) {
    using engine::InputEvent;
    bool open = true;
    // A lift held back by the previous call goes out before any new event, so touch 0 has ended
    // before it can begin again.
    if (heldEnd_) {
        input.Queue(InputEvent::TouchEnded(0, *heldEnd_));
        heldEnd_.reset();
    }
    bool beganNow = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop still empties the queue after a request to close; only the return value
                // tells the caller.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_GL_GetDrawableSize(sdl_->window, &width_, &height_);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // While a lift is held back, a further press in the same call is ignored, since
                // touch 0 would otherwise begin twice without an end between. Its motion and
                // release are then ignored too, because fingerDown_ stays false.
                if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_ && !heldEnd_) {
                    fingerDown_ = true;
                    beganNow = true;
                    input.Queue(InputEvent::TouchBegan(0, ToScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (fingerDown_) input.Queue(InputEvent::TouchMoved(0, ToScreen(e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                    fingerDown_ = false;
                    // A click quicker than a frame: the finger lifts in the next one, or what reads
                    // touches frame by frame would never see it down.
                    if (beganNow)
                        heldEnd_ = ToScreen(e.button.x, e.button.y);
                    else
                        input.Queue(InputEvent::TouchEnded(0, ToScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a key held down queues a single KeyDown.
                if (e.key.repeat) break;
                const engine::KeyCode key = ToKey(e.key.keysym.sym);
                if (key == engine::KeyCode::None) break;
                input.Queue(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void Window::Present(const Renderer& renderer) {
    // This is the drawable size as last read by Open or PumpEvents, so a resize reaches the
    // picture only after its event has been pumped.
    renderer.PresentTo(width_, height_);
    SDL_GL_SwapWindow(sdl_->window);
}

}  // namespace render
