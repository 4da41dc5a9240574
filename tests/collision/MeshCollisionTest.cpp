/*
 * Tests collision from the single sweep up to the whole mesh. Face, edge and vertex sweeps run on
 * hand-made records, followed by the steps that merge their results into one contact, and the
 * damped bounce. Whole meshes are then queried through collide(), which must agree bit for bit
 * with collideExhaustive(), and through distanceWithin(), checked against a measurement of all
 * triangles. Times are fractions of the move from start to end, and exactly 1 means no contact.
 * The random tests use fixed seeds, so a failing query number can be reproduced.
 */
#include "collision/MeshCollision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "collision/ClosestPoint.h"
#include "flippers/FlipperMesh.h"
#include "physics/FixtureTable.h"
#include "table/Mesh.h"

namespace {

constexpr float kRadius = 0.5f;
// Contact is timed when the centre is the radius less the margin away, so expected times come from
// this and not from kRadius. For a ray of radius 0 the reach is -0.001, which puts the contact
// just behind the surface.
constexpr float kReach = kRadius - kContactMargin;  // 0.499
constexpr float kBallRadius = 0.21f;
constexpr float kFrameTolerance = 1e-5f;  // GL's rotation matrices are good to about 1e-6

// Needs no set-up: triangles compose their frames in software, so no GL context has to be current.
class MeshCollisionTest : public ::testing::Test {};

// A face already in its own frame (identity toLocal): corners (0,0,0), (1,0,1), (2,0,0);
// its front side is local -y.
FaceRecord frameFace() {
    // Corner 0 and toLocal keep their defaults, the origin and the identity, so the cases below
    // can give world positions and local ones alike.
    FaceRecord face;
    face.corners[1] = {1, 0, 1};
    face.corners[2] = {2, 0, 0};
    return face;
}

// An edge already in its own frame: from (0,0,0) to (2,0,0).
EdgeRecord frameEdge() {
    // ends[0] stays at its default origin, where the sweep requires it.
    EdgeRecord edge;
    edge.ends[1] = {2, 0, 0};
    return edge;
}

// The centre comes from negative y towards 0. In the first case y = -1 + tau reaches -0.499 at tau
// = 0.501. A landing point exactly on a side does not count as inside; such contacts are left to
// the edge sweeps.
TEST(FaceSweep, HitsWhereTheCentreComesWithinReachInsideTheTriangle) {
    const FaceRecord face = frameFace();
    const float kStartsAtReach = -kReach;  // local y of a centre exactly reach in front
    struct Case {
        const char* what;
        Vector3 s, e;
        float expected;
    } const cases[] = {
        {"crosses the plane inside", {1, -1, 0.5f}, {1, 0, 0.5f}, (kReach - 1.0f) / (0.0f - 1.0f)},
        {"starts exactly at reach: tau 0 counts", {1, kStartsAtReach, 0.5f}, {1, 0, 0.5f}, 0.0f},
        {"starts closer than reach", {1, -0.4f, 0.5f}, {1, 0, 0.5f}, 1.0f},
        {"starts behind", {1, 1, 0.5f}, {1, -1, 0.5f}, 1.0f},
        {"moves parallel", {0.5f, -0.6f, 0.2f}, {1.5f, -0.6f, 0.2f}, 1.0f},
        {"stops before reach", {1, -1, 0.5f}, {1, -0.6f, 0.5f}, 1.0f},
        {"moves away", {1, -1, 0.5f}, {1, -2, 0.5f}, 1.0f},
        {"lands on side V0-V2 (z = 0)", {1, -1, 0}, {1, 0, 0}, 1.0f},
        {"lands on side V0-V1 (x = z)", {0.5f, -1, 0.5f}, {0.5f, 0, 0.5f}, 1.0f},
        {"lands on side V1-V2 (x = 2 - z)", {1.5f, -1, 0.5f}, {1.5f, 0, 0.5f}, 1.0f},
        {"lands outside", {3, -1, 0.5f}, {3, 0, 0.5f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared exactly, because a miss has to be 1 itself: t < 1 is what tells a contact from
        // none.
        EXPECT_EQ(c.expected, faceSweep(c.s, c.e, face, kRadius));
    }
}

TEST(EdgeSweep, HitsTheCapsuleSideWhileMovingAgainstTheNormal) {
    const EdgeRecord edge = frameEdge();
    const float against = -1.0f;
    struct Case {
        const char* what;
        Vector3 s, e;
        float approach;
        float expected;
    } const cases[] = {
        {"comes in from above", {1, 1, 0}, {1, 0, 0}, against, (1.0f - kReach)},
        {"comes in from the side", {1, 0, -2}, {1, 0, 0}, against, (2.0f - kReach) / 2.0f},
        {"moving along the normal", {1, 1, 0}, {1, 0, 0}, 1.0f, 1.0f},
        {"moving along the plane (n.d = 0)", {1, 1, 0}, {1, 0, 0}, 0.0f, 1.0f},
        {"touches beyond end 1", {2.1f, 1, 0}, {2.1f, 0, 0}, against, 1.0f},
        {"touches before end 0", {-0.1f, 1, 0}, {-0.1f, 0, 0}, against, 1.0f},
        {"moves along the axis", {-1, 0.2f, 0}, {3, 0.2f, 0}, against, 1.0f},
        {"does not move", {1, 1, 0}, {1, 1, 0}, against, 1.0f},
        {"passes wide", {1, 1, -2}, {1, 1, 2}, against, 1.0f},
        {"starts inside the capsule", {1, 0.3f, 0}, {1, -1, 0}, against, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike the face test this allows a few units in the last place, for the rounding of the
        // sweep's arithmetic.
        EXPECT_FLOAT_EQ(c.expected, edgeSweep(c.s, c.e, edge, kRadius, c.approach));
    }
}

// A corner differs from an edge at n.d = 0: a move along the plane counts here and not there.
// Starting within reach gives 1, as it does for the edge capsule.
TEST(VertexSweep, HitsTheCornerSphereUnlessMovingAlongTheNormal) {
    // Corner records hold world coordinates and the owning triangle. The sweep gets the approach
    // as an argument, so a null owner will do here.
    const VertexRecord corner{{0, 0, 0}, nullptr};
    struct Case {
        const char* what;
        Vector3 start, end;
        float approach;
        float expected;
    } const cases[] = {
        {"head on", {1, 0, 0}, {0, 0, 0}, -1.0f, 1.0f - kReach},
        {"along the plane (n.d = 0) counts", {1, 0, 0}, {0, 0, 0}, 0.0f, 1.0f - kReach},
        {"along the normal", {1, 0, 0}, {0, 0, 0}, 0.5f, 1.0f},
        {"no motion", {0.2f, 0, 0}, {0.2f, 0, 0}, 0.0f, 1.0f},
        {"starts inside", {0.2f, 0, 0}, {-1, 0, 0}, -1.0f, 1.0f},
        {"passes wide", {1, 0.6f, 0}, {-1, 0.6f, 0}, -1.0f, 1.0f},
        {"stops short", {2, 0, 0}, {1, 0, 0}, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.expected, vertexSweep(c.start, c.end, corner, kRadius, c.approach));
    }
}

// Times close enough to the best count as the same moment, and their normals add up. With best
// 0.5, a later 0.5005 joins and 0.502 stays out, while 0.3 is clearly earlier and discards the sum
// gathered so far.
TEST(EarliestContact, EarlierReplacesTiesJoinLaterIsIgnored) {
    const Vector3 up{0, 1, 0};
    const Vector3 side{1, 0, 0};
    const Vector3 back{0, 0, 1};
    struct Step {
        float tau;
        Vector3 normal;
    };
    struct Case {
        const char* what;
        Step steps[3];
        float best;
        Vector3 sum;
    } const cases[] = {
        {"nothing", {{1, up}, {1, side}, {1, back}}, 1.0f, {}},
        {"a tie within the window joins", {{0.5f, up}, {0.5005f, side}, {1, back}}, 0.5f, {1, 1, 0}},
        {"more than the window later stays out", {{0.5f, up}, {0.5005f, side}, {0.502f, back}}, 0.5f, {1, 1, 0}},
        {"earlier by more than the window replaces", {{0.5f, up}, {0.5005f, side}, {0.3f, back}}, 0.3f, back},
        {"earlier within the window joins, best kept", {{0.5f, up}, {0.4995f, side}, {1, back}}, 0.5f, {1, 1, 0}},
        {"NaN is ignored", {{0.5f, up}, {std::nanf(""), side}, {1, back}}, 0.5f, up},
        {"the first contact takes over from none", {{1, up}, {0.9995f, side}, {1, back}}, 0.9995f, side},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EarliestContact contact;
        // The order of the steps matters: 0.4995 after 0.5 joins without moving best. A tau of 1
        // stands for a sweep that missed and must leave the sum alone, and a first contact at
        // 0.9995 must replace the starting value 1 even though the two are close.
        for (const Step& step : c.steps) contact.add(step.tau, step.normal);
        EXPECT_EQ(c.best, contact.best);
        EXPECT_EQ(c.sum, contact.sum);
    }
}

TEST(EarliestContact, FinishNormalisesAndCancelledSumsPushTowardsThePlayer) {
    EarliestContact tie;
    tie.add(0.5f, {1, 0, 0});
    tie.add(0.5f, {0, 1, 0});
    tie.finish();
    // (1, 1, 0) has length sqrt(2), so both components become about 0.7071.
    EXPECT_NEAR(std::sqrt(0.5f), tie.sum.x, 1e-6f);
    EXPECT_NEAR(std::sqrt(0.5f), tie.sum.y, 1e-6f);

    // Opposite normals at the same moment add up to zero, which has no direction to normalise.
    // finish() must then give +z.
    EarliestContact cancelled;
    cancelled.add(0.5f, {0, 1, 0});
    cancelled.add(0.5f, {0, -1, 0});
    cancelled.finish();
    EXPECT_EQ(Vector3(0, 0, 1), cancelled.sum);

    // Here the sum is zero because nothing was hit, and it must stay zero: finish() has to keep
    // this apart from normals that cancelled.
    EarliestContact none;
    none.finish();
    EXPECT_EQ(Vector3(), none.sum);
}

TEST(ChooseContact, EarliestWinsFaceBeatsAllTiesCornerBeatsEdge) {
    // Sets best and sum directly, as they stand after finish(), so that chooseContact() is tested
    // without the merging before it.
    auto kind = [](float best, const Vector3& sum) {
        EarliestContact contact;
        contact.best = best;
        contact.sum = sum;
        return contact;
    };
    const Vector3 face{0, 1, 0};
    const Vector3 edge{1, 0, 0};
    const Vector3 corner{0, 0, 1};
    struct Case {
        const char* what;
        float faceT, edgeT, cornerT;
        float t;
        Vector3 normal;
    } const cases[] = {
        {"no contact", 1, 1, 1, 1, {}},
        {"face earliest", 0.2f, 0.3f, 0.4f, 0.2f, face},
        {"edge earliest", 0.5f, 0.3f, 0.4f, 0.3f, edge},
        {"corner earliest", 0.5f, 0.6f, 0.4f, 0.4f, corner},
        {"face ties edge and corner", 0.3f, 0.3f, 0.3f, 0.3f, face},
        {"face ties edge", 0.3f, 0.3f, 0.4f, 0.3f, face},
        {"face ties corner", 0.3f, 0.4f, 0.3f, 0.3f, face},
        {"corner ties edge", 0.5f, 0.3f, 0.3f, 0.3f, corner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no contact the three times tie at 1 and the face wins the tie, so its normal is the
        // one returned. It is therefore passed as zero when faceT is 1, as a missed sweep leaves
        // it; the edge and corner normals are non-zero even then and must not come out.
        const CollisionInfo info = chooseContact(kind(c.faceT, c.faceT < 1 ? face : Vector3()), kind(c.edgeT, edge),
                                                 kind(c.cornerT, corner));
        EXPECT_EQ(c.t, info.t);
        EXPECT_EQ(c.normal, info.normal);
    }
}

// Both results fit a mirrored velocity times 1 - 0.4 * cosine of the angle to the normal. Head on
// the cosine is 1 and 10 becomes 6. For (3, 0, -4) the speed is 5 and the cosine 0.8, so (3, 0, 4)
// is scaled by 0.68 to (2.04, 0, 2.72).
TEST(DampedReflection, KeepsSixTenthsHeadOnAndMoreWhenGlancing) {
    const Vector3 headOn = dampedReflection({0, 0, -10}, {0, 0, 1});
    EXPECT_FLOAT_EQ(0.0f, headOn.x);
    EXPECT_FLOAT_EQ(6.0f, headOn.z);
    const Vector3 glancing = dampedReflection({3, 0, -4}, {0, 0, 1});
    EXPECT_FLOAT_EQ(2.04f, glancing.x);
    EXPECT_FLOAT_EQ(0.0f, glancing.y);
    EXPECT_FLOAT_EQ(2.72f, glancing.z);
    EXPECT_EQ(Vector3(), dampedReflection({}, {0, 0, 1}));  // no direction, no NaN
}

// A floor square of two triangles at y = 0, x 0..2, z 0..-2, facing up.
TriangleList floorSquare() {
    TriangleList triangles;
    // The corner order decides which side is the front: (V2 - V0) x (V1 - V0) = (2, 0, 0) x (0, 0,
    // -2) = (0, 4, 0), which points up. The second triangle is ordered to give the same.
    triangles.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(0, 0, -2), Vector3(2, 0, 0)));
    triangles.push_back(std::make_unique<Triangle>(Vector3(2, 0, 0), Vector3(0, 0, -2), Vector3(2, 0, -2)));
    return triangles;
}

TEST_F(MeshCollisionTest, BallDroppingOnTheFloorTouchesTheFace) {
    const Mesh floor(floorSquare(), nullptr, "floor", 0);
    const CollisionInfo info = floor.collide({0.5f, 1, -0.5f}, {0.5f, 0, -0.5f}, kBallRadius);
    // The centre falls from y = 1 to 0 and stops at 0.21 - 0.001 = 0.209, so t is about 0.791.
    EXPECT_NEAR(1.0f - (kBallRadius - kContactMargin), info.t, kFrameTolerance);
    EXPECT_EQ(Vector3(0, 1, 0), info.normal);
    EXPECT_EQ(-1, info.meshIndex);  // the caller's to fill in
}

TEST_F(MeshCollisionTest, BallRollingOverTheFloorTouchesNothing) {
    const Mesh floor(floorSquare(), nullptr, "floor", 0);
    // At 0.261 the centre stays above the reach of 0.209. The path also crosses the diagonal
    // shared by the two triangles at (1, -1), so neither faces nor edges may stop a rolling ball.
    const CollisionInfo info = floor.collide({0.5f, 0.261f, -0.5f}, {1.5f, 0.261f, -1.5f}, kBallRadius);
    EXPECT_EQ(1.0f, info.t);
    EXPECT_EQ(Vector3(), info.normal);
}

TEST_F(MeshCollisionTest, HeightRayRegistersOnlyBeyondTheMargin) {
    const Mesh floor(floorSquare(), nullptr, "floor", 0);
    // A ray has to get 0.001 below the floor to register, and this one ends at half that depth.
    EXPECT_EQ(1.0f, floor.collide({0.5f, 4, -0.5f}, {0.5f, -0.0005f, -0.5f}, 0.0f).t);
    const CollisionInfo through = floor.collide({0.5f, 4, -0.5f}, {0.5f, -1, -0.5f}, 0.0f);
    // The ray runs from y = 4 to -1 and registers at y = -0.001, after 4.001 of its 5 units.
    EXPECT_NEAR(4.001f / 5.0f, through.t, kFrameTolerance);
    EXPECT_EQ(Vector3(0, 1, 0), through.normal);
}

TEST_F(MeshCollisionTest, HeightRaysExactlyOnTheBoundaryEdgeOfASlopedFaceAllRegister) {
    // The face's left edge runs up the table in the plane x = 0, so a vertical ray at
    // x = 0 passes exactly through it: only the edge's capsule can stop the ray there.
    constexpr int kRays = 4000;
    for (const float rise : {0.3f, 1.0f, 2.5f}) {
        SCOPED_TRACE(rise);
        TriangleList triangles;
        fixture::addFacing(triangles, {0, 0.5f, 0}, {0, 0.5f + rise, -4}, {3, 0.5f, 0}, {0, 1, 0});
        const Mesh slope(std::move(triangles), nullptr, "slope", 0);
        int misses = 0;
        float worst = 0.0f;
        // k leaves out 0 and kRays, so no ray passes through a corner, where a vertex contact
        // could hide a missed edge.
        for (int k = 1; k < kRays; ++k) {
            const float z = -4.0f * static_cast<float>(k) / kRays;
            const CollisionInfo c = slope.collide({0, 4, z}, {0, 0, z}, 0.0f);
            if (c.t == 1.0f) ++misses;
            // The capsule of radius margin around the edge, met from above.
            const float edgeHeight = 0.5f + rise * (z / -4.0f);
            // The ray is 4 long and starts at y = 4, so this is the height at which it was
            // stopped.
            const float met = (1.0f - c.t) * 4.0f;
            worst = std::max(worst, std::fabs(met - edgeHeight));
        }
        EXPECT_EQ(0, misses);
        // On a slope the capsule is met higher above the edge than its radius. At rise 2.5 over a
        // length of 4 that is 0.001 * sqrt(16 + 6.25) / 4, about 0.0012, which the bound of 0.002
        // leaves room for.
        EXPECT_LT(worst, 2.0f * kContactMargin);
    }
}

TEST_F(MeshCollisionTest, SharedEdgeHitAtTheSameTimeSumsBothNormals) {
    // A ridge: two faces meeting along z at x = 1, y = 1, falling away on both sides.
    TriangleList triangles;
    triangles.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(1, 1, -2), Vector3(1, 1, 0)));
    triangles.push_back(std::make_unique<Triangle>(Vector3(2, 0, 0), Vector3(1, 1, 0), Vector3(1, 1, -2)));
    const Mesh ridge(std::move(triangles), nullptr, "ridge", 0);
    // Both faces must look up: an edge counts only when the ball moves against its face's normal,
    // so a face turned down would add nothing to the sum.
    ASSERT_GT(ridge.triangle(0).normal.y, 0.0f);
    ASSERT_GT(ridge.triangle(1).normal.y, 0.0f);
    // Straight down onto the ridge line: both edge capsules at once, normal straight up.
    const CollisionInfo info = ridge.collide({1, 3, -1}, {1, 1, -1}, kBallRadius);
    // The centre falls 2 units towards the ridge and stops 0.209 above it, so t is about 0.8955.
    EXPECT_NEAR((2.0f - (kBallRadius - kContactMargin)) / 2.0f, info.t, kFrameTolerance);
    // The unit normals are about (-0.707, 0.707, 0) and (0.707, 0.707, 0). Their x parts cancel
    // and the sum normalises to (0, 1, 0); one normal alone would leave x at 0.707 in size.
    EXPECT_NEAR(0.0f, info.normal.x, 1e-6f);
    EXPECT_NEAR(1.0f, info.normal.y, 1e-6f);
}

TEST_F(MeshCollisionTest, ZeroAreaTrianglesNeverTouch) {
    TriangleList triangles;
    triangles.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)));
    triangles.push_back(std::make_unique<Triangle>(Vector3(0.1f, 0.2f, 0.3f), Vector3(0.4f, 0.8f, 1.2f),
                                                   Vector3(0.7f, 1.4f, 2.1f)));
    const Mesh flat(std::move(triangles), nullptr, "flat", 0);
    // The targets lie on the triangles' corners or on the line they collapse to, where a usable
    // triangle would be hit.
    for (const Vector3& target : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.4f, 0.8f, 1.2f)}) {
        EXPECT_EQ(1.0f, flat.collide(target + Vector3(0, 1, 0.1f), target, kBallRadius).t);
        // The full sweep has no tree in front of it, so it must pass over triangles without area
        // by itself.
        EXPECT_EQ(1.0f, flat.collideExhaustive(target + Vector3(0.3f, 0, 1), target, kBallRadius).t);
    }
}

TEST_F(MeshCollisionTest, ASegmentOutsideTheGrownBoxSweepsNoTriangle) {
    TriangleList triangles = floorSquare();
    triangles[0]->edgeRecords[0].ends[0].x = 0.5f;  // sweeping this edge would be fatal
    const Mesh floor(std::move(triangles), nullptr, "floor", 0);
    // The floor ends at x = 2 and its box, grown by the ball's radius, at 2.21. The move stops at
    // 2.3, so it stays outside although it heads for the floor.
    const CollisionInfo info = floor.collide({3, 0.1f, -1}, {2.3f, 0.1f, -1}, kBallRadius);
    EXPECT_EQ(1.0f, info.t);
    EXPECT_EQ(Vector3(), info.normal);
}

TEST_F(MeshCollisionTest, AFlipperIsAlwaysSearched) {
    const FlipperMesh flipper(floorSquare(), nullptr, "flipper", 0, {}, {}, {});
    // The segment is far from the 2 x 2 square, and mayHit() must still answer true for a flipper.
    EXPECT_TRUE(flipper.mayHit({50, 50, 50}, {60, 60, 60}));
}

using MeshCollisionDeathTest = MeshCollisionTest;

TEST_F(MeshCollisionDeathTest, NonStandardEdgeEndsTheProcess) {
    // This style starts the test program afresh for the child process instead of carrying on from
    // a fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Spoils one coordinate of edge 0: end picks its start or its finish, axis the coordinate. The
    // records are public, so this is done on a finished triangle before the mesh takes ownership
    // of it.
    auto broken = [](int end, int axis) {
        TriangleList triangles;
        triangles.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(0, 0, -2), Vector3(2, 0, 0)));
        triangles[0]->edgeRecords[0].ends[end][axis] = 0.5f;
        return std::make_unique<Mesh>(std::move(triangles), nullptr, "broken", 0);
    };
    // The ball comes down beside the broken edge (V0-V1, along x = 0), so it is swept.
    const std::unique_ptr<Mesh> brokenStart = broken(0, 0);
    EXPECT_EXIT(brokenStart->collide({0.1f, 1, -0.5f}, {0.1f, 0, -0.5f}, kBallRadius), ::testing::ExitedWithCode(255),
                "^FATAL: Non-standard edge passed to detection algorithm\\.\nVertices: \\(0\\.5, 0, 0\\)\\(2, 0, 0\\)"
                "Nonstandard edge!\n");
    // Here the start is in order and the finish is lifted to z = 0.5, off the x axis.
    const std::unique_ptr<Mesh> brokenEnd = broken(1, 2);
    EXPECT_EXIT(brokenEnd->collide({0.1f, 1, -0.5f}, {0.1f, 0, -0.5f}, kBallRadius), ::testing::ExitedWithCode(255),
                "^FATAL: Non-standard edge passed to detection algorithm\\.\nVertices: \\(0, 0, 0\\)\\(2, 0, 0\\.5\\)"
                "([^N]|$)");  // no debug line: end 0 was fine
}

// A rough landscape of random triangles, with walls of every slope.
TriangleList randomTriangles(int count, std::mt19937& random) {
    std::uniform_real_distribution<float> place(0.0f, 11.0f);
    std::uniform_real_distribution<float> height(-0.5f, 1.5f);
    std::uniform_real_distribution<float> offset(-1.0f, 1.0f);
    TriangleList triangles;
    for (int i = 0; i < count; ++i) {
        // Corners lie within 1 of the centre along an axis, so a triangle spans at most 2 units
        // that way. z is negated because the table runs towards -z.
        const Vector3 centre{place(random), height(random), -place(random)};
        triangles.push_back(std::make_unique<Triangle>(centre + Vector3(offset(random), offset(random), offset(random)),
                                                       centre + Vector3(offset(random), offset(random), offset(random)),
                                                       centre + Vector3(offset(random), offset(random), offset(random))));
    }
    // Axis-aligned walls and floors, whose planes many segments run close to.
    triangles.push_back(std::make_unique<Triangle>(Vector3(0, 0, 0), Vector3(0, 0, -11), Vector3(11, 0, 0)));
    // This wall faces +x, so a ball centre at x = 5.209 is exactly at reach in front of it.
    // compareRandomMoves() puts some of its starts there.
    triangles.push_back(std::make_unique<Triangle>(Vector3(5, 0, -3), Vector3(5, 1, -3), Vector3(5, 0, -8)));
    triangles.push_back(std::make_unique<Triangle>(Vector3(2, 0, -6), Vector3(9, 0, -6), Vector3(2, 1, -6)));
    return triangles;
}

// Does collide() (tree and quick reject) answer bit for bit like the full sweep?
// Counts the contacts compared in `hits`.
::testing::AssertionResult sameAsFullSweep(const Mesh& mesh, const Vector3& start, const Vector3& end, float radius,
                                           int& hits) {
    const CollisionInfo quick = mesh.collide(start, end, radius);
    const CollisionInfo full = mesh.collideExhaustive(start, end, radius);
    // Two misses agree too, so the callers demand a minimum number of hits to show that real
    // contacts were compared.
    if (full.t < 1.0f) ++hits;
    // Comparing bytes is stricter than ==, which takes -0.0 and 0.0 as equal. It also accepts
    // identical NaNs, which == would not.
    if (std::memcmp(&quick.t, &full.t, sizeof quick.t) == 0 &&
        std::memcmp(&quick.normal, &full.normal, sizeof quick.normal) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "t " << quick.t << " vs " << full.t << " from (" << start.x << ", "
                                         << start.y << ", " << start.z << ") to (" << end.x << ", " << end.y << ", "
                                         << end.z << ") radius " << radius;
}

// Random moves over a table-sized area, some of them on or a reach away from the
// axis-aligned planes at y = 0 and x = 5; returns how many of them hit.
int compareRandomMoves(const Mesh& mesh, int queries, std::mt19937& random) {
    std::uniform_real_distribution<float> place(-0.5f, 11.5f);
    std::uniform_real_distribution<float> step(-1.0f, 1.0f);
    std::uniform_int_distribution<int> snap(0, 3);
    const float radii[] = {kBallRadius, 0.0f, 0.6f};
    int hits = 0;
    for (int i = 0; i < queries; ++i) {
        // Dividing by 6 squeezes the height into about -0.58 to 1.42, close to where the triangles
        // lie.
        Vector3 start{place(random), place(random) / 6.0f - 0.5f, -place(random)};
        // One start in four lies exactly in the floor's plane, and independently one in four is
        // placed beside the wall at x = 5. Rounding decides such cases, so a reject that cuts too
        // closely shows up here.
        if (snap(random) == 0) start.y = 0.0f;
        if (snap(random) == 0) start.x = 5.0f + (kBallRadius - kContactMargin);
        const Vector3 end = start + Vector3(step(random), step(random), step(random));
        const float radius = radii[i % 3];
        EXPECT_TRUE(sameAsFullSweep(mesh, start, end, radius, hits)) << "query " << i;
        // Stops at the first mismatch to keep the output short. A failure from earlier in the same
        // test ends the run as well.
        if (::testing::Test::HasFailure()) return hits;
    }
    return hits;
}

// Vertical moves (the height map's rays, and balls moving straight up or down) at
// random places, exactly on the mesh's corners and edges, and a hair beside them,
// where edge and corner contacts decide; returns how many of them hit.
int compareVerticalMoves(const Mesh& mesh, int queries, std::mt19937& random) {
    std::uniform_real_distribution<float> place(-0.5f, 11.5f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The offsets reach past the contact margin of 0.001, so points fall both inside and outside
    // the thin capsules around edges.
    std::uniform_real_distribution<float> hair(-0.0015f, 0.0015f);
    std::uniform_int_distribution<int> triangleOf(0, mesh.triangleCount() - 1);
    std::uniform_int_distribution<int> cornerOf(0, 2);
    const float radii[] = {0.0f, 0.0f, 0.0f, kBallRadius, 0.6f};
    int hits = 0;
    for (int i = 0; i < queries; ++i) {
        const Triangle& triangle = mesh.triangle(triangleOf(random));
        const Vector3& a = triangle.corners[cornerOf(random)];
        // a and b may be the same corner; the edge cases then fall on that corner or just beside
        // it.
        const Vector3& b = triangle.corners[cornerOf(random)];
        Vector3 point{place(random), 0.0f, -place(random)};
        // The place repeats every 4 queries, the direction every 3 and the radius every 5. These
        // share no factor, so 60 queries in a row go through all their combinations.
        switch (i % 4) {
        case 0: break;                                   // anywhere
        case 1: point = a; break;                        // on a corner
        case 2: point = a + unit(random) * (b - a); break;  // on an edge (to rounding)
        default: point = a + unit(random) * (b - a) + Vector3(hair(random), 0.0f, hair(random));
        }
        // Straight down through everything, down from above to part way, or up.
        Vector3 start{point.x, 4.0f, point.z};
        Vector3 end{point.x, -2.0f, point.z};
        // Ends within 0.0015 of the chosen point's height, where it depends on the margin whether
        // the move registers.
        if (i % 3 == 1) end.y = point.y + hair(random);
        // Turns the move round: upwards from y = -2 to 4.
        if (i % 3 == 2) std::swap(start, end);
        EXPECT_TRUE(sameAsFullSweep(mesh, start, end, radii[i % 5], hits)) << "query " << i;
        if (::testing::Test::HasFailure()) return hits;
    }
    return hits;
}

// collide() may skip a triangle only if it cannot change the answer. One skipped in error would
// show as a later time, or as a normal missing from a sum of ties.
TEST_F(MeshCollisionTest, QuickRejectAnswersBitForBitLikeTheFullSweep) {
    std::mt19937 random(20240611);
    const Mesh mesh(randomTriangles(300, random), nullptr, "rough", 0);
    constexpr int kQueries = 40000;
    EXPECT_GT(compareRandomMoves(mesh, kQueries, random), kQueries / 10);  // plenty of contacts compared
}

// A bumpy floor of cellsX x cellsZ cells (two triangles each) over x 0..11, z 0..-11,
// with a random soup of triangles above it: a large mesh whose tree is deep.
TriangleList bumpyFloorWithSoup(int cellsX, int cellsZ, int soup, std::mt19937& random) {
    std::uniform_real_distribution<float> bump(-0.2f, 0.2f);
    // One height per grid point, row by row: 30 x 30 cells need 31 x 31 heights.
    std::vector<float> heights(static_cast<size_t>((cellsX + 1) * (cellsZ + 1)));
    for (float& h : heights) h = bump(random);
    // Neighbouring cells get the same corner to the last bit, so the floor has no gaps and its
    // shared edges are hit at the same time.
    auto point = [&](int i, int k) {
        return Vector3{11.0f * static_cast<float>(i) / static_cast<float>(cellsX),
                       heights[static_cast<size_t>(k * (cellsX + 1) + i)],
                       -11.0f * static_cast<float>(k) / static_cast<float>(cellsZ)};
    };
    TriangleList triangles = randomTriangles(soup, random);
    for (int k = 0; k < cellsZ; ++k) {
        for (int i = 0; i < cellsX; ++i) {
            // The cell is split along the diagonal from (i, k + 1) to (i + 1, k), with the corners
            // in the order that makes both halves face up.
            triangles.push_back(std::make_unique<Triangle>(point(i, k), point(i, k + 1), point(i + 1, k)));
            triangles.push_back(std::make_unique<Triangle>(point(i + 1, k), point(i, k + 1), point(i + 1, k + 1)));
        }
    }
    return triangles;
}

TEST_F(MeshCollisionTest, TheTreeOfALargeMeshAnswersBitForBitLikeTheFullSweep) {
    std::mt19937 random(777);
    const Mesh mesh(bumpyFloorWithSoup(400, 250, 2000, random), nullptr, "large", 0);  // 200,000 + 2,003
    ASSERT_GT(mesh.triangleCount(), 200000);
    constexpr int kQueries = 300;  // each full sweep of 200,000 triangles takes milliseconds
    EXPECT_GT(compareRandomMoves(mesh, kQueries, random), kQueries / 10);
    // Far fewer vertical moves are made, 100 in all, but more than half must hit, since most of
    // them are aimed at the mesh's corners and edges.
    EXPECT_GT(compareVerticalMoves(mesh, kQueries / 3, random), kQueries / 6);
}

TEST_F(MeshCollisionTest, VerticalMovesOnAndBesideEdgesAndCornersAnswerBitForBitLikeTheFullSweep) {
    std::mt19937 random(31337);
    // Sloped cells of a bumpy floor, and the soup's walls of every slope above it.
    const Mesh mesh(bumpyFloorWithSoup(30, 30, 300, random), nullptr, "rough", 0);
    constexpr int kQueries = 12000;
    EXPECT_GT(compareVerticalMoves(mesh, kQueries, random), kQueries / 2);
}

// Long sloped triangles whose sides lie a hair off the x axis: their frames are built
// from cosines next to 1, where acos is least precise, so their features sit farthest
// from where the frames put them.
TriangleList longTrianglesNearlyAlongX() {
    TriangleList triangles;
    float z = -0.5f;
    // Floats just below 1 are about 6e-8 apart. At 1e-4 the cosine of the turn is 1 - 1e-8 and
    // rounds to 1, while at 4e-4 it is 1 - 1.6e-7 and does not, so the list covers both sides of
    // that step.
    for (const float angle : {0.0f, 1e-5f, 4e-5f, 1e-4f, 2.5e-4f, 4e-4f, 8e-4f, 2e-3f}) {
        for (const float sign : {1.0f, -1.0f}) {
            const Vector3 v0{0.5f, 0.4f, z};
            const Vector3 along{10.0f, 10.0f * angle, 10.0f * angle * sign};
            // The side V0-V2 is the one nearly along x, 10 units long here and 20 in the next
            // triangle. The longer the side, the farther a small error in the angle moves its end.
            triangles.push_back(std::make_unique<Triangle>(v0, v0 + along + Vector3(0.0f, 0.5f, -0.9f), v0 + along));
            triangles.push_back(std::make_unique<Triangle>(v0, v0 + 0.5f * along + Vector3(0.0f, 0.3f, -0.9f),
                                                           v0 + 2.0f * along));
            // The triangles reach about 0.9 towards -z, so steps of 1.1 keep the pairs apart.
            z -= 1.1f;
        }
    }
    return triangles;
}

TEST_F(MeshCollisionTest, VerticalMovesBesideLongSidesNearlyAlongXAnswerBitForBitLikeTheFullSweep) {
    std::mt19937 random(4711);
    const Mesh mesh(longTrianglesNearlyAlongX(), nullptr, "long", 0);
    constexpr int kQueries = 12000;
    EXPECT_GT(compareVerticalMoves(mesh, kQueries, random), kQueries / 4);
}

TEST_F(MeshCollisionTest, ATurnedFlipperTreeFindsTheTrianglesWhereTheyAreNow) {
    std::mt19937 random(5);
    FlipperMesh flipper(randomTriangles(200, random), nullptr, "flipper", 0, {5, 0, -5}, {}, {});
    // The same mesh is turned three times, so a tree that still described an earlier position
    // would disagree with the full sweep.
    for (const float angle : {30.0f, 90.0f, -45.0f}) {
        flipper.rotate(angle, {0, 1, 0});
        SCOPED_TRACE(angle);
        compareRandomMoves(flipper, 3000, random);
    }
}

}  // namespace

namespace {
// The distance to the nearest of all the mesh's triangles, each measured.
float distanceToEveryTriangle(const Mesh& mesh, const Vector3& p) {
    // Starts at infinity so that the first triangle measured replaces it.
    float nearest = INFINITY;
    for (int i = 0; i < mesh.triangleCount(); ++i) {
        const Triangle& t = mesh.triangle(i);
        // Triangles without area are measured too: they never report a contact, but they count for
        // distance.
        nearest = std::min(nearest, length(p - closestPointOnTriangle(p, t.corners[0], t.corners[1], t.corners[2])));
    }
    return nearest;
}
}  // namespace

// The tree's distance is the whole mesh's wherever that is within reach, bit for bit,
// and beyond reach wherever that is not: on a bumpy floor with walls of every slope,
// with a triangle of no area among them, and on a flipper turned about its pivot.
TEST_F(MeshCollisionTest, TheDistanceWithinReachIsTheWholeMeshsDistance) {
    std::mt19937 random(2718);
    TriangleList triangles = bumpyFloorWithSoup(30, 30, 300, random);
    triangles.push_back(std::make_unique<Triangle>(Vector3{5, 0.3f, -5}, Vector3{6, 0.3f, -5}, Vector3{7, 0.3f, -5}));
    const Mesh floor(std::move(triangles), nullptr, "rough", 0);
    FlipperMesh flipper(fixture::flipperBar(fixture::kLeftPivot, fixture::kLeftTip), nullptr, "LeftFlipperMesh", 1,
                        fixture::kLeftPivot, fixture::kLeftTip, fixture::kLeftStrikeCentre);
    flipper.rotate(37.0f, {0.0f, 1.0f, 0.0f});
    // Hides the file's kReach of 0.499. This is the ball's whole radius, with no margin taken off.
    constexpr float kReach = 0.21f;
    // The floor ends at z = -11 while points go down to -20, so many of them lie beyond reach and
    // test the other branch.
    std::uniform_real_distribution<float> x(0.0f, 11.0f), y(0.0f, 1.0f), z(-20.0f, 0.0f), near(-1.0f, 1.0f);
    int within = 0;
    for (int k = 0; k < 4000; ++k) {
        const bool atFlipper = k % 2 == 1;
        const Mesh& mesh = atFlipper ? static_cast<const Mesh&>(flipper) : floor;
        // Points round the flipper stay within 2 units of the pivot in x, 1 in z and 0 to 0.5
        // above it, so that enough of them come within reach.
        const Vector3 p = atFlipper ? fixture::kLeftPivot + Vector3{2 * near(random), 0.25f + near(random) / 4, near(random)}
                                    : Vector3{x(random), y(random), z(random)};
        const float all = distanceToEveryTriangle(mesh, p);
        const float tree = mesh.distanceWithin(p, kReach);
        // A distance equal to the reach still counts as within and must come back exactly.
        if (all <= kReach) {
            ++within;
            ASSERT_EQ(std::memcmp(&all, &tree, sizeof all), 0) << k << ": " << all << " against " << tree;
        } else {
            ASSERT_GT(tree, kReach) << k;
        }
    }
    // At least a tenth of the 4000 points must have taken the exact comparison.
    EXPECT_GT(within, 400);
}
