/*
 * Draws the UI stage as 2D quads in screen pixels. Draw opens the batch and starts DrawTree at the
 * root; DrawTree walks the list from BuildDrawList, maps each item's rectangle and alpha to the
 * screen and emits pictures, filled rectangles or text in list order. For a loader showing a
 * component it calls itself with a new offset, scale and alpha. faces_ holds the font lookups of
 * the current frame.
 */
#include "render/ui_pass.h"

#include "render/text_layout.h"
#include "ui/draw_list.h"
#include "ui/font_manager.h"
#include "ui/stage.h"
#include "ui/ui_config.h"
#include "ui/ui_image.h"
#include "ui/ui_loader.h"
#include "ui/ui_root.h"
#include "ui/ui_text.h"

namespace render {
namespace {

// A loader showing a component that shows a loader ... stops here.
constexpr int kMaxLoaderNesting = 8;

engine::Color Tint(engine::Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

HAlign ToHAlign(ui::AlignType a) {
    return a == ui::AlignType::Center  ? HAlign::Center
           : a == ui::AlignType::Right ? HAlign::Right
                                       : HAlign::Left;
}

VAlign ToVAlign(ui::VertAlignType a) {
    return a == ui::VertAlignType::Middle   ? VAlign::Middle
           : a == ui::VertAlignType::Bottom ? VAlign::Bottom
                                            : VAlign::Top;
}

}  // namespace

int UiPass::FaceFor(const std::string& fontName, GpuResources& gpu) {
    auto it = faces_.find(fontName);
    if (it != faces_.end()) return it->second;
    std::string source;
    const std::string& alias = fontName.empty() ? ui::UiConfig::defaultFont : fontName;
    // The cast gives null for a font that is not a DynamicFont; source then stays empty and face 0
    // is used. That result is cached like any other.
    if (auto font = std::dynamic_pointer_cast<ui::DynamicFont>(ui::FontManager::GetFont(alias)))
        source = font->source();
    const int face = source.empty() ? 0 : gpu.glyphs.FaceFor(source);
    faces_.emplace(fontName, face);
    return face;
}

void UiPass::Draw(engine::World& world, GpuResources& gpu, int width, int height) {
    ui::Stage* stage = world.FindService<ui::Stage>();
    if (!stage) return;
    // Fonts may be registered or replaced at any time; looking them up once a frame is cheap.
    faces_.clear();
    gpu.batch.BeginScreen(width, height);
    DrawTree(stage->root(), {0, 0}, 1, 1, gpu, 0);
    gpu.batch.End();
}

void UiPass::DrawTree(ui::UiComponent& top, engine::Vector2 offset, float scale, float alpha,
                      GpuResources& gpu, int depth) {
    for (const ui::DrawItem& item : ui::BuildDrawList(top)) {
        // Positions are scaled before the offset is added: with offset 100 and scale 1.5, an item
        // at x 10 and 40 wide lands at 115 and is 60 wide.
        const engine::Rect r{offset.x + item.rect.x * scale, offset.y + item.rect.y * scale,
                             item.rect.width * scale, item.rect.height * scale};
        const float a = item.alpha * alpha;
        ui::UiObject& o = *item.object;
        if (ui::UiImage* image = o.asImage()) {
            if (!image->texture()) continue;
            gpu.batch.Rect(gpu.textures.Get(image->texture()->nativeTexture()), TextureKind::Picture, r.x,
                           r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, Tint(image->color(), a));
        } else if (ui::UiGraph* graph = o.asGraph()) {
            gpu.batch.Rect(gpu.textures.white(), TextureKind::Picture, r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1,
                           1, Tint(graph->color(), a));
        } else if (ui::UiTextField* text = o.asTextField()) {
            const std::string content = text->text();
            if (content.empty()) continue;
            // The field's size on the screen against its own: the content scale and every parent's scale.
            const float onScreen = o.height() > 0  ? r.height / o.height()
                                   : o.width() > 0 ? r.width / o.width()
                                                   : scale;
            TextStyle style;
            style.face = FaceFor(text->font(), gpu);
            // A field 20 high that covers 30 pixels has onScreen 1.5, so font size 14 becomes 21
            // pixels. The same ratio goes into style.scale, so sizes in markup grow alike.
            style.pixels = text->fontSize() * onScreen;
            style.scale = onScreen;
            style.color = Tint(text->color(), a);
            // Rich text fields also come through this branch; this flag is what turns their markup
            // on.
            style.rich = text->asRichTextField() != nullptr;
            TextBox box{r, ToHAlign(text->align()), ToVAlign(text->verticalAlign())};
            DrawText(gpu.batch, gpu.glyphs, content, style, box);
        } else if (ui::UiLoader* loader = o.asLoader()) {
            // A texture wins over a component when the loader has both.
            if (loader->texture()) {
                gpu.batch.Rect(gpu.textures.Get(loader->texture()->nativeTexture()), TextureKind::Picture,
                               r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, engine::Color(1, 1, 1, a));
            } else if (auto* shown = loader->component() ? loader->component()->asCom() : nullptr;
                       shown && depth < kMaxLoaderNesting) {
                // The component is not in the tree: place its own space at the loader's rectangle.
                const float inner = o.width() > 0 ? r.width / o.width() : scale;
                // inner comes from the width alone, so the component keeps its proportions: a
                // loader 100 wide shown at 150 gives 1.5. The component's own alpha is multiplied
                // in on top of the loader's. The stage's tree runs at depth 0, so the deepest
                // nested component is drawn at depth 8.
                DrawTree(*shown, {r.x, r.y}, inner, a * shown->alpha(), gpu, depth + 1);
            }
        }
    }
}

}  // namespace render
