// Float colours (0..1 per channel) and byte colours (0..255), with conversions between them.
#pragma once

#include <cstdint>

#include "engine/mathf.h"

namespace engine {

// Declared ahead because Color's converting constructor takes a Color32 by value before that type
// is defined. Neither this constructor nor its counterpart in Color32 is explicit, so each type
// converts silently to the other.
struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Color(Color32 c);

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not pure 1, 1, 0: the channels are 235/255 and 4/255, so the byte form is 255, 235, 4.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    // Clamps t first, so a t of 1.5 gives b and not a colour beyond it. Alpha is blended like the
    // other channels.
    static Color Lerp(Color a, Color b, float t) {
        t = mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Scales alpha too and does not clamp: white() * 0.5f is half transparent, and white() * 2 has
    // channels of 2.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Tolerant per channel, unlike Color32's exact comparison.
    bool operator==(Color o) const {
        return mathf::Approximately(r, o.r) && mathf::Approximately(g, o.g) && mathf::Approximately(b, o.b) &&
               mathf::Approximately(a, o.a);
    }
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Rounds each channel of a float colour, clamped to 0..1 first.
    Color32(Color c);

    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
