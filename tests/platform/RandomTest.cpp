// The seedable random engine: whole numbers exclude the upper bound, reals include both.

#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace ts {
namespace {

// Enough draws that missing one of three equally likely values is practically impossible.
constexpr int kDraws = 20000;

TEST(RandomTest, WholeNumbersCoverTheRangeWithoutItsUpperBound) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    // An empty range such as 5..5 and a reversed one such as 7..3 both give the lower bound, the
    // one exception to the excluded upper bound.
    const Case cases[] = {
        {0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {5, 6, {5}}, {5, 5, {5}}, {7, 3, {7}},
    };
    Random random(11);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < kDraws; ++i)
            seen.insert(random.range(c.min, c.max));
        EXPECT_EQ(seen, c.values) << c.min << ".." << c.max;
    }
    // The widest range does not overflow.
    Random wide(3);
    // The width here is 2^32 - 1, which does not fit in an int.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(wide.range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(RandomTest, RealsStayWithinBothBoundsAndReachNearEach) {
    Random random(5);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The last 0.01 at each end is 1/500 of the range of 5, so about 40 of the 20000 draws should
    // land there.
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 2.99f);
    EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, PointsInsideTheUnitSphereFillIt) {
    Random random(9);
    int outerHalf = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float length = glm::length(random.insideUnitSphere());
        ASSERT_LE(length, 1.0f + 1e-6f);
        outerHalf += length > 0.5f;
    }
    // Seven eighths of a ball's volume lie beyond half its radius.
    EXPECT_NEAR(outerHalf / static_cast<double>(kDraws), 0.875, 0.02);
}

TEST(RandomTest, SameSeedGivesTheSameNumbers) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
    // Reseeding restarts the sequence whatever was drawn before.
    a.seed(7);
    b.seed(7);
    EXPECT_EQ(a.range(0.0f, 1.0f), b.range(0.0f, 1.0f));
}

} // namespace
} // namespace ts
