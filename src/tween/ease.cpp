/*
 * Turns a tween's time progress into eased progress, and converts between ease codes, enum values
 * and names. EvaluateEase clamps t, replaces missing shape parameters with defaults and picks a
 * formula in its switch; the power, bounce, elastic and flash families go through the helpers
 * above it, which count on t being clamped already. Nothing mutable is shared, so calls need no
 * order, and the one side effect is the warning EaseFromCode logs.
 */
#include "tween/ease.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// Indexed by the enum's integer value, so the order must match Ease exactly. The assertion below
// catches a missing or extra name, but not two names swapped.
const char* const kNames[] = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kLastEaseCode + 1);

// The polynomial families differ only in the power: In is t^n, Out mirrors it, InOut joins the two halves.
float PowerIn(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float PowerOut(float t, int n) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
float PowerInOut(float t, int n) {
    // Both halves give 0.5 at t = 0.5, so the join has no jump. With n = 2, t = 0.25 gives 2 *
    // 0.0625 = 0.125, and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

float BounceOut(float t) {
    // n is d squared, so the first arc reaches 1 at t = 1/d. The later arcs are the same parabola,
    // shifted to their own low point and raised so that they meet at 1: the second starts 0.5/d
    // from its centre, where it is 0.25 + 0.75.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic: an exponentially growing (In) or decaying (Out) sine. An amplitude below 1 cannot reach the
// end points, so it is raised to 1.
float ElasticPhase(float amplitude, float period) {
    // asin takes no argument above 1, so a smaller amplitude gets the shift of amplitude 1
    // directly: asin(1) is a quarter turn, hence period / 4.
    if (amplitude < 1.0f) return period / 4.0f;
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float ElasticIn(float t, float a, float p) {
    // The ends are returned exactly because the exponential never reaches zero: at t = 0 the
    // formula could leave a residue of up to a / 1024.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    float s = ElasticPhase(a, p);
    a = std::max(a, 1.0f);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float ElasticOut(float t, float a, float p) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    float s = ElasticPhase(a, p);
    a = std::max(a, 1.0f);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float ElasticInOut(float t, float a, float p) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    float s = ElasticPhase(a, p);
    a = std::max(a, 1.0f);
    // Maps t to -1..1, one unit for each half. At 0 the phase shift makes a * sin equal to -1, so
    // both halves meet at 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p);
    return 0.5f * a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

// Flash: the value blinks between start and end; with an odd count of flashes it comes to rest at the
// end. The In, Out and InOut forms crowd the flashes towards the end, the start, or both ends.
float FlashWave(float t, float flashes) {
    // Rounds to a whole number of ramps, at least one. Even ramps rise and odd ones fall: with 3
    // flashes, t = 0.4 gives phase 1.2, k = 1, f = 0.2 and the value 0.8.
    int n = static_cast<int>(std::lround(flashes));
    if (n < 1) n = 1;
    float phase = t * static_cast<float>(n);
    float k = std::floor(phase);
    if (k >= static_cast<float>(n)) return n % 2 == 1 ? 1.0f : 0.0f;
    float f = phase - k;
    return static_cast<int>(k) % 2 == 0 ? f : 1.0f - f;
}

}  // namespace

Ease EaseFromCode(int code) {
    // The enum runs from 0 to kLastEaseCode without gaps, so a range check is enough before the
    // cast.
    if (code < 0 || code > kLastEaseCode) {
        engine::Log::Warning("Unknown ease code " + std::to_string(code) + "; the default ease is used");
        return Ease::Unset;
    }
    return static_cast<Ease>(code);
}

const char* EaseName(Ease ease) {
    int code = static_cast<int>(ease);
    return code >= 0 && code <= kLastEaseCode ? kNames[code] : "Unknown";
}

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // One argument carries three meanings, and only NaN counts as missing. An explicit 0 is kept:
    // InBack then becomes plain t cubed, Elastic raises the amplitude to 1 and the flash curves
    // use one flash.
    const bool given = !std::isnan(overshootOrAmplitude);
    const float s = given ? overshootOrAmplitude : kDefaultOvershoot;
    const float amplitude = given ? overshootOrAmplitude : 1.0f;
    const float flashes = given ? overshootOrAmplitude : static_cast<float>(kDefaultFlashes);
    // The elastic formulas divide by the period, so zero and negative values fall back just as NaN
    // does.
    const float p = std::isnan(period) || period <= 0.0f ? kDefaultElasticPeriod : period;
    switch (ease == Ease::Unset ? kDefaultEase : ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return PowerIn(t, 2);
        case Ease::OutQuad:
            return PowerOut(t, 2);
        case Ease::InOutQuad:
            return PowerInOut(t, 2);
        case Ease::InCubic:
            return PowerIn(t, 3);
        case Ease::OutCubic:
            return PowerOut(t, 3);
        case Ease::InOutCubic:
            return PowerInOut(t, 3);
        case Ease::InQuart:
            return PowerIn(t, 4);
        case Ease::OutQuart:
            return PowerOut(t, 4);
        case Ease::InOutQuart:
            return PowerInOut(t, 4);
        case Ease::InQuint:
            return PowerIn(t, 5);
        case Ease::OutQuint:
            return PowerOut(t, 5);
        case Ease::InOutQuint:
            return PowerInOut(t, 5);
        case Ease::InExpo:
            // At t = 0 the power is 2^-10, about 0.001, so the start is pinned to 0.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // The clamp keeps the root's argument from going negative. For example, t = 0.6 gives
            // 1 - 0.8 = 0.2.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InElastic:
            return ElasticIn(t, amplitude, p);
        case Ease::OutElastic:
            return ElasticOut(t, amplitude, p);
        case Ease::InOutElastic:
            // The joined curve is stretched over twice the time, so its default period is 1.5 times longer.
            return ElasticInOut(t, amplitude,
                                std::isnan(period) || period <= 0.0f ? kDefaultElasticPeriod * 1.5f : p);
        case Ease::InBack:
            // Below zero until t = s / (s + 1), about 0.63 with the default overshoot, yet exactly
            // s + 1 - s = 1 at the end.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            float k = s * 1.525f;
            // Each half runs over one unit of u, and both give 0.5 at u = 1 whatever k is.
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - BounceOut(1.0f - t);
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + BounceOut(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash:
            return FlashWave(t, flashes);
        case Ease::InFlash:
            return FlashWave(PowerIn(t, 2), flashes);
        case Ease::OutFlash:
            return FlashWave(PowerOut(t, 2), flashes);
        case Ease::InOutFlash:
            return FlashWave(PowerInOut(t, 2), flashes);
    }
    // A value cast from outside the enumerators matches no case and moves linearly.
    return t;
}

}  // namespace tween
