// TouchScreen: "Scripts.TouchScreen", the overworld's touch input. It follows the first touch only and
// reports start, move and end to three callbacks, each with the touch point projected into the scene
// (on the plane at the depth of minus the main camera's z position: z = 0 for a camera at z = -10
// looking along +z).
//
// In the development editor the primary mouse button stands in for the finger: the frame of the press
// fires start and move, every frame while pressed fires move, the frame of the release fires end. On a
// device touch 0 is read by its phase: moved or stationary fire move (also without a start), began fires
// start unless a press is already in progress, ended or cancelled fire end only after a start.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace Scripts {

using TouchDelegate = std::function<void(engine::Vector3 pos)>;

class TouchScreen : public engine::Component {
    ENGINE_COMPONENT("Scripts.TouchScreen")

public:
    TouchScreen() { SetCallbacks(engine::kCallUpdate); }

    TouchDelegate OnTouchStart;
    TouchDelegate OnTouchMove;
    TouchDelegate OnTouchEnd;

    bool isTouching = false;
    // The last screen position read, in pixels (z is 0).
    engine::Vector3 currentPos;

    void Update() override;

private:
    void Fire(const TouchDelegate& callback);
    bool warnedNoCamera_ = false;
};

}  // namespace Scripts
