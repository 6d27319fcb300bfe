// Random numbers for game code: one generator for the process with a fixed default seed, so headless
// runs repeat exactly; InitState reseeds it.
//
//   Random::Range(min, max)   a float in [min, max]; an int in [min, max) (max exclusive, as scripts expect)
//   Random::value             a float in [0, 1]
//   Random::insideUnitSphere  a point in the unit ball
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {

struct Random {
    static void InitState(uint32_t seed);
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
};

}  // namespace engine
