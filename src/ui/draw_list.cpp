/*
 * Walks the component tree depth first, children in their stored order, and turns its leaves into
 * draw items.
 */
#include "ui/draw_list.h"

#include "ui/ui_component.h"

namespace ui {
namespace {

void Collect(UiObject& o, float alpha, std::vector<DrawItem>& out) {
    if (!o.visible()) return;
    // Alpha 0.5 inside 0.5 gives 0.25; at 0 the whole subtree is skipped.
    alpha *= o.alpha();
    if (alpha <= 0) return;
    if (UiComponent* com = o.asCom()) {
        for (const auto& child : com->children()) Collect(*child, alpha, out);
        return;
    }
    out.push_back({&o, o.globalRect(), alpha});
}

}  // namespace

std::vector<DrawItem> BuildDrawList(UiComponent& top) {
    std::vector<DrawItem> out;
    for (const auto& child : top.children()) Collect(*child, top.alpha(), out);
    return out;
}

}  // namespace ui
