/*
 * Checks rotation, vector, matrix and colour arithmetic against results known by hand, or by
 * undoing an operation and comparing with the start. The tests work on local values alone and need
 * no world, so they can run in any order. The quaternion cases also pin down conventions that
 * other code depends on: the order of the Euler axes and the direction of a positive yaw.
 */
#include "engine/math.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

using namespace engine;

namespace {

TEST(Quaternion, EulerRoundTripsThroughEulerAngles) {
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},    {0, 0, 60},
                             {10, 20, 30}, {350, 170, 5}, {80, 270, 135}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Rotations are compared rather than angles, because different angle triples can describe
        // the same rotation.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_EQ(q, back) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Quaternion, YawTurnsForwardToRightAndAppliesLast) {
    qbtest::ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-4f);
    // z, then x, then y: pitch down 90 then yaw 90 points the forward axis straight down.
    qbtest::ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down(), 1e-4f);
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    // {0, 1, 0} is the awkward direction: its cross product with the up axis is zero and gives no
    // sideways axis. The others need not have length 1, hence normalized() below.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {-3, 0.5f, 2}};
    for (Vector3 d : dirs)
        qbtest::ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized(), 1e-4f);
}

TEST(Quaternion, SlerpHalfwayAndAngle) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
}

TEST(Vector3, AnglesCrossAndSmoothStep) {
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    // The cross product of x and z is (0, -1, 0), which points against up, so the sign is
    // negative.
    EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::up()), -90.0f, 1e-4f);
    qbtest::ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right(), 1e-4f);
    EXPECT_FLOAT_EQ(mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // The factor 2 is held to 1, so the result stops at the end value instead of overshooting.
    EXPECT_FLOAT_EQ(mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    // 10 - 350 is -340, and the short way round is 20.
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(350, 10), 20.0f);
}

TEST(Matrix4x4, InverseUndoesTRS) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{5, -6, 7};
    qbtest::ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
}

TEST(Color, ByteAndFloatConversions) {
    // Halves round up: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 1)), Color32(255, 128, 0, 255));
    // Values outside 0..1 are clamped before conversion, and 0.2 * 255 gives 51.
    EXPECT_EQ(Color32(Color(2, -1, 0.2f, 0)), Color32(255, 0, 51, 0));
}

}  // namespace
