// UiRoot: the top of the UI, one per world, the size of the screen in logical units.
//
// Content scale: the root is given a design resolution and scales so that it fits the screen with the
// match mode (MatchWidthOrHeight: the smaller of the two screen/design ratios, so the whole design stays
// on screen). The root's logical size is then the screen size divided by the factor.
#pragma once

#include "ui/ui_component.h"

namespace ui {

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class UiRoot : public UiComponent {
public:
    UiRoot(int screenWidth, int screenHeight);

    // The current world's root (made with the world's UI stage on first use).
    static UiRoot& inst();

    // Sets the design resolution; the factor and the root's size follow the screen from now on. A design
    // size of zero or less is refused with an error line.
    void SetContentScaleFactor(int designWidth, int designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    float contentScaleFactor() const { return scaleFactor_; }
    // The design size last set (the screen size until then).
    engine::Vector2 designResolution() const { return {designWidth_, designHeight_}; }
    ScreenMatchMode matchMode() const { return mode_; }

    // A screen point (pixels, origin bottom-left, y up) in the root's logical units (origin top-left,
    // y down).
    engine::Vector2 ScreenToUI(engine::Vector2 screenPoint) const;
    engine::Vector2 UIToScreen(engine::Vector2 uiPoint) const;

    // The screen changed size: recompute the factor and the root's size. Called by the stage.
    void ApplyScreenSize(int screenWidth, int screenHeight);

    // The root itself never takes a touch; only what it holds does.
    UiObject* HitTest(engine::Vector2 localPoint) override;

private:
    void ApplyContentScale();

    int screenWidth_, screenHeight_;
    float designWidth_, designHeight_;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor_ = 1.0f;
};

}  // namespace ui
