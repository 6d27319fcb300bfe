/*
 * Fits the UI's design size to the real screen. A change of screen or design size goes through
 * ApplyContentScale, which sets one scale for both axes and sizes the root so that size times
 * scale covers the screen. The point conversions build on that scale and the stored screen height.
 */
#include "ui/groot.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/stage.h"

namespace ui {

GRoot::GRoot(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      designWidth_(static_cast<float>(screenWidth)),
      designHeight_(static_cast<float>(screenHeight)) {
    set_name("GRoot");
    ApplyContentScale();
}

GRoot& GRoot::inst() {
    return Stage::inst().root();
}

void GRoot::SetContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode mode) {
    // Both sizes become divisors in ApplyContentScale, so zero must not get in; the earlier
    // settings stay in force.
    if (designWidth <= 0 || designHeight <= 0) {
        engine::Log::Error("GRoot.SetContentScaleFactor: design size " + std::to_string(designWidth) + "x" +
                           std::to_string(designHeight) + " refused");
        return;
    }
    designWidth_ = static_cast<float>(designWidth);
    designHeight_ = static_cast<float>(designHeight);
    mode_ = mode;
    ApplyContentScale();
}

void GRoot::ApplyScreenSize(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    ApplyContentScale();
}

void GRoot::ApplyContentScale() {
    float sw = static_cast<float>(screenWidth_), sh = static_cast<float>(screenHeight_);
    float byWidth = sw / designWidth_, byHeight = sh / designHeight_;
    float s = 1.0f;
    switch (mode_) {
        case ScreenMatchMode::MatchWidthOrHeight:
            // The smaller ratio keeps the whole design visible: a 2000x1080 screen with a 1000x720
            // design gives min(2, 1.5) = 1.5 and a root of about 1333x720.
            s = std::min(byWidth, byHeight);
            break;
        case ScreenMatchMode::MatchWidth:
            s = byWidth;
            break;
        case ScreenMatchMode::MatchHeight:
            s = byHeight;
            break;
    }
    if (!(s > 0)) s = 1.0f;  // a screen of no size: keep the units usable
    scaleFactor_ = s;
    SetScale(s, s);
    SetSize(sw / s, sh / s);
}

// Screen points count y upwards and the stage downwards: on a screen 1080 high, y 1000 becomes 80.
engine::Vector2 GRoot::ScreenToUI(engine::Vector2 screenPoint) const {
    return GlobalToLocal({screenPoint.x, static_cast<float>(screenHeight_) - screenPoint.y});
}

engine::Vector2 GRoot::UIToScreen(engine::Vector2 uiPoint) const {
    engine::Vector2 stage = LocalToGlobal(uiPoint);
    return {stage.x, static_cast<float>(screenHeight_) - stage.y};
}

GObject* GRoot::HitTest(engine::Vector2 p) {
    GObject* hit = GComponent::HitTest(p);
    // The bare root does not count as a hit, so a point over no child gives null.
    return hit == this ? nullptr : hit;
}

}  // namespace ui
