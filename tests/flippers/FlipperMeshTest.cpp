/*
 * Checks that a flipper mesh turns about its pivot, returns to rest and collides where it
 * currently stands. The fixture builds a two-triangle arm, and each test turns it with rotate,
 * which changes the mesh and adds to earlier turns, or asks rotatePoint, which only computes a
 * turned point. Results are then read back through the corners, the tip and collide, whose t is
 * below 1 on contact and 1 when the path is free. Turning back is compared within a tolerance,
 * returnToRest exactly.
 */
#include "flippers/FlipperMesh.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "support/GlContext.h"

namespace {

constexpr float kTolerance = 1e-5f;  // GL's rotation matrices are good to about 1e-6
const Vector3 kPivot{3.13f, 0, -2.43f};
const Vector3 kTip{4.58f, 0, -1.75f};
const Vector3 kStrikeCentre{3.47f, 0, -1.75f};
const Vector3 kUp{0, 1, 0};

void expectNear(const Vector3& expected, const Vector3& actual) {
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTolerance);
}

class FlipperMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Turning works through GL's matrices, so a context has to be current before any test
        // turns the mesh.
        ensureGlContext();
        // A wedge-shaped arm from the pivot to the tip: a top and one side wall.
        TriangleList triangles;
        triangles.push_back(std::make_unique<Triangle>(Vector3(3.13f, 0.5f, -2.53f), Vector3(4.58f, 0.5f, -1.80f),
                                                       Vector3(4.58f, 0.5f, -1.70f)));
        triangles.push_back(std::make_unique<Triangle>(Vector3(3.13f, 0, -2.53f), Vector3(3.13f, 0.5f, -2.53f),
                                                       Vector3(4.58f, 0, -1.80f)));
        flipper = std::make_unique<FlipperMesh>(std::move(triangles), nullptr, "LeftFlipperMesh", 7, kPivot, kTip,
                                                kStrikeCentre);
    }

    std::unique_ptr<FlipperMesh> flipper;
};

TEST_F(FlipperMeshTest, TurningThereAndBackRestoresCornersAndTip) {
    Vector3 before[2][3];
    // The corners have to be copied, since rotate changes them in place.
    for (int i = 0; i < 2; ++i) std::memcpy(before[i], flipper->triangle(i).corners, sizeof before[i]);
    flipper->rotate(30.0f, kUp);
    // The arm is about 1.60 long, so a turn by 30 degrees moves the tip by 2 * 1.60 * sin(15),
    // about 0.83. This shows that the mesh really turned before it is turned back.
    EXPECT_GT(length(flipper->tip() - kTip), 0.5f);
    flipper->rotate(-30.0f, kUp);
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) expectNear(before[i][k], flipper->triangle(i).corners[k]);
    }
    expectNear(kTip, flipper->tip());
    EXPECT_EQ(kPivot, flipper->pivot());
    EXPECT_EQ(kStrikeCentre, flipper->strikeCentre());
}

TEST_F(FlipperMeshTest, ReturningToRestPutsEveryCornerBackExactly) {
    const Vector3 from{4.0f, 0.25f, -1.0f}, to{4.0f, 0.25f, -3.0f};  // across the arm at rest
    const CollisionInfo atRest = flipper->collide(from, to, 0.21f);
    // Without a hit at rest, the comparison at the end would only match one miss with another.
    ASSERT_LT(atRest.t, 1.0f);
    Vector3 before[2][3];
    for (int i = 0; i < 2; ++i) std::memcpy(before[i], flipper->triangle(i).corners, sizeof before[i]);
    // The turns add up to 43.2 degrees, and each brings its own rounding. Turning back by that sum
    // would only come close, while returnToRest has to give the very same values.
    for (float turn : {30.0f, 30.0f, -30.0f, 17.3f, -4.1f}) flipper->rotate(turn, kUp);

    flipper->returnToRest();

    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(before[i][k], flipper->triangle(i).corners[k]);
    }
    EXPECT_EQ(kTip, flipper->tip());
    const CollisionInfo again = flipper->collide(from, to, 0.21f);  // the records are rebuilt too
    EXPECT_EQ(again.t, atRest.t);
    EXPECT_EQ(again.normal, atRest.normal);
}

TEST_F(FlipperMeshTest, PointsOnTheAxisStayPut) {
    // The heights lie at, above and below the arm: the axis is a whole line through the pivot, and
    // a turn about it must keep y.
    for (float height : {0.0f, 0.5f, -3.0f}) {
        const Vector3 onAxis{kPivot.x, height, kPivot.z};
        expectNear(onAxis, flipper->rotatePoint(30.0f, kUp, onAxis));
    }
    // A turn by 90 degrees about +y takes the arm's +x direction to -z.
    expectNear(kPivot + Vector3(0, 0, -1), flipper->rotatePoint(90.0f, kUp, kPivot + Vector3(1, 0, 0)));
    expectNear(kTip, flipper->tip());  // rotatePoint changes nothing
}

TEST_F(FlipperMeshTest, CollisionSeesTheArmWhereItTurnedTo) {
    // Straight down onto the top face near the tip.
    const Vector3 above{4.4f, 1.5f, -1.75f};
    const Vector3 below{4.4f, 0.6f, -1.75f};
    // The top is at height 0.5, so a ball of radius 0.21 meets it with its centre near 0.71,
    // before the path ends at 0.6.
    EXPECT_LT(flipper->collide(above, below, 0.21f).t, 1.0f);
    flipper->rotate(30.0f, kUp);
    // The turn has carried the tip from z -1.75 to about -2.57, so the same path now meets
    // nothing.
    EXPECT_EQ(1.0f, flipper->collide(above, below, 0.21f).t);
    const Vector3 tip = flipper->rotatePoint(0.0f, kUp, flipper->tip());
    // The same drop, moved to just inside the turned tip: from 1.0 down to 0.1, contact near 0.71
    // gives a t of about 0.32.
    const CollisionInfo moved = flipper->collide(tip + Vector3(-0.1f, 1.0f, 0), tip + Vector3(-0.1f, 0.1f, 0), 0.21f);
    EXPECT_LT(moved.t, 1.0f);
    EXPECT_NEAR(1.0f, moved.normal.y, kTolerance);
    // This box is far away from the arm and is still accepted, so a caller cannot count on mayHit
    // to rule the flipper out by distance.
    EXPECT_TRUE(flipper->mayHit({50, 50, 50}, {60, 60, 60}));
    EXPECT_EQ(2u, flipper->faces().size());
}

TEST_F(FlipperMeshTest, TurnsLeaveTheModelViewMatrixAsFound) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Any matrix other than the identity will do: with the identity, a turn that reset the matrix
    // instead of restoring it would go unnoticed.
    glTranslatef(-1, 2, 5);
    float before[16];
    float after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    flipper->rotate(15.0f, kUp);
    flipper->rotatePoint(-15.0f, kUp, kTip);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glPopMatrix();
    // Compared bit for bit, so undoing a turn by multiplying with its inverse would not be good
    // enough.
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
}

}  // namespace
