#include "collision/CollisionFrames.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "collision/FrameTurn.h"
#include "math/Matrix4.h"

namespace {

// The factor of a turn, worked out once for the frame's two uses of it.
std::optional<Matrix4> factorOf(const FrameTurn& turn) { return Matrix4::rotation(turn.angle, turn.axis); }

Vector3 negated(const Vector3& v) { return {-v.x, -v.y, -v.z}; }

void store(const Matrix4& matrix, float out[16]) { std::copy(std::begin(matrix.m), std::end(matrix.m), out); }

}  // namespace

FaceRecord buildFaceRecord(const Vector3 (&corners)[3], const Triangle* owner) {
    const Vector3& v0 = corners[0];
    Vector3 c1 = corners[1] - v0;
    Vector3 c2 = corners[2] - v0;

    // Turn V2 - V0 onto +x.
    const std::optional<Matrix4> first = factorOf(alignWithPlusX(c2));
    const Matrix4 firstTurn = Matrix4::turn(first);
    c1 = rotateDirection(firstTurn.m, c1);
    c2 = rotateDirection(firstTurn.m, c2);
    c2.y = 0.0f;
    c2.z = 0.0f;

    // Then about x, V1 into the half-plane y = 0, z >= 0.
    const std::optional<Matrix4> second = factorOf(turnIntoUpperHalfPlane(c1));
    const Matrix4 secondTurn = Matrix4::turn(second);
    c1 = rotateDirection(secondTurn.m, c1);
    c1.y = 0.0f;

    FaceRecord record;
    store(secondTurn.rotated(first).translated(negated(v0)), record.toLocal);
    record.corners[0] = Vector3{};
    record.corners[1] = c1;
    record.corners[2] = c2;
    record.owner = owner;
    return record;
}

EdgeRecord buildEdgeRecord(const Vector3 (&corners)[3], const Triangle* owner, int which) {
    // Start and end corner of edges 0, 1, 2: V0->V1, V2->V1, V2->V0.
    static constexpr int kStart[3] = {0, 2, 2};
    static constexpr int kEnd[3] = {1, 1, 0};
    const Vector3& start = corners[kStart[which]];
    Vector3 s = corners[kEnd[which]] - start;

    const Matrix4 turn = Matrix4::turn(factorOf(alignWithPlusX(s)));
    s = rotateDirection(turn.m, s);
    s.y = 0.0f;
    s.z = 0.0f;

    EdgeRecord record;
    store(turn.translated(negated(start)), record.toLocal);
    record.ends[0] = Vector3{};
    record.ends[1] = s;
    record.owner = owner;
    return record;
}
