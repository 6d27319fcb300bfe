// The UI design size for a screen: the design (AppConst.ScreenWidth x ScreenHeight) widened or heightened
// to the screen's aspect ratio, so the UI root scales it onto the screen without bars. Single precision
// throughout, as the phone computes it: a 1080x2340 screen gives 750x1624 (the product is 1624.9998).
#pragma once

namespace Scripts {

struct DesignSize {
    int width = 0;
    int height = 0;
};

// A screen taller than the design keeps the design width; any other keeps the design height.
DesignSize ComputeDesignSize(float designWidth, float designHeight, int screenWidth, int screenHeight);

// The start-up set-up of the UI toolkit for the current world's screen: the design size as the UI
// root's content scale (width or height matched), world-space panels sorted by z with the value 100,
// the enhanced text outline on and the button sound at full volume.
void SetUpUiScale();

}  // namespace Scripts
