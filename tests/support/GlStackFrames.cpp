/*
 * Builds face and edge records by running their turns through OpenGL's own matrix stack, and
 * compares records and matrices bit for bit. The record builders get each turn's angle and axis
 * from alignWithPlusX and turnIntoUpperHalfPlane, turn the side vectors with matrices read back
 * from GL, then have GL compose the whole toLocal matrix in one go. The sameBits overloads report
 * the first difference they meet. A current GL context is needed for all but the comparisons.
 */
#include "support/GlStackFrames.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "table/Triangle.h"
#include "view/Camera.h"

namespace {

Matrix4 readModelView() {
    Matrix4 matrix;
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.m);
    return matrix;
}

Matrix4 glRotation(const FrameTurn& turn) { return glRotation(turn.angle, turn.axis); }

// The floats one after another, compared by their bits (so -0 differs from 0). Two
// NaNs count as the same whatever their sign and payload, which differ with the order
// the compiler gives an operation's operands: a frame with a NaN is never kept.
testing::AssertionResult sameFloats(const char* what, const float* expected, const float* actual, int count) {
    for (int i = 0; i < count; ++i) {
        if (std::isnan(expected[i]) && std::isnan(actual[i])) continue;
        if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0) {
            // Hexfloat shows the exact value, so two floats that differ only in the last bit do
            // not print alike.
            return testing::AssertionFailure() << what << " float " << i << ": expected " << std::hexfloat
                                               << expected[i] << ", got " << actual[i];
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult sameVectors(const char* what, const Vector3* expected, const Vector3* actual, int count) {
    for (int i = 0; i < count; ++i) {
        const float e[3] = {expected[i].x, expected[i].y, expected[i].z};
        const float a[3] = {actual[i].x, actual[i].y, actual[i].z};
        testing::AssertionResult same = sameFloats(what, e, a, 3);
        if (!same) return same << " of vector " << i;
    }
    return testing::AssertionSuccess();
}

}  // namespace

// The modelview stack must be the selected one: the push, load and rotate act on the current
// matrix mode, while readModelView reads the modelview matrix. The caller's matrix is back in
// place on return.
Matrix4 glRotation(float degrees, const Vector3& axis) {
    glPushMatrix();
    glLoadIdentity();
    glRotatef(degrees, axis.x, axis.y, axis.z);
    const Matrix4 matrix = readModelView();
    glPopMatrix();
    return matrix;
}

Matrix4 glTurnsAndShift(std::initializer_list<FrameTurn> turns, const Vector3& offset) {
    glPushMatrix();
    glLoadIdentity();
    // GL multiplies each new matrix on the right, so a point meets the last call first: it is
    // shifted by the offset, then turned by the last turn in the list, and by the first turn at
    // the end.
    for (const FrameTurn& turn : turns) glRotatef(turn.angle, turn.axis.x, turn.axis.y, turn.axis.z);
    glTranslatef(offset.x, offset.y, offset.z);
    const Matrix4 matrix = readModelView();
    glPopMatrix();
    return matrix;
}

// Moves corner 0 to the origin, turns corner 2 onto the X axis, then turns corner 1 into the plane
// y = 0. The record points at the triangle, which must outlive it.
FaceRecord glFaceRecord(const Triangle& triangle) {
    const Vector3& v0 = triangle.corners[0];
    Vector3 c1 = triangle.corners[1] - v0;
    Vector3 c2 = triangle.corners[2] - v0;
    const FrameTurn first = alignWithPlusX(c2);
    const Matrix4 firstTurn = glRotation(first);
    c1 = rotateDirection(firstTurn.m, c1);
    c2 = rotateDirection(firstTurn.m, c2);
    // After the turn only rounding residue is left in y and z, so they are set to exact zeros. c2
    // is not turned again, so the second turn has to leave the X axis where it is.
    c2.y = 0.0f;
    c2.z = 0.0f;
    const FrameTurn second = turnIntoUpperHalfPlane(c1);
    c1 = rotateDirection(glRotation(second).m, c1);
    c1.y = 0.0f;

    FaceRecord record;
    // Listed second before first because the last one listed acts first. A triangle with v0 = (1,
    // 2, 3) gets the shift (-1, -2, -3), which takes v0 to the origin.
    const Matrix4 toLocal = glTurnsAndShift({second, first}, {-v0.x, -v0.y, -v0.z});
    std::copy(std::begin(toLocal.m), std::end(toLocal.m), record.toLocal);
    record.corners[1] = c1;
    record.corners[2] = c2;
    record.owner = &triangle;
    return record;
}

EdgeRecord glEdgeRecord(const Triangle& triangle, int which) {
    // Edge 0 runs from corner 0 to 1, edge 1 from 2 to 1 and edge 2 from 2 to 0. The direction
    // matters, as the start becomes the local origin; which must be 0, 1 or 2.
    static constexpr int kStart[3] = {0, 2, 2};
    static constexpr int kEnd[3] = {1, 1, 0};
    const Vector3& start = triangle.corners[kStart[which]];
    Vector3 s = triangle.corners[kEnd[which]] - start;
    const FrameTurn turn = alignWithPlusX(s);
    s = rotateDirection(glRotation(turn).m, s);
    s.y = 0.0f;
    s.z = 0.0f;

    EdgeRecord record;
    const Matrix4 toLocal = glTurnsAndShift({turn}, {-start.x, -start.y, -start.z});
    std::copy(std::begin(toLocal.m), std::end(toLocal.m), record.toLocal);
    record.ends[1] = s;
    record.owner = &triangle;
    return record;
}

void loadGameCamera() {
    glMatrixMode(GL_MODELVIEW);
    Camera::instance().apply();
}

testing::AssertionResult sameBits(const Matrix4& expected, const Matrix4& actual) {
    return sameFloats("matrix", expected.m, actual.m, 16);
}

// Owners are compared by address, so both records must come from the same Triangle object, not
// from equal copies.
testing::AssertionResult sameBits(const FaceRecord& expected, const FaceRecord& actual) {
    if (expected.owner != actual.owner) return testing::AssertionFailure() << "face owner";
    const testing::AssertionResult corners = sameVectors("face corner", expected.corners, actual.corners, 3);
    return corners ? sameFloats("face toLocal", expected.toLocal, actual.toLocal, 16) : corners;
}

testing::AssertionResult sameBits(const EdgeRecord& expected, const EdgeRecord& actual) {
    if (expected.owner != actual.owner) return testing::AssertionFailure() << "edge owner";
    const testing::AssertionResult ends = sameVectors("edge end", expected.ends, actual.ends, 2);
    return ends ? sameFloats("edge toLocal", expected.toLocal, actual.toLocal, 16) : ends;
}
