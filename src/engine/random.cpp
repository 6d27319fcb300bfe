/*
 * Draws its numbers from one shared std::mt19937, so the same calls in the same order after the
 * same seed repeat their results.
 */
#include "engine/random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 g(20240611u);
    return g;
}

// 24 random bits as a float in [0, 1]: the same numbers on every standard library.
float Unit() {
    return static_cast<float>(Generator()() >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}

float Random::value() {
    return Unit();
}

float Random::Range(float min, float max) {
    return min + (max - min) * Unit();
}

int Random::Range(int min, int max) {
    // An empty or reversed range gives min and draws nothing, so the sequence does not advance.
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Range(3, 7) has span 4; a draw of 10 gives 3 + 10 % 4 = 5.
    return min + static_cast<int>(Generator()() % span);
}

Vector3 Random::insideUnitSphere() {
    // Redrawing points outside the ball keeps the spread even; each try takes three draws, so the
    // number used varies.
    for (;;) {
        Vector3 p{Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Unit() * 2 - 1, Unit() * 2 - 1};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace engine
