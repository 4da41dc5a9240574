/*
 * Keeps a flipper's triangles, tip and outline in step while the arm turns about a fixed pivot.
 * The constructor saves the corners as built; each turn then works on the corners the last one
 * left, so rounding adds up until the saved copy is put back. Turned or restored corners pass
 * through cornersTurned(), while a return to rest does its own fuller rebuild.
 */
#include "flippers/FlipperMesh.h"

#include <iterator>

#include "math/Matrix4.h"

namespace {

// p turned by the matrix about the centre c.
Vector3 turnAbout(const Matrix4& turn, const Vector3& c, const Vector3& p) { return (p - c).transformPoint(turn.m) + c; }

}  // namespace

FlipperMesh::FlipperMesh(TriangleList meshTriangles, Material* material, std::string name, int index,
                         const Vector3& pivot, const Vector3& tip, const Vector3& strikeCentre)
    : Mesh(std::move(meshTriangles), material, std::move(name), index),
      pivotPoint(pivot),
      tipPoint(tip),
      strikePoint(strikeCentre),
      restTip(tip) {
    // Reads the base class's list, since the parameter was moved from above.
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        restCorners.insert(restCorners.end(), std::begin(triangle->corners), std::end(triangle->corners));
    }
    buildOutline();
}

void FlipperMesh::returnToRest() {
    size_t next = 0;
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        // Relies on the triangles keeping the number and order they had at construction; nothing
        // checks the index.
        for (Vector3& corner : triangle->corners) corner = restCorners[next++];
        triangle->rebuildFrames();
        triangle->computeNormal();
    }
    tipPoint = restTip;
    rebuildCollisionArrays();
    buildOutline();
}

bool FlipperMesh::mayHit(const Vector3& /*start*/, const Vector3& /*end*/) const {
    // The box was taken before the first turn: a turning flipper is always searched.
    return true;
}

void FlipperMesh::rotate(float angle, const Vector3& axis) {
    const Matrix4 turn = Matrix4{}.rotated(angle, axis);
    // With a vertical axis heights stay unchanged: for pivot (2,1,5), half a turn takes corner
    // (3,1,5) to (1,1,5).
    const Vector3 centre{pivotPoint.x, 0.0f, pivotPoint.z};
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        for (Vector3& corner : triangle->corners) corner = turnAbout(turn, centre, corner);
    }
    tipPoint = turnAbout(turn, centre, tipPoint);
    cornersTurned();
}

void FlipperMesh::copyCorners(std::vector<Vector3>& out) const {
    out.clear();
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        out.insert(out.end(), std::begin(triangle->corners), std::end(triangle->corners));
    }
}

bool FlipperMesh::placeCorners(const std::vector<Vector3>& corners, const Vector3& tip) {
    // Checked before the first write, so a refused call leaves the pose whole.
    if (corners.size() != restCorners.size()) return false;
    auto next = corners.begin();
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        for (Vector3& corner : triangle->corners) corner = *next++;
    }
    tipPoint = tip;
    cornersTurned();
    return true;
}

void FlipperMesh::cornersTurned() {
    for (const std::unique_ptr<Triangle>& triangle : triangles) triangle->computeNormal();
    cornersMoved();
    // overlaps() and pushedOut() measure against this outline, and would use the old pose without
    // it.
    buildOutline();
}

Vector3 FlipperMesh::rotatePoint(float angle, const Vector3& axis, const Vector3& point) const {
    return turnAbout(Matrix4{}.rotated(angle, axis), Vector3{pivotPoint.x, 0.0f, pivotPoint.z}, point);
}
