/*
 * Builds triangles and checks the face and edge frames made for them. Hand-picked shapes come
 * first: a record's local corners must be what its toLocal makes of the world corners, with the
 * exact zeros that put the feature on the local axes. Zero-area triangles must keep finite,
 * neutral records. At the end, seeded random triangles are compared bit for bit with frames
 * composed on the GL matrix stack, which is why the fixture makes a GL context current before a
 * test runs.
 */
#include "collision/CollisionFrames.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "support/GlContext.h"
#include "support/GlStackFrames.h"
#include "table/Triangle.h"

namespace {

constexpr float kTolerance = 1e-5f;  // float rounding of a few matrix products at table scale

class CollisionFramesTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGlContext(); }
};

void expectNear(const Vector3& expected, const Vector3& actual) {
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTolerance);
}

// The order of the corners matters: swapping two of them flips the normal and changes which edge
// gets which record.
struct Corners {
    const char* what;
    Vector3 v0, v1, v2;
};

// Triangles that reach every branch of the frame builders.
const Corners kTriangles[] = {
    {"V2 - V0 along +x", {1, 2, 3}, {2, 2, 4}, {3, 2, 3}},
    {"V2 - V0 along -x, a length whose reciprocal rounds low", {1.7f, 0, 0}, {1, 0, 1}, {0, 0, 0}},
    {"V1 - V0 below after the first turn", {0, 0, 0}, {0.5f, -1, 0}, {1, 0, 0}},
    {"a tilted wall", {0.3f, 0.1f, -4.2f}, {1.9f, 0.8f, -5.1f}, {2.2f, -0.4f, -3.3f}},
    {"a floor facing up", {0, 0, 0}, {0, 0, -1}, {1, 0, 0}},
    {"an edge along -x for V2 -> V0", {0, 0, 0}, {0.5f, 0.3f, 1}, {1.7f, 0, 0}},
};

// V0 must sit at the local origin, V2 on +x and V1 in the half-plane y = 0, z >= 0. For the first
// triangle V2 - V0 = (2, 0, 0) and V1 - V0 = (1, 0, 1), which already fit, so those are its local
// corners.
TEST_F(CollisionFramesTest, FaceFrameHoldsTheCornersInItsPlane) {
    for (const Corners& c : kTriangles) {
        SCOPED_TRACE(c.what);
        const Triangle triangle(c.v0, c.v1, c.v2);
        const FaceRecord& face = triangle.faceRecord;
        EXPECT_EQ(&triangle, face.owner);
        EXPECT_EQ(Vector3(), face.corners[0]);
        EXPECT_EQ(0.0f, face.corners[1].y);
        EXPECT_GE(face.corners[1].z, 0.0f);
        EXPECT_EQ(0.0f, face.corners[2].y);
        EXPECT_EQ(0.0f, face.corners[2].z);
        EXPECT_NEAR(length(c.v2 - c.v0), face.corners[2].x, kTolerance);
        // Ties the two halves of the record together: the stored local corners and the matrix that
        // brings a moving ball into the same frame.
        for (int i = 0; i < 3; ++i) expectNear(face.corners[i], triangle.corners[i].transformPoint(face.toLocal));
        // The normal points along local -y: the frame's rotation takes it there.
        const float* m = face.toLocal;
        const Vector3 n = triangle.normal;
        // The matrix is column-major, so m[0], m[4], m[8] make the first row. The translation in
        // m[12] to m[14] is left out because a direction has no position.
        expectNear({0, -1, 0}, {m[0] * n.x + m[4] * n.y + m[8] * n.z, m[1] * n.x + m[5] * n.y + m[9] * n.z,
                                m[2] * n.x + m[6] * n.y + m[10] * n.z});
    }
}

TEST_F(CollisionFramesTest, EdgeFramesRunAlongPlusX) {
    // Edge i runs from corner kStart[i] to corner kEnd[i], so edges 1 and 2 both start at V2.
    static constexpr int kStart[3] = {0, 2, 2};
    static constexpr int kEnd[3] = {1, 1, 0};
    for (const Corners& c : kTriangles) {
        SCOPED_TRACE(c.what);
        const Triangle triangle(c.v0, c.v1, c.v2);
        for (int i = 0; i < 3; ++i) {
            const EdgeRecord& edge = triangle.edgeRecords[i];
            const Vector3 start = triangle.corners[kStart[i]];
            const Vector3 end = triangle.corners[kEnd[i]];
            EXPECT_EQ(&triangle, edge.owner);
            // The zeros are compared without tolerance: an edge that does not start at the origin
            // and end on the x axis is what the edge sweep refuses by ending the process.
            EXPECT_EQ(Vector3(), edge.ends[0]);
            EXPECT_EQ(0.0f, edge.ends[1].y);
            EXPECT_EQ(0.0f, edge.ends[1].z);
            EXPECT_NEAR(length(end - start), edge.ends[1].x, kTolerance);
            expectNear(edge.ends[0], start.transformPoint(edge.toLocal));
            expectNear(edge.ends[1], end.transformPoint(edge.toLocal));
        }
    }
}

TEST_F(CollisionFramesTest, AlignedTrianglesTurnOnlyAboutY) {
    // V2 - V0 on +x and V1 already in the upper half-plane: no turn at all.
    const Triangle along(Vector3(0, 0, 0), Vector3(1, 0, 1), Vector3(2, 0, 0));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Comparing bytes also tells -0.0 from 0.0, so the matrix has to be the plain identity.
    EXPECT_EQ(0, std::memcmp(identity, along.faceRecord.toLocal, sizeof identity));

    // V2 - V0 on -x: half a turn about y (x -> -x, z -> -z) and, with V1 then in the
    // upper half-plane, nothing more.
    const Triangle against(Vector3(0, 0, 0), Vector3(-1, 0, -1), Vector3(-2, 0, 0));
    const float* m = against.faceRecord.toLocal;
    EXPECT_NEAR(-1.0f, m[0], kTolerance);
    EXPECT_NEAR(1.0f, m[5], kTolerance);
    EXPECT_NEAR(-1.0f, m[10], kTolerance);
    expectNear({1, 0, 1}, against.faceRecord.corners[1]);
}

TEST_F(CollisionFramesTest, NegativeYCornerTurnsAboutMinusX) {
    // After the first (identity) turn corner 1 is (0.5, -1, 0): a quarter turn about -x.
    const Triangle triangle(Vector3(0, 0, 0), Vector3(0.5f, -1, 0), Vector3(1, 0, 0));
    // x stays 0.5 and y = -1 becomes z = 1, which lifts V1 into the upper half-plane.
    expectNear({0.5f, 0, 1}, triangle.faceRecord.corners[1]);
    const float* m = triangle.faceRecord.toLocal;
    // Turning about -x by 90 degrees: local z = -world y.
    EXPECT_NEAR(-1.0f, m[6], kTolerance);
}

TEST_F(CollisionFramesTest, BuildsLeaveTheModelViewMatrixAsFound) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // A matrix other than the identity makes a builder that resets the matrix show up; the stack
    // depth catches a push without its pop.
    glTranslatef(1, 2, 3);
    glRotatef(30, 0, 1, 0);
    float before[16];
    float after[16];
    GLint depthBefore = 0;
    GLint depthAfter = 0;
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    const Triangle triangle(Vector3(0.3f, 0.1f, -4.2f), Vector3(1.9f, 0.8f, -5.1f), Vector3(2.2f, -0.4f, -3.3f));
    buildFaceRecord(triangle.corners, &triangle);
    buildEdgeRecord(triangle.corners, &triangle, 1);
    // Read before this test's own pop, so both pairs of readings belong to the same stack level.
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glPopMatrix();
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
    EXPECT_EQ(depthBefore, depthAfter);
}

bool isFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

TEST_F(CollisionFramesTest, ZeroAreaTrianglesKeepNeutralFiniteRecords) {
    // In the last row the sides are (0.3, 0.6, 0.9) and twice that, but rounding can leave their
    // cross product slightly off zero. Only a threshold relative to the side lengths catches such
    // a case.
    const Corners kFlat[] = {
        {"two equal corners", {1, 0, -1}, {1, 0, -1}, {2, 0, -3}},
        {"all three equal", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {"collinear, exact", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
        {"collinear, rounded", {0.1f, 0.2f, 0.3f}, {0.4f, 0.8f, 1.2f}, {0.7f, 1.4f, 2.1f}},
    };
    for (const Corners& c : kFlat) {
        SCOPED_TRACE(c.what);
        const Triangle triangle(c.v0, c.v1, c.v2);
        EXPECT_TRUE(triangle.isDegenerate());
        EXPECT_EQ(Vector3(), triangle.normal);
        EXPECT_TRUE(isFinite(triangle.faceRecord.toLocal, 16));
        EXPECT_TRUE(isFinite(&triangle.faceRecord.corners[0].x, 9));
        for (const EdgeRecord& edge : triangle.edgeRecords) {
            EXPECT_TRUE(isFinite(edge.toLocal, 16));
            EXPECT_EQ(Vector3(), edge.ends[1]);
        }
    }
    EXPECT_FALSE(Triangle(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(1, 0, 0)).isDegenerate());
}

// A random triangle: corners anywhere on a table-sized field, sides from a thousandth
// to a hundred units, often with sides along a coordinate axis or plane (each side
// component zero now and then), as walls, floors and flippers have them.
std::unique_ptr<Triangle> randomTriangle(std::mt19937& random) {
    std::uniform_real_distribution<float> place(-20.0f, 20.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-10, 6);
    const Vector3 v0{place(random), place(random), place(random)};
    Vector3 sides[2];
    for (Vector3& side : sides) {
        // A component is at most 2^6 = 64 in size, so a side is at most about 111 long. All three
        // components are zero for about one side in 64, which makes a few triangles degenerate.
        for (int i = 0; i < 3; ++i) side[i] = random() % 4 == 0 ? 0.0f : std::ldexp(unit(random), exponent(random));
    }
    return std::make_unique<Triangle>(v0, v0 + sides[0], v0 + sides[1]);
}

TEST_F(CollisionFramesTest, RandomTrianglesGetTheFramesGlComposes) {
    loadGameCamera();
    // The fixed seed repeats the same triangles, so a number in a failure message can be found
    // again.
    std::mt19937 random(7);
    int built = 0;
    for (int n = 0; n < 20000; ++n) {
        const std::unique_ptr<Triangle> made = randomTriangle(random);
        const Triangle& triangle = *made;
        // What the builders give, whether or not the triangle then keeps it.
        ASSERT_TRUE(sameBits(glFaceRecord(triangle), buildFaceRecord(triangle.corners, &triangle))) << "triangle " << n;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(sameBits(glEdgeRecord(triangle, i), buildEdgeRecord(triangle.corners, &triangle, i))) << "triangle " << n << " edge " << i;
        }
        if (!triangle.isDegenerate()) ++built;
    }
    // Guards the generator: if most triangles had no area, the comparison would say little about
    // frames that sweeps use.
    EXPECT_GT(built, 15000);
}

}  // namespace
