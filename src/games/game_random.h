// The games' random numbers (visitor walks, stay times, reward spots): one generator, seeded from the
// system unless a test fixes the seed.
#pragma once

#include <cstdint>
#include <random>

namespace games {

std::mt19937& GameRandom();
void SeedGameRandom(uint32_t seed);
// An integer from `from` (inclusive) to `to` (exclusive); `from` when the range is empty.
int RandomRange(int from, int to);
// A float from `from` to `to`, both inclusive.
float RandomRange(float from, float to);

}  // namespace games
