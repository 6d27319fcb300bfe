/*
 * Draws test worlds through one off-screen renderer and measures the pixels that come back. The
 * first Draw makes the context and renderer, and later calls reuse them. The pixel helpers need no
 * renderer and take any decoded picture; Share builds on CountNear, and that on Count, so all
 * three clip a rectangle alike.
 */
#include "render_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "render/offscreen_context.h"
#include "render/renderer.h"

namespace rendertest {
namespace {

// The renderer is declared after the context, so it is destroyed first, while the context still
// exists.
struct Shared {
    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<render::Renderer> renderer;
    std::string error;
};

Shared& Get() {
    static Shared shared = [] {
        Shared s;
        s.context = render::OffscreenContext::Create(s.error);
        // Without a context the renderer stays null and error keeps the reason; creation is not
        // tried again, so each later Draw fails too.
        if (s.context) s.renderer = render::Renderer::Create({}, s.error);
        return s;
    }();
    return shared;
}

}  // namespace

std::shared_ptr<engine::Texture2D> Draw(engine::World& world) {
    Shared& s = Get();
    if (!s.renderer) {
        ADD_FAILURE() << "no renderer: " << s.error;
        return nullptr;
    }
    s.renderer->DrawFrame(world);
    auto picture = s.renderer->ReadPixels();
    // QB_RENDER_TEST_PICTURES=DIR keeps every picture a test draws, to look at.
    if (const char* dir = std::getenv("QB_RENDER_TEST_PICTURES"); dir && picture) {
        // Counts across the whole run, so two pictures from one test get different names.
        static int n = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::ofstream(std::string(dir) + "/" + test->name() + "-" + std::to_string(n++) + ".png",
                      std::ios::binary)
            << picture->EncodeToPNG();
    }
    return picture;
}

// Alpha is not compared.
bool Near(engine::Color32 c, engine::Color32 want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

int Count(const engine::Texture2D& picture, engine::Rect rect,
          const std::function<bool(engine::Color32)>& pass) {
    // The casts drop fractions and the end is exclusive: x 10.7 with width 5.2 covers columns 10
    // to 14.
    const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
    const int x1 = std::min(picture.width(), static_cast<int>(rect.xMax()));
    const int y1 = std::min(picture.height(), static_cast<int>(rect.yMax()));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pass(picture.GetPixel(x, y)) ? 1 : 0;
    return n;
}

int CountNear(const engine::Texture2D& picture, engine::Rect rect, engine::Color32 want, int tolerance) {
    return Count(picture, rect, [&](engine::Color32 c) { return Near(c, want, tolerance); });
}

float Share(const engine::Texture2D& picture, engine::Rect rect, engine::Color32 want, int tolerance) {
    const int all = Count(picture, rect, [](engine::Color32) { return true; });
    // An empty or fully clipped rectangle gives 0, which fails a minimum-share check.
    return all > 0 ? static_cast<float>(CountNear(picture, rect, want, tolerance)) / all : 0;
}

engine::Color32 AtScreen(const engine::Texture2D& picture, int x, int y) {
    return picture.GetPixel(x, picture.height() - 1 - y);
}

engine::Rect Bounds(const engine::Texture2D& picture, const std::function<bool(engine::Color32)>& pass,
                    engine::Rect area) {
    // The box starts inside out, so the first passing pixel sets all four edges; x1 stays -1 when
    // none passes.
    int x0 = picture.width(), y0 = picture.height(), x1 = -1, y1 = -1;
    const int ax = std::max(0, static_cast<int>(area.x)), ay = std::max(0, static_cast<int>(area.y));
    const int bx = std::min(picture.width(), static_cast<int>(area.xMax()));
    const int by = std::min(picture.height(), static_cast<int>(area.yMax()));
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x)
            if (pass(picture.GetPixel(x, y))) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Both edges are passing pixels, hence the 1: columns 10 to 14 are 5 wide.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

}  // namespace rendertest
