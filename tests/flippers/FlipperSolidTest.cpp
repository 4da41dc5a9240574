// The flipper's solid as the sound contact sees it: the bar's outline in the table's
// plane between its lowest and highest corner.

#include <gtest/gtest.h>

#include "flippers/FlipperMesh.h"
#include "physics/FixtureTable.h"

namespace {

constexpr float kRadius = 0.21f;
constexpr float kFloorRide = 0.261f;  // ball centre height on the floor
const Vector3 kPivot{1.0f, 0.0f, -1.0f};
const Vector3 kTip{3.0f, 0.0f, -1.0f};

class FlipperSolid : public testing::Test {
protected:
    void SetUp() override {
        // The fixture's bar along +x: 0.2 wide at the pivot, 0.1 at the tip, 0.5 high.
        flipper = std::make_unique<FlipperMesh>(fixture::flipperBar(kPivot, kTip), nullptr, "LeftFlipperMesh", 0,
                                                kPivot, kTip, kPivot);
    }
    std::unique_ptr<FlipperMesh> flipper;
};

TEST_F(FlipperSolid, DistanceToTheOutlineIsNegativeInsideTheBar) {
    struct Case {
        Vector3 p;
        float distance;
    };
    const Case cases[] = {
        {{2.0f, 0.0f, -1.0f}, -0.075f},  // mid-bar, half of the width there
        {{2.0f, 0.0f, -1.5f}, 0.425f},   // beside it (the side slants by 0.025 over 2 units)
        {{0.5f, 0.0f, -1.0f}, 0.4f},     // behind the pivot cap
        {{3.5f, 0.0f, -1.0f}, 0.45f},    // beyond the tip cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.z);
        EXPECT_NEAR(flipper->outlineDistance(c.p), c.distance, 2e-3f);
    }
}

TEST_F(FlipperSolid, OnlyABallLowEnoughToMeetTheBarOverlapsIt) {
    EXPECT_TRUE(flipper->overlaps({2.0f, kFloorRide, -1.2f}, kRadius));
    EXPECT_FALSE(flipper->overlaps({2.0f, kFloorRide, -1.3f}, kRadius));         // touching, not sunk in
    EXPECT_FALSE(flipper->overlaps({2.0f, 0.5f + kFloorRide, -1.0f}, kRadius));  // riding over its top
}

TEST_F(FlipperSolid, PushOutEndsTouchingTheOutlineAlongTheGivenDirection) {
    for (const Vector3& direction : {Vector3{0, 0, -1}, Vector3{0, 0, 1}, normalized(Vector3{-1, 0, -1})}) {
        const Vector3 out = flipper->pushedOut({1.2f, kFloorRide, -1.02f}, kRadius, direction);
        EXPECT_NEAR(flipper->outlineDistance(out), kRadius, 1e-4f);
        EXPECT_NEAR(length(cross(out - Vector3{1.2f, kFloorRide, -1.02f}, direction)), 0.0f, 1e-5f);
    }
}

}  // namespace
