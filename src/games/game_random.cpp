/*
 * Draws from one function-local static generator, created on first use, so reseeding it governs
 * all later draws.
 */
#include "games/game_random.h"

namespace games {

std::mt19937& GameRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void SeedGameRandom(uint32_t seed) {
    GameRandom().seed(seed);
}

int RandomRange(int from, int to) {
    if (to <= from) return from;
    // The distribution includes its upper end: (2, 5) gives 2, 3 or 4.
    return std::uniform_int_distribution<int>(from, to - 1)(GameRandom());
}

float RandomRange(float from, float to) {
    if (to <= from) return from;
    return std::uniform_real_distribution<float>(from, to)(GameRandom());
}

}  // namespace games
