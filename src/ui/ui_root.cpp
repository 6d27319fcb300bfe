/*
 * Keeps the root's scale and logical size in step with the screen. A new design size, match mode
 * or screen size is stored first, then one function works out the factor, scale and size from all
 * the stored values. Point conversions go through the root's own transform, so they follow the
 * current factor.
 */
#include "ui/ui_root.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/stage.h"

namespace ui {

UiRoot::UiRoot(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      designWidth_(static_cast<float>(screenWidth)),
      designHeight_(static_cast<float>(screenHeight)) {
    set_name("UiRoot");
    ApplyContentScale();
}

UiRoot& UiRoot::inst() {
    return Stage::inst().root();
}

void UiRoot::SetContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode mode) {
    // Checked before anything is stored, because the design sizes are divisors later; a refused
    // call leaves the earlier scale in force.
    if (designWidth <= 0 || designHeight <= 0) {
        engine::Log::Error("UiRoot.SetContentScaleFactor: design size " + std::to_string(designWidth) + "x" +
                           std::to_string(designHeight) + " refused");
        return;
    }
    designWidth_ = static_cast<float>(designWidth);
    designHeight_ = static_cast<float>(designHeight);
    mode_ = mode;
    ApplyContentScale();
}

void UiRoot::ApplyScreenSize(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    ApplyContentScale();
}

void UiRoot::ApplyContentScale() {
    float sw = static_cast<float>(screenWidth_), sh = static_cast<float>(screenHeight_);
    float byWidth = sw / designWidth_, byHeight = sh / designHeight_;
    float s = 1.0f;
    switch (mode_) {
        case ScreenMatchMode::MatchWidthOrHeight:
            // A 720x1280 design on a 1080x1600 screen has ratios 1.5 and 1.25; 1.25 wins, and the
            // root becomes 864x1280 units.
            s = std::min(byWidth, byHeight);
            break;
        case ScreenMatchMode::MatchWidth:
            s = byWidth;
            break;
        case ScreenMatchMode::MatchHeight:
            s = byHeight;
            break;
    }
    // The negated test also catches NaN, which 0/0 gives when the root is built with a zero screen
    // size.
    if (!(s > 0)) s = 1.0f;  // a screen of no size: keep the units usable
    scaleFactor_ = s;
    SetScale(s, s);
    SetSize(sw / s, sh / s);
}

engine::Vector2 UiRoot::ScreenToUI(engine::Vector2 screenPoint) const {
    // The flip comes before the scaling because it uses pixels: on a 960 high screen, y 960
    // becomes 0, the top edge.
    return GlobalToLocal({screenPoint.x, static_cast<float>(screenHeight_) - screenPoint.y});
}

engine::Vector2 UiRoot::UIToScreen(engine::Vector2 uiPoint) const {
    engine::Vector2 stage = LocalToGlobal(uiPoint);
    return {stage.x, static_cast<float>(screenHeight_) - stage.y};
}

UiObject* UiRoot::HitTest(engine::Vector2 p) {
    UiObject* hit = UiComponent::HitTest(p);
    return hit == this ? nullptr : hit;
}

}  // namespace ui
