/*
 * Stretches one side of the design size to match the screen's shape and gives the result to the UI
 * root. The size is worked out once per SetUpUiScale call, so a later change of screen size needs
 * another call.
 */
#include "shell/ui_scale.h"

#include <cmath>

#include "engine/screen.h"
#include "settings/app_const.h"
#include "ui/stage.h"
#include "ui/ui_config.h"
#include "ui/ui_root.h"

namespace Scripts {

DesignSize ComputeDesignSize(float dx, float dy, int screenWidth, int screenHeight) {
    const float W = static_cast<float>(screenWidth);
    const float H = static_cast<float>(screenHeight);
    // A zero or negative side would break the divisions below, so the design size comes back
    // unscaled.
    if (W <= 0 || H <= 0 || dx <= 0 || dy <= 0) return {static_cast<int>(dx), static_cast<int>(dy)};
    // volatile keeps each product in single precision, whatever the optimiser would fuse.
    if (dy / dx < H / W) {
        volatile float scaled = dx / W;
        volatile float tall = scaled * H;
        // A 100x200 design on a 100x300 screen has 2 < 3, so the height becomes 300. On a 200x200
        // screen the other branch runs and the width becomes 200.
        dy = std::floor(static_cast<float>(tall));
    } else {
        volatile float scaled = dy / H;
        volatile float wide = scaled * W;
        dx = std::floor(static_cast<float>(wide));
    }
    return {static_cast<int>(dx), static_cast<int>(dy)};
}

void SetUpUiScale() {
    DesignSize size = ComputeDesignSize(settings::AppConst::ScreenWidth, settings::AppConst::ScreenHeight,
                                        engine::Screen::width(), engine::Screen::height());
    ui::Stage& stage = ui::Stage::inst();
    stage.SortWorldSpacePanelsByZOrder(100);
    stage.root().SetContentScaleFactor(size.width, size.height, ui::ScreenMatchMode::MatchWidthOrHeight);
    ui::UiConfig::enhancedTextOutlineEffect = true;
    ui::UiConfig::buttonSoundVolumeScale = 1.0f;
}

}  // namespace Scripts
