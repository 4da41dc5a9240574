// The checker's flipper reach: the places a ball could be met by the arm at some angle
// between rest and fully up, on a bar from (1, -1) to (3, -1) that swings up towards
// negative z.

#include <gtest/gtest.h>

#include "physics/FixtureTable.h"
#include "tools/tablecheck/FlipperReach.h"

namespace {

constexpr float kRadius = 0.21f;
const Vector3 kPivot{1.0f, 0.0f, -1.0f};
const Vector3 kTip{3.0f, 0.0f, -1.0f};
const Vector3 kAxis{0.0f, 1.0f, 0.0f};  // a positive turn takes the tip towards -z

struct ReachCase {
    const char* what;
    Vector3 p;
    bool within;
};

const ReachCase kCases[] = {
    {"touching the bar at rest", {2.0f, 0.261f, -1.3f}, true},
    {"where the arm passes at 30 degrees", {2.3f, 0.261f, -1.75f}, true},
    {"just beyond the raised tip", {2.0f, 0.261f, -2.75f - 0.3f}, true},
    {"below the lowered arm, a ball's width off", {2.0f, 0.261f, -0.3f}, false},
    {"beyond the tip's circle", {3.5f, 0.261f, -1.8f}, false},
    {"above the arm fully up", {1.2f, 0.261f, -2.6f}, false},
    {"behind the pivot", {0.4f, 0.261f, -1.0f}, false},
};

class FlipperReachTest : public testing::Test {
protected:
    void SetUp() override {
        flipper = std::make_unique<FlipperMesh>(fixture::flipperBar(kPivot, kTip), nullptr, "LeftFlipperMesh", 0,
                                                kPivot, kTip, kPivot);
    }
    void expectCases(float currentAngle) const {
        for (const ReachCase& c : kCases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(FlipperReach::within(*flipper, currentAngle, kAxis, c.p, kRadius), c.within);
        }
    }
    std::unique_ptr<FlipperMesh> flipper;
};

TEST_F(FlipperReachTest, OnlyPlacesTheSwingingArmPassesAreWithinReach) { expectCases(0.0f); }

TEST_F(FlipperReachTest, TheReachIsTheSameWhereverTheArmStandsNow) {
    flipper->rotate(40.0f, kAxis);
    expectCases(40.0f);
}

}  // namespace
