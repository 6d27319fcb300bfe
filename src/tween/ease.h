// Ease curves: how a tween's progress (0..1 of its time) maps to progress along its values.
//
//   Ease              the curve codes the scripts pass (0 unset, 1 linear, 2..31 In/Out/InOut of each
//                     family, 32..35 the flash curves)
//   EaseFromCode      an integer code to an Ease (unknown codes fall back to the default, with a warning)
//   EaseName          "InOutQuad" ... for log lines
//   EvaluateEase      the curve's value at t; Back and Elastic overshoot, so values may leave 0..1
//
// Every curve starts at 0 and ends at 1. The optional parameters are the curve's shape: overshoot for
// Back, amplitude and period for Elastic, the number of flashes for the flash curves. NaN means "the
// curve's own default".
#pragma once

#include <cmath>

namespace tween {

enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr int kLastEaseCode = static_cast<int>(Ease::InOutFlash);

// The curve a tween uses when none was chosen (or Unset was).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Back's overshoot, Elastic's period for In/Out, and the flash count, when not given.
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.3f;
inline constexpr int kDefaultFlashes = 3;

Ease EaseFromCode(int code);
const char* EaseName(Ease ease);

// Unset is evaluated as kDefaultEase. t is clamped to 0..1.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = NAN, float period = NAN);

}  // namespace tween
