// Rotation and vector arithmetic in the game's left-handed frame.

#include "engine/Math.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, kTolerance)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Same orientation (q and -q are one rotation).
void ExpectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, kTolerance);
}

TEST(MathTest, EulerAnglesTurnTheAxesAsTheGameDefinesThem) {
    struct Case {
        Vec3 euler;
        Vec3 forward, up;
    };
    const Case cases[] = {
        {{90, 0, 0}, -kUp, kForward},    // pitch: positive lowers the nose
        {{0, 90, 0}, kRight, kUp},       // heading: positive turns right
        {{0, 0, 90}, kForward, -kRight}, // bank about forward
        {{0, 90, 90}, kRight, kForward}, // bank first, then heading
        {{45, 90, 0}, Normalized({1, -1, 0}), Normalized({1, 1, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        const Quat q = FromEuler(c.euler);
        ExpectNear(q * kForward, c.forward);
        ExpectNear(q * kUp, c.up);
    }
}

TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-30, -60, -90}, {350, 359, 1}, {80, 45, 10}, {0, 720, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = ToEuler(FromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(FromEuler(back), FromEuler(e));
        ExpectNear(back, {Repeat360(e.x), Repeat360(e.y), Repeat360(e.z)});
    }
    // Straight up or down the bank folds into the heading, and the rotation survives.
    for (const Vec3& e : {Vec3{90, 30, 20}, Vec3{-90, 10, 0}})
        ExpectSameRotation(FromEuler(ToEuler(FromEuler(e))), FromEuler(e));
}

TEST(MathTest, Repeat360WrapsIntoTheHalfOpenRange) {
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{-90, 270}, Case{360, 0}, Case{720.5f, 0.5f}, Case{-0.0f, 0},
                          Case{-360, 0}, Case{359.5f, 359.5f}})
        EXPECT_FLOAT_EQ(Repeat360(c.in), c.out) << c.in;
}

TEST(MathTest, LookRotationPointsForwardWithUpAsCloseAsPossible) {
    struct Case {
        Vec3 forward, up, expectedUp;
    };
    const Case cases[] = {
        {{1, 0, 0}, kUp, kUp},
        {{0, 0, -3}, kUp, kUp},
        {{1, 1, 0}, kUp, Normalized({-1, 1, 0})},
        {{0, 0, 1}, kRight, kRight},
    };
    for (const Case& c : cases) {
        const Quat q = LookRotation(c.forward, c.up);
        ExpectNear(q * kForward, Normalized(c.forward));
        ExpectNear(q * kUp, c.expectedUp);
    }
    // Looking along the up axis still gives a proper rotation; nothing gives the identity.
    const Quat straightUp = LookRotation(kUp, kUp);
    ExpectNear(straightUp * kForward, kUp);
    EXPECT_NEAR(glm::dot(straightUp * kUp, kUp), 0.0f, kTolerance);
    ExpectSameRotation(LookRotation(Vec3(0.0f)), Quat(1, 0, 0, 0));
}

TEST(MathTest, AngleIsUnsignedDegrees) {
    EXPECT_NEAR(Angle(kRight, kUp), 90.0f, kTolerance);
    EXPECT_NEAR(Angle(kUp, kRight), 90.0f, kTolerance);
    EXPECT_NEAR(Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, kTolerance);
    EXPECT_NEAR(Angle({3, 3, 0}, {5, 0, 0}), 45.0f, kTolerance);
    EXPECT_EQ(Angle({0, 0, 0}, kUp), 0.0f);
}

TEST(MathTest, BlendsClampTheirFactor) {
    struct Case {
        float t, expected;
    };
    for (const Case& c : {Case{-1, 2}, Case{0, 2}, Case{0.25f, 4}, Case{1, 10}, Case{3, 10}}) {
        EXPECT_FLOAT_EQ(Lerp(2.0f, 10.0f, c.t), c.expected) << c.t;
        ExpectNear(Lerp(Vec3(2), Vec3(10), c.t), Vec3(c.expected));
    }
    const Quat a = FromEuler({0, 0, 0});
    const Quat b = FromEuler({0, 90, 0});
    for (auto blend : {&Nlerp, &Slerp}) {
        ExpectSameRotation(blend(a, b, -2.0f), a);
        ExpectSameRotation(blend(a, b, 5.0f), b);
        EXPECT_NEAR(glm::length(blend(a, b, 0.3f)), 1.0f, kTolerance);
        // Halfway is 45 degrees of heading, whichever sign the second quaternion carries.
        ExpectNear(blend(a, -b, 0.5f) * kForward, Normalized({1, 0, 1}));
    }
    // The spherical blend turns at an even rate.
    ExpectNear(Slerp(a, b, 1.0f / 3) * kForward, FromEuler({0, 30, 0}) * kForward);
}

TEST(MathTest, NormalizedLeavesZeroAlone) {
    ExpectNear(Normalized({0, 3, 4}), {0, 0.6f, 0.8f});
    ExpectNear(Normalized({0, 0, 0}), {0, 0, 0});
}

} // namespace
} // namespace ts
