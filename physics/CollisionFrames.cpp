#include "physics/CollisionFrames.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "table/Triangle.h"

namespace {

// Radians to degrees as the game has always converted them (single precision; not
// exactly 180/pi).
constexpr float kDegreesPerRadian = 57.295826f;

const Vector3 kPlusX{1.0f, 0.0f, 0.0f};
const Vector3 kYAxis{0.0f, 1.0f, 0.0f};

// A glRotatef turn: angle in degrees about axis.
struct Turn {
    float angle = 0.0f;
    Vector3 axis = kYAxis;
};

// The matrix of one rotation, read back from GL (the caller has pushed the stack).
void readRotation(const Turn& turn, float out[16]) {
    glLoadIdentity();
    glRotatef(turn.angle, turn.axis.x, turn.axis.y, turn.axis.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, out);
}

// A direction through the upper-left 3x3 block of a column-major matrix.
Vector3 rotateDirection(const float m[16], const Vector3& v) {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// The turn that brings the non-zero direction s onto +x.
Turn alignWithPlusX(const Vector3& s) {
    const Vector3 p = s / length(s);
    // A direction with no y or z is already on the x axis. Deciding this on y and z
    // rather than on p.x == +-1 matters: s.x * (1 / |s|) can round to 0.99999994, and
    // the general turn then has no axis and would leave a -x edge pointing backwards.
    if (p.y == 0.0f && p.z == 0.0f) return {p.x > 0.0f ? 0.0f : 180.0f, kYAxis};
    // Rounding can push the cosine a hair past 1; acos would then give NaN.
    const float cosine = std::clamp(dot(p, kPlusX), -1.0f, 1.0f);
    return {std::acos(cosine) * kDegreesPerRadian, normalized(cross(p, kPlusX))};
}

// Corner 1 after the first turn, turned about x into the half-plane y = 0, z >= 0.
Turn turnIntoUpperHalfPlane(const Vector3& c1) {
    const Vector3 q{0.0f, c1.y, c1.z};
    const float angle = std::acos(q.z / length(q)) * kDegreesPerRadian;
    return {angle, c1.y < 0.0f ? Vector3{-1.0f, 0.0f, 0.0f} : kPlusX};
}

}  // namespace

FaceRecord buildFaceRecord(const Triangle& triangle) {
    const Vector3& v0 = triangle.corners[0];
    Vector3 c1 = triangle.corners[1] - v0;
    Vector3 c2 = triangle.corners[2] - v0;
    float m[16];

    glPushMatrix();
    const Turn first = alignWithPlusX(c2);
    readRotation(first, m);
    c1 = rotateDirection(m, c1);
    c2 = rotateDirection(m, c2);
    c2.y = 0.0f;
    c2.z = 0.0f;

    const Turn second = turnIntoUpperHalfPlane(c1);
    readRotation(second, m);
    c1 = rotateDirection(m, c1);
    c1.y = 0.0f;

    FaceRecord record;
    glLoadIdentity();
    glRotatef(second.angle, second.axis.x, second.axis.y, second.axis.z);
    glRotatef(first.angle, first.axis.x, first.axis.y, first.axis.z);
    glTranslatef(-v0.x, -v0.y, -v0.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, record.toLocal);
    glPopMatrix();

    record.corners[0] = Vector3{};
    record.corners[1] = c1;
    record.corners[2] = c2;
    record.owner = &triangle;
    return record;
}

EdgeRecord buildEdgeRecord(const Triangle& triangle, int which) {
    // Start and end corner of edges 0, 1, 2: V0->V1, V2->V1, V2->V0.
    static constexpr int kStart[3] = {0, 2, 2};
    static constexpr int kEnd[3] = {1, 1, 0};
    const Vector3& start = triangle.corners[kStart[which]];
    Vector3 s = triangle.corners[kEnd[which]] - start;
    float m[16];

    glPushMatrix();
    const Turn turn = alignWithPlusX(s);
    readRotation(turn, m);
    s = rotateDirection(m, s);
    s.y = 0.0f;
    s.z = 0.0f;

    EdgeRecord record;
    glLoadIdentity();
    glRotatef(turn.angle, turn.axis.x, turn.axis.y, turn.axis.z);
    glTranslatef(-start.x, -start.y, -start.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, record.toLocal);
    glPopMatrix();

    record.ends[0] = Vector3{};
    record.ends[1] = s;
    record.owner = &triangle;
    return record;
}
