// Every ease curve against values worked out by hand from the curves' closed forms.
#include "tween/ease.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

using tween::Ease;

namespace {

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

// Worked out by hand: Sine 1 - cos(pi/4); Circ 1 - sqrt(0.75); Elastic (period 0.3) -2^-5 * sin(-5.75 *
// 2pi/3) = -1/64; Back (overshoot 1.70158) 2.70158/8 - 1.70158/4; Bounce 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75;
// the flash curves with three flashes as a triangle wave over the (quad-bent) time.
const EaseCase kCases[] = {
    {Ease::Unset, 0.75f},  // the default curve, out-quad
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.13397460f},   {Ease::OutCirc, 0.86602540f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},  {Ease::Flash, 0.5f},           {Ease::InFlash, 0.75f},
    {Ease::OutFlash, 0.25f},    {Ease::InOutFlash, 0.5f},
};
static_assert(sizeof(kCases) / sizeof(kCases[0]) == tween::kLastEaseCode + 1, "one case per code");

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsHalfwayValue) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(tween::EaseName(c.ease));
        EXPECT_NEAR(tween::EvaluateEase(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(tween::EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_NEAR(tween::EvaluateEase(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

// At the half the InOut curves all pass 0.5; a quarter of the way tells whether their first half is the In
// curve squeezed into half the time.
TEST(Ease, InOutCurvesFollowTheInCurveForTheirFirstHalf) {
    const EaseCase quarter[] = {
        {Ease::InOutSine, 0.14644661f},   {Ease::InOutQuad, 0.125f},      {Ease::InOutCubic, 0.0625f},
        {Ease::InOutQuart, 0.03125f},     {Ease::InOutQuint, 0.015625f},  {Ease::InOutExpo, 0.015625f},
        {Ease::InOutCirc, 0.0669873f},    {Ease::InOutBack, -0.0996818f}, {Ease::InOutBounce, 0.1171875f},
        {Ease::InOutElastic, 0.0119694f},
    };
    for (const EaseCase& c : quarter) {
        SCOPED_TRACE(tween::EaseName(c.ease));
        EXPECT_NEAR(tween::EvaluateEase(c.ease, 0.25f), c.half, 1e-5f);
    }
}

TEST(Ease, ShapeParametersChangeTheCurve) {
    // Back without overshoot is the plain cubic; one flash is a straight line; progress outside 0..1 is
    // clamped.
    EXPECT_NEAR(tween::EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    EXPECT_NEAR(tween::EvaluateEase(Ease::Flash, 0.3f, 1.0f), 0.3f, 1e-6f);
    EXPECT_NEAR(tween::EvaluateEase(Ease::Flash, 1.0f, 2.0f), 0.0f,
                1e-6f);  // an even count ends at the start
    EXPECT_EQ(tween::EvaluateEase(Ease::Linear, 1.5f), 1.0f);
    EXPECT_EQ(tween::EvaluateEase(Ease::Linear, -1.0f), 0.0f);
}

TEST(Ease, ScriptCodesMapToCurves) {
    qbtest::LogCapture log;
    const struct {
        int code;
        Ease ease;
    } codes[] = {{0, Ease::Unset},  {1, Ease::Linear},     {2, Ease::InSine},     {4, Ease::InOutSine},
                 {5, Ease::InQuad}, {29, Ease::InBounce},  {30, Ease::OutBounce}, {31, Ease::InOutBounce},
                 {32, Ease::Flash}, {35, Ease::InOutFlash}};
    for (const auto& c : codes) EXPECT_EQ(tween::EaseFromCode(c.code), c.ease) << c.code;
    EXPECT_TRUE(log.messages(engine::LogLevel::Warning).empty());

    EXPECT_EQ(tween::EaseFromCode(36), Ease::Unset);
    EXPECT_EQ(tween::EaseFromCode(-1), Ease::Unset);
    EXPECT_EQ(log.messages(engine::LogLevel::Warning).size(), 2u);
}

}  // namespace
