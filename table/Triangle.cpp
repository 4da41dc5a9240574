#include "table/Triangle.h"

#include <cmath>

#include "collision/CollisionFrames.h"

namespace {

// Corners whose angle at V0 has a sine below this are collinear up to float rounding
// (about 1e-7 for truly collinear corners): the triangle has no usable plane. No real
// table triangle comes near it (1e-6 is a 0.00006 degree corner).
constexpr float kCollinearSine = 1e-6f;

bool spansNoArea(const Vector3 corners[3]) {
    const Vector3 side1 = corners[1] - corners[0];
    const Vector3 side2 = corners[2] - corners[0];
    return !(length(cross(side2, side1)) > kCollinearSine * length(side1) * length(side2));
}

bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isFinite(const float m[16]) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) return false;
    }
    return true;
}

bool isFinite(const FaceRecord& face) {
    return isFinite(face.corners[0]) && isFinite(face.corners[1]) && isFinite(face.corners[2]) &&
           isFinite(face.toLocal);
}

bool isFinite(const EdgeRecord& edge) {
    return isFinite(edge.ends[0]) && isFinite(edge.ends[1]) && isFinite(edge.toLocal);
}

}  // namespace

Triangle::Triangle(const Vector3& v0, const Vector3& v1, const Vector3& v2) : corners{v0, v1, v2} {
    rebuildFrames();
    computeNormal();
}

void Triangle::rebuildFrames() {
    degenerate = hasZeroArea();
    if (!degenerate) {
        faceRecord = buildFaceRecord(corners, this);
        for (int i = 0; i < 3; ++i) edgeRecords[i] = buildEdgeRecord(corners, this, i);
        degenerate = !isFinite(faceRecord) || !isFinite(edgeRecords[0]) || !isFinite(edgeRecords[1]) ||
                     !isFinite(edgeRecords[2]);
    }
    if (degenerate) {
        // Neutral records that no sweep is ever run on: nothing here may be NaN.
        faceRecord = FaceRecord{};
        faceRecord.owner = this;
        for (EdgeRecord& edge : edgeRecords) {
            edge = EdgeRecord{};
            edge.owner = this;
        }
    }
}

void Triangle::computeNormal() {
    // A zero-area triangle's cross product is (nearly) zero: its normal is (0,0,0).
    normal = hasZeroArea() ? Vector3{} : normalized(cross(corners[2] - corners[0], corners[1] - corners[0]));
}

bool Triangle::hasZeroArea() const { return spansNoArea(corners); }

std::array<VertexRecord, 3> Triangle::vertexRecords() const {
    return {VertexRecord{corners[0], this}, VertexRecord{corners[1], this}, VertexRecord{corners[2], this}};
}
