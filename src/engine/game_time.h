// Time: shorthands on the current world's clock. Inside a fixed step, deltaTime is the fixed step.
#pragma once

#include "engine/world.h"

namespace engine {

// Each call asks for the current world anew, so nothing is cached here and a current world must
// exist.
struct Time {
    static const World::Clock& clock() { return World::Require().clock(); }
    static float deltaTime() { return clock().inFixedStep ? clock().fixedDeltaTime : clock().deltaTime; }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
    // Switches to the fixed clock on the same condition as deltaTime(), so the two agree within a
    // step.
    static float time() { return static_cast<float>(clock().inFixedStep ? clock().fixedTime : clock().time); }
    static float unscaledTime() { return static_cast<float>(clock().unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(clock().realTime); }
    static float fixedDeltaTime() { return clock().fixedDeltaTime; }
    // The floor keeps the step above zero: 0, a negative value or NaN becomes 0.0001.
    static void set_fixedDeltaTime(float v) { World::Require().clock().fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
    static float fixedTime() { return static_cast<float>(clock().fixedTime); }
    static float timeScale() { return clock().timeScale; }
    // Negative scales become 0, so time can be stopped but not reversed.
    static void set_timeScale(float v) { World::Require().clock().timeScale = v < 0 ? 0 : v; }
    static long long frameCount() { return clock().frame; }
};

}  // namespace engine
