/*
 * Bounds-checked access to the line's points, and registration of its space, width and colour
 * fields; the points themselves are not registered.
 */
#include "engine/line_renderer.h"

#include "engine/type_registry.h"

namespace engine {

// Never grows the list: with a positionCount of 2, index 2 is dropped, so set_positionCount must
// come first.
void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && static_cast<size_t>(index) < positions_.size())
        positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= positions_.size()) return {};
    return positions_[static_cast<size_t>(index)];
}

void RegisterLineRendererType() {
    RegisterComponent<LineRenderer>()
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

}  // namespace engine
