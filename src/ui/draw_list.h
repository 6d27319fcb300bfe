// The draw list: what a renderer would paint this frame, back to front. Headless runs paint nothing;
// a window (or a screenshot) walks this list.
#pragma once

#include <vector>

#include "engine/math_rect.h"

namespace ui {

class UiObject;
class UiComponent;

struct DrawItem {
    UiObject* object;    // an image, graph, text field or loader; valid until the tree changes
    engine::Rect rect;  // stage coordinates (pixels, origin top-left, y down)
    float alpha;        // the object's alpha times every parent's
};

// Every visible leaf under the component (usually the root), in drawing order. Hidden objects, and
// everything inside them, are left out, as are objects whose combined alpha is 0. A loader is one item
// (its picture); a component it shows is not walked.
std::vector<DrawItem> BuildDrawList(UiComponent& top);

}  // namespace ui
