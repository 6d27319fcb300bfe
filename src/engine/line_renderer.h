// LineRenderer: a polyline in world (or local) space with a width that runs from start to end, for
// tracers and debug lines. The renderer draws it; headless runs only keep the data.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class LineRenderer final : public Component {
    ENGINE_COMPONENT("Engine.LineRenderer")
public:
    LineRenderer() { SetCallbacks(0); }

    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void set_positionCount(int n) { positions_.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    // Out-of-range indices are ignored (read as zero).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& positions() const { return positions_; }

private:
    std::vector<Vector3> positions_;
};

void RegisterLineRendererType();

}  // namespace engine
