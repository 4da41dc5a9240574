#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "physics/FixtureTable.h"
#include "platform/DebugChannel.h"

namespace {

constexpr float kRadius = 0.21f;
const Vector3 kUp{0.0f, 1.0f, 0.0f};

bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class LeftFlipper : public testing::Test {
protected:
    void SetUp() override {
        flipper = std::make_unique<FlipperMesh>(fixture::flipperBar(fixture::kLeftPivot, fixture::kLeftTip), nullptr,
                                                "LeftFlipperMesh", 0, fixture::kLeftPivot, fixture::kLeftTip,
                                                fixture::kLeftStrikeCentre);
    }

    // A point `along` the arm (0 pivot, 1 tip; negative: behind the pivot), turned
    // `degrees` up from rest, at the height of a resting ball's centre.
    Vector3 onArm(float degrees, float along) const {
        Vector3 p = flipper->rotatePoint(degrees, kUp, flipper->pivot() + along * (flipper->tip() - flipper->pivot()));
        p.y = kRadius + 0.051f;
        return p;
    }

    float armLength() const { return length(flipper->tip() - flipper->pivot()); }

    DebugCapture debug;
    std::unique_ptr<FlipperMesh> flipper;
};

struct StrikeCase {
    float speed, ratio, leaving;
    Vector3 heading;  // of the incoming ball; the strike ignores it
};

TEST_F(LeftFlipper, StrikeSpeedDependsOnlyOnTheIncomingSpeedAndTheRatio) {
    const StrikeCase cases[] = {
        {10.0f, 0.0f, 50.0f, {1, 0, 0}},    // slower than 25: lifted to 25, doubled
        {40.0f, 0.0f, 80.0f, {0, 0, -1}},   // faster: its own speed, doubled
        {1.75f, 0.0f, 25.0f, {0, 0, 1}},    // slower than 3.5: softened (factor 0.5)
        {0.0f, 0.0f, 0.0f, {1, 0, 0}},      // at rest: not thrown
        {10.0f, -0.5f, 25.0f, {-1, 0, 0}},  // a hit while lowering weakens the strike
    };
    const Vector3 away{0.6f, 0.0f, -0.8f};  // from the strike centre to the ball
    const Vector3 position = fixture::kLeftStrikeCentre + 0.5f * away;
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " ratio " << c.ratio);
        const Vector3 v = flipper->strikeBall(c.speed * c.heading, position, {}, kRadius, c.ratio);
        EXPECT_NEAR(length(v), c.leaving, 1e-4f);
        if (c.leaving > 0) {
            EXPECT_NEAR(v.x / length(v), away.x, 1e-5f);
            EXPECT_NEAR(v.z / length(v), away.z, 1e-5f);
        }
    }
}

TEST_F(LeftFlipper, BallOnTheStrikeCentreIsNotThrown) {
    const Vector3 v = flipper->strikeBall({10.0f, 0.0f, 0.0f}, fixture::kLeftStrikeCentre, {}, kRadius, 0.0f);
    EXPECT_EQ(v, Vector3{});
}

TEST_F(LeftFlipper, StrikeReportsItsWork) {
    flipper->strikeBall({3.0f, 0.0f, 4.0f}, fixture::kLeftStrikeCentre + Vector3{0, 0, 1}, {}, kRadius, 0.5f);
    EXPECT_EQ(debug.text(),
              "Pre-response velocity: 3.000000  0.000000  4.000000  (5.000000)\n"
              "Distance from pivot: 1.070264\n"
              "Post-basicresponse velocity: 0.000000  0.000000  0.000000  (0.000000)\n"
              "Post-response velocity: 0.000000  0.000000  75.000000  (75.000000)\n"
              "Moving flipper response.  angularDisplacementRatio was 0.500000\n");
}

struct SweepCase {
    const char* name;
    float ballDegrees, along;  // where the ball is (see onArm); along < 0: behind the pivot
    float turn;                // degrees the arm turns
    bool aboutTheArm;          // the axis lies along the arm instead of the table normal
    bool hit;
    const char* message;
};

TEST_F(LeftFlipper, SweepFindsTheBallOnlyInsideTheTurn) {
    const float beyondReach = (armLength() + kRadius + 0.002f) / armLength();
    const SweepCase cases[] = {
        {"crossed while raising", 15.0f, 0.7f, 30.0f, false, true, "Collision detected.\n"},
        {"crossed while lowering", -15.0f, 0.7f, -30.0f, false, true, "Collision detected.\n"},
        {"turn stops short", 45.0f, 0.7f, 30.0f, false, false, "No collision.\n"},
        {"behind the pivot", 195.0f, 0.5f, 30.0f, false, false, "No collision.\n"},
        {"beyond reach", 15.0f, beyondReach, 30.0f, false, false, ""},
        {"arm turned about itself", 15.0f, 0.7f, 30.0f, true, false, "No collision.\n"},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        debug.clear();
        const Vector3 axis = c.aboutTheArm ? normalized(flipper->tip() - flipper->pivot()) : kUp;

        const FlipperHit hit = flipper->sweepTest(c.turn, axis, onArm(c.ballDegrees, c.along), kRadius);

        EXPECT_EQ(hit.hit, c.hit);
        EXPECT_EQ(debug.text(), c.message);
        EXPECT_TRUE(std::isfinite(hit.angle));
        EXPECT_TRUE(isFinite(hit.offset));
        if (!c.hit) {
            EXPECT_EQ(hit.angle, 0.0f);
            EXPECT_EQ(hit.offset, Vector3{});
        }
    }
}

TEST_F(LeftFlipper, HitOffsetAndAngleComeFromTheBallsWorldPosition) {
    const Vector3 ball = onArm(15.0f, 0.7f);
    const FlipperHit hit = flipper->sweepTest(30.0f, kUp, ball, kRadius);

    // Reference in double: the ball's world position (not taken from the pivot) minus
    // (d . arm) along the unit arm, the arm not normalised in the product; shortened by
    // the radius plus 0.01.
    const double ux = fixture::kLeftTip.x - fixture::kLeftPivot.x, uz = fixture::kLeftTip.z - fixture::kLeftPivot.z;
    const double armLen = std::sqrt(ux * ux + uz * uz);
    const double dx = ball.x - fixture::kLeftPivot.x, dz = ball.z - fixture::kLeftPivot.z;
    const double k = dx * ux + dz * uz;
    const double fx = ball.x - k * ux / armLen, fy = ball.y, fz = ball.z - k * uz / armLen;
    const double fLen = std::sqrt(fx * fx + fy * fy + fz * fz);
    const double scale = (fLen - kRadius - 0.01) / fLen;

    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.offset.x, fx * scale, 1e-4);
    EXPECT_NEAR(hit.offset.y, fy * scale, 1e-4);
    EXPECT_NEAR(hit.offset.z, fz * scale, 1e-4);
    EXPECT_NEAR(hit.angle, std::atan((fLen - kRadius - 0.01) / armLen), 1e-4);  // radians, not converted
}

}  // namespace
