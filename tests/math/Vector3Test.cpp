/*
 * Pins down the vector arithmetic, equality, normalising and point transform with small worked
 * numbers. Results that floats hold exactly are compared exactly; the normalised ones allow for
 * rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/Vector3.h"

TEST(Vector3, ArithmeticFollowsTheFormulas) {
    EXPECT_EQ(cross({1, 0, 0}, {0, 1, 0}), Vector3(0, 0, 1));
    EXPECT_EQ(dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_EQ(Vector3(1, 2, 3) + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(Vector3(1, 2, 3) - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(1, 2, 3) * 2.0f);
    EXPECT_EQ(-Vector3(1, -2, 0), Vector3(-1, 2, -0.0f));
    EXPECT_EQ(length({3, 4, 0}), 5.0f);
    // Each step builds on the last: (2, 3, 4), then (2, 2, 4), then (4, 4, 8).
    Vector3 v(1, 2, 3);
    v += {1, 1, 1};
    v -= {0, 1, 0};
    v *= 2;
    EXPECT_EQ(v, Vector3(4, 4, 8));
    v[1] = 7;
    EXPECT_EQ(v.y, 7.0f);
}

TEST(Vector3, DivisionMultipliesByTheRoundedReciprocal) {
    EXPECT_EQ(Vector3(1, 2, 3) / 4.0f, Vector3(0.25f, 0.5f, 0.75f));
    // 1/3 rounded to float, then multiplied: differs from a true division for 3 / 3.
    const float r = 1.0f / 3.0f;
    EXPECT_EQ((Vector3(3, 6, 9) / 3.0f).x, 3.0f * r);
}

TEST(Vector3, NanBreaksEquality) {
    const Vector3 v(std::nanf(""), 0, 0);
    EXPECT_FALSE(v == v);
    EXPECT_TRUE(v != v);
}

TEST(Vector3, NormalizeGivesUnitLengthAndLeavesZeroAlone) {
    Vector3 v(3, 0, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(length(v), 1.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    // Zero has no direction to scale: dividing by its length would give NaN, which the equality
    // below would reject.
    Vector3 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vector3());
}

TEST(Vector3, TransformPointUsesColumnMajorAndIgnoresTheFourthRow) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(Vector3(4, 5, 6).transformPoint(identity), Vector3(4, 5, 6));
    // The translation sits in elements 12 to 14, giving 4 + 1, 5 + 2 and 6 + 3. The 9s fill the
    // fourth row, so any use of it would change the result.
    const float translation[16] = {1, 0, 0, 9, 0, 1, 0, 9, 0, 0, 1, 9, 1, 2, 3, 9};
    EXPECT_EQ(Vector3(4, 5, 6).transformPoint(translation), Vector3(5, 7, 9));
}
