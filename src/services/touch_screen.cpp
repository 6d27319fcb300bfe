/*
 * Turns the mouse in the editor, or touch 0 on a device, into start, move and end callbacks from
 * one Update per frame. Update stores the screen position in currentPos before any call, because
 * Fire projects that stored point. isTouching carries the press from one frame to the next.
 */
#include "services/touch_screen.h"

#include "ecs/module_logs.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/transform.h"

namespace Scripts {

void TouchScreen::Fire(const TouchDelegate& callback) {
    if (!callback) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        // Without a camera there is no scene point to give; one line, not one a frame.
        if (!warnedNoCamera_)
            ScriptLog::Inst().Warn("TouchScreen: no main camera; the touch is not reported");
        warnedNoCamera_ = true;
        return;
    }
    warnedNoCamera_ = false;
    const float depth = -camera->transform()->position().z;
    callback(camera->ScreenToWorldPoint({currentPos.x, currentPos.y, depth}));
}

void TouchScreen::Update() {
    if (engine::Application::isEditor()) {
        currentPos = engine::Input::mousePosition();
        if (engine::Input::GetMouseButtonDown(0)) {
            // Set before the start callback, so a handler reading isTouching sees true here; on a
            // device the flag changes only after the callback has run.
            isTouching = true;
            Fire(OnTouchStart);
        }
        if (isTouching) Fire(OnTouchMove);
        // isTouching is still true at the move check above, so the release frame fires move and
        // then end; a click within one frame gives start, move, end.
        if (engine::Input::GetMouseButtonUp(0)) {
            isTouching = false;
            Fire(OnTouchEnd);
        }
        return;
    }
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    currentPos = {touch.position.x, touch.position.y, 0.0f};
    switch (touch.phase) {
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            Fire(OnTouchMove);
            break;
        case engine::TouchPhase::Began:
            if (!isTouching) Fire(OnTouchStart);
            isTouching = true;
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            if (isTouching) Fire(OnTouchEnd);
            isTouching = false;
            break;
    }
}

}  // namespace Scripts
