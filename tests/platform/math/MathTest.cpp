/*
 * Pins down the numeric conventions of the engine's math types with values worked out by hand: how
 * halves round, which range an angle is folded into, which way each axis turns and when a vector
 * counts as zero. The tests share no state and can run in any order. Vectors are compared part by
 * part with a tolerance, while Euler angles are compared on the circle, where 0 and 360 are the
 * same. Rotations are judged by where they send an axis, by the angle between them or by ==, since
 * one rotation can be written in more than one way.
 */
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include "ExpectVector.h"

using namespace engine;

namespace {
// Euler angles compared on the circle.
void ExpectAnglesNear(Vector3 a, Vector3 b, float eps = 1e-2f) {
    // A plain difference of 359.999 and 0 would be nearly 360; DeltaAngle makes it -0.001 or
    // 0.001. Both angles are printed because the failure itself would show just the difference.
    EXPECT_NEAR(Mathf::DeltaAngle(a.x, b.x), 0.0f, eps) << a.x << " vs " << b.x;
    EXPECT_NEAR(Mathf::DeltaAngle(a.y, b.y), 0.0f, eps) << a.y << " vs " << b.y;
    EXPECT_NEAR(Mathf::DeltaAngle(a.z, b.z), 0.0f, eps) << a.z << " vs " << b.z;
}
} // namespace

TEST(Rounding, HalvesGoToEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // The negative halves rule out adding 0.5 and flooring, which turns -3.5 into -3, and 2.5
    // rules out rounding away from zero. The values just beside 2.5 show that only an exact half
    // goes to the even side.
    for (Case c : {Case{2.5f, 2},
                   {3.5f, 4},
                   {-2.5f, -2},
                   {-3.5f, -4},
                   {0.5f, 0},
                   {1.5f, 2},
                   {2.4999f, 2},
                   {2.5001f, 3},
                   {-0.5f, 0}})
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Approximately, RelativeAndAbsoluteFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0f + 5e-6f));
    // 0.5 in a million is a ratio of 5e-7, the same as in the first line, which passes too.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)); // relative tolerance grows with size
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));     // the floor is tiny, not 1e-6
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(Angles, FoldingAndDeltas) {
    EXPECT_FLOAT_EQ(Mathf::WrapAngle180(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle180(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle360(-10.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle360(720.0f), 0.0f);
    // 10 - 350 is -340, which folds to +20: the result is the signed short way from the first
    // angle to the second.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // The short way from 350 to 10 leads up across 360, so a step of 5 ends at 355 and not at 345.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(Quaternion, AxesFollowTheLeftHandedConvention) {
    // Yaw turns forward to the right, pitch turns it down, roll turns right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerOrderIsRollThenPitchThenYaw) {
    // In a product the rightmost rotation acts first, so this reads from the bottom up: roll 10,
    // pitch 20, yaw 30. Euler takes the same angles as x, y, z.
    Quaternion built = Quaternion::AngleAxis(30, Vector3::up()) *
                       Quaternion::AngleAxis(20, Vector3::right()) *
                       Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == built);
    EXPECT_FALSE(Quaternion::Euler(20, 30, 10) == Quaternion::Euler(10, 30, 20));
}

TEST(Quaternion, EulerReadBackRangesAndRoundTrips) {
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}}, // read back in 0 ... 360
        {{0, 370, 0}, {0, 10, 0}},
        {{120, 0, 0}, {60, 180, 180}}, // pitch beyond 90 folds: (180 - x, y + 180, z + 180)
        {{100, 30, 40}, {80, 210, 220}},
        {{-45, 90, 0}, {315, 90, 0}},
    };
    // 370 degrees has a half angle of 185 and 10 has one of 5, so their quaternions can have
    // opposite signs. The comparison at the end of the loop must still find them equal.
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            // The upper end is open: a full turn has to read back as 0, not as 360.
            EXPECT_LT(v, 360.0f);
        }
        ExpectAnglesNear(e, c.expected);
        // Whatever it reads back as, it is the same rotation.
        EXPECT_TRUE(Quaternion::Euler(e) == Quaternion::Euler(c.in));
    }
}

TEST(Quaternion, LookRotation) {
    Vector3 dir = Vector3(1, 0.5f, 2).normalized();
    Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward(), dir);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f); // right stays level
    // A zero vector has no direction to look in, so the result is no rotation.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Looking along up leaves no sideways axis from up x forward, so this case needs an axis of
    // its own.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(),
               Vector3::up()); // along up: still looks there
    ExpectNear(Quaternion::LookRotation(Vector3::back()) * Vector3::forward(), Vector3::back());
}

TEST(Quaternion, BlendsAndAngles) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b); // clamped
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, b, 2.0f)), 180.0f, 1e-2f);
    Quaternion l = Quaternion::Lerp(a, b, 0.5f);
    // The raw halfway mix of these two has a squared length of about 0.85, so without normalizing
    // it would not be a rotation.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f); // normalized
    // Shorter arc: blending towards -b is blending towards b.
    Quaternion nb{-b.x, -b.y, -b.z, -b.w};
    // -b is the same rotation as b but lies on the far side of the sphere. Blending towards it
    // without flipping the sign would end 135 degrees from a instead of 45.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, nb, 0.5f)), 45.0f, 1e-2f);
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()) * Vector3::forward(),
               Vector3::right());
    // For opposite directions the cross product is zero and gives no axis, so the turn has to pick
    // some perpendicular one.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
               Vector3::back());
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    Vector3 r = Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f);
    // Length goes from 2 to 4, so halfway it is 3. A straight blend would give (1, 0, 2), which is
    // only about 2.24 long.
    EXPECT_NEAR(r.magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(r, Vector3(1, 0, 0)), 45.0f, 1e-3f);
    // Opposite vectors still turn through a half circle.
    Vector3 o = Vector3::Slerp(Vector3(1, 0, 0), Vector3(-1, 0, 0), 0.5f);
    // A straight blend would be the zero vector here, with no direction at all.
    EXPECT_NEAR(o.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(o, Vector3(1, 0, 0)), 90.0f, 1e-2f);
}

TEST(Vector3, TinyVectorsNormalizeToZero) {
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized() == Vector3::zero());
    // The limit itself still counts as zero: 1e-5 gives the zero vector, and 2e-5 on the next line
    // gives a unit one.
    EXPECT_TRUE(Vector3(1e-5f, 0, 0).normalized() == Vector3::zero());
    EXPECT_NEAR(Vector3(2e-5f, 0, 0).normalized().x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
}

TEST(Matrix4x4, TrsInverseRoundTrip) {
    // The scale differs on each axis, so an inverse that undid scale and rotation in the wrong
    // order would not lead back to p.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectNear(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3});
    Matrix4x4 id = m * m.inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.m[i], Matrix4x4::identity().m[i], 1e-5f);
}

TEST(Color, LerpAndBytes) {
    Color c = Color::Lerp(Color::black(), Color::white(), 0.5f);
    uint8_t b[4];
    c.ToRGBA8(b);
    EXPECT_EQ(b[0], 128); // 127.5 rounds to the even neighbour
    EXPECT_EQ(b[3], 255);
    // 207 / 255 is 0.8117647. The call leaves alpha out, and it comes back as 1.
    EXPECT_TRUE(Color::FromRGBA8(0, 207, 255) == Color(0, 0.8117647f, 1, 1));
}
