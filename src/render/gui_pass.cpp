/*
 * Draws the GUI widgets of the world's GuiService as batched quads and text. A first walk collects
 * window rectangles by id; a second draws the widgets in list order, so later ones cover earlier
 * ones. Before each widget the clip lambda sets the scissor to its window, splitting the batch
 * only when the window changes.
 */
#include "render/gui_pass.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/imgui.h"
#include "render/text_layout.h"

namespace render {
namespace {

constexpr engine::Color kWindowColor{0.12f, 0.12f, 0.14f, 0.88f};
constexpr engine::Color kButtonColor{0.32f, 0.32f, 0.36f, 0.95f};
constexpr engine::Color kBoxColor{0.0f, 0.0f, 0.0f, 0.45f};
constexpr float kTextPadding = 4;

void Panel(GpuResources& gpu, const engine::Rect& r, engine::Color c) {
    gpu.batch.Rect(gpu.textures.white(), TextureKind::Picture, r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, c);
}

void Caption(GpuResources& gpu, const engine::GuiWidget& w, const engine::Rect& r, HAlign align,
             VAlign valign) {
    if (w.text.empty()) return;
    TextStyle style;
    style.pixels = static_cast<float>(w.style.fontSize);
    style.color = w.style.color;
    // Insets the text by 4 on the left and right: a width of 100 leaves 92, and one below 8
    // becomes 0 rather than negative.
    const engine::Rect inner{r.x + kTextPadding, r.y, std::max(0.0f, r.width - 2 * kTextPadding), r.height};
    DrawText(gpu.batch, gpu.glyphs, w.text, style, TextBox{inner, align, valign, false});
}

}  // namespace

void GuiPass::Draw(engine::World& world, GpuResources& gpu, int width, int height) {
    engine::GuiService* service = world.FindService<engine::GuiService>();
    if (!service || service->widgets().empty()) return;
    const std::vector<engine::GuiWidget>& widgets = service->widgets();
    // Filled before drawing, so a widget is clipped even when it precedes its window in the list.
    // If two windows share an id, the later rectangle counts.
    std::unordered_map<int, engine::Rect> windows;
    for (const engine::GuiWidget& w : widgets)
        if (w.kind == engine::GuiWidget::Kind::Window) windows[w.windowId] = w.rect;

    const engine::Matrix4x4 pixels = gpu.batch.BeginScreen(width, height);
    int clippedTo = -1;  // the window whose rectangle the scissor holds; -1: none
    auto clip = [&](int windowId) {
        auto it = windows.find(windowId);
        // A widget whose id matches no window is drawn unclipped.
        const int want = it == windows.end() ? -1 : windowId;
        if (want == clippedTo) return;
        // The scissor applies when quads are drawn, not when they are queued, so the batch ends
        // before the change and begins again after it.
        gpu.batch.End();
        clippedTo = want;
        if (want < 0) {
            gl.Disable(GL_SCISSOR_TEST);
        } else {
            // GUI rectangles run downwards from the top; the scissor counts rows from the bottom.
            const engine::Rect& r = it->second;
            gl.Enable(GL_SCISSOR_TEST);
            // With a height of 600, a window from y = 100 to 300 gets a scissor bottom of 300.
            gl.Scissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(height - r.yMax())),
                       static_cast<GLsizei>(std::ceil(r.width)), static_cast<GLsizei>(std::ceil(r.height)));
        }
        gpu.batch.Begin(pixels);
    };
    for (const engine::GuiWidget& w : widgets) {
        clip(w.windowId);
        const HAlign align = w.style.align == engine::GuiStyle::Align::Center ? HAlign::Center : HAlign::Left;
        switch (w.kind) {
            case engine::GuiWidget::Kind::Window: {
                Panel(gpu, w.rect, kWindowColor);
                // A font size of 14 gives a title strip 22 high.
                const engine::Rect title{w.rect.x, w.rect.y, w.rect.width, w.style.fontSize + 8.0f};
                Caption(gpu, w, title, HAlign::Center, VAlign::Middle);
                break;
            }
            case engine::GuiWidget::Kind::Button:
                Panel(gpu, w.rect, kButtonColor);
                Caption(gpu, w, w.rect, HAlign::Center, VAlign::Middle);
                break;
            case engine::GuiWidget::Kind::Box:
                Panel(gpu, w.rect, kBoxColor);
                Caption(gpu, w, w.rect, align, VAlign::Middle);
                break;
            case engine::GuiWidget::Kind::Label:
                Caption(gpu, w, w.rect, align, VAlign::Top);
                break;
        }
    }
    gpu.batch.End();
    // The last widget may have left the scissor on, which would clip whatever is drawn next.
    gl.Disable(GL_SCISSOR_TEST);
}

}  // namespace render
