// Mesh::collide: the swept-sphere query of one mesh. Box pre-test, then the face,
// three edges and three corners of every triangle the mesh's tree finds near the move,
// each kind with its own earliest time and normal sum (collision/MeshCollision.h),
// then the choice between the kinds.

#include <cassert>
#include <algorithm>
#include <cmath>

#include "collision/ClosestPoint.h"
#include "collision/CollisionTolerances.h"
#include "collision/MeshCollision.h"
#include "table/Mesh.h"

float Mesh::distanceWithin(const Vector3& p, float reach) const {
    const MoveBounds near(p, p, reach, kRejectSlack);
    triangleTree.collect(near, candidates);
    float nearest = INFINITY;
    const auto measure = [&](int i) {
        const size_t first = 3 * static_cast<size_t>(i);
        const Vector3 closest = closestPointOnTriangle(p, vertexRecords[first].position,
                                                       vertexRecords[first + 1].position,
                                                       vertexRecords[first + 2].position);
        nearest = std::min(nearest, length(p - closest));
    };
    for (const int i : candidates) measure(i);
    for (const int i : unswept) measure(i);
    return nearest;
}

CollisionInfo Mesh::collide(const Vector3& start, const Vector3& end, float radius) const {
    return sweepTriangles(start, end, radius, QuickReject::on);
}

CollisionInfo Mesh::collideExhaustive(const Vector3& start, const Vector3& end, float radius) const {
    return sweepTriangles(start, end, radius, QuickReject::off);
}

CollisionInfo Mesh::sweepTriangles(const Vector3& start, const Vector3& end, float radius,
                                   QuickReject reject) const {
    // Contract (checked in debug builds): a ball or a ray, never a negative radius.
    assert(std::isfinite(radius) && radius >= 0.0f);
    if (!mayHit(start, end)) return CollisionInfo{};

    // A contact needs the centre within |reach| of the triangle (reach is negative for
    // the radius-0 ray, whose capsules and spheres still have |reach|).
    const MoveBounds move(start, end, std::fabs(radius - kContactMargin), kRejectSlack);
    TriangleSweep sweep{start, end, end - start, radius, {}, {}, {}};
    // Each kind visits its records in array order (faces i, edges and corners 3i..3i+2),
    // so sweeping triangle by triangle gives each kind the same sequence as separate
    // loops; a triangle the quick reject skips would have answered 1.0 from all seven
    // sweeps, and so would a feature that reachableFeatures() leaves out: a 1.0 changes
    // no earliest contact. The tree hands its triangles over in ascending order, so the
    // order-dependent sums are formed as in the full scan.
    if (reject == QuickReject::on) {
        triangleTree.collect(move, candidates);
        for (const int i : candidates) {
            const float approach = dot(bounds[static_cast<size_t>(i)].normal, sweep.motion);
            const unsigned features = reachableFeatures(i, move, approach);
            // A triangle with nothing to sweep needs no frames: they are not built for it.
            if (features != 0 && readyToSweep(i)) sweepTriangle(i, sweep, approach, features);
        }
    } else {
        for (int i = 0; i < triangleCount(); ++i) {
            if (readyToSweep(i)) {
                sweepTriangle(i, sweep, dot(bounds[static_cast<size_t>(i)].normal, sweep.motion), kEveryFeature);
            }
        }
    }
    sweep.faces.finish();
    sweep.edges.finish();
    sweep.corners.finish();
    return chooseContact(sweep.faces, sweep.edges, sweep.corners);
}

unsigned Mesh::reachableFeatures(int i, const MoveBounds& move, float approach) const {
    const size_t first = 3 * static_cast<size_t>(i);
    unsigned features = move.vertical ? featuresNearVerticalMove(vertexRecords[first].position,
                                                                 vertexRecords[first + 1].position,
                                                                 vertexRecords[first + 2].position,
                                                                 bounds[static_cast<size_t>(i)], move)
                                      : kEveryFeature;
    // An edge answers only a motion against its triangle's normal, a corner also one
    // along its plane: the same comparisons as the sweeps' own, on the same number.
    if (!(approach < 0.0f)) features &= ~(edgeFeature(0) | edgeFeature(1) | edgeFeature(2));
    if (!(approach <= 0.0f)) features &= ~(cornerFeature(0) | cornerFeature(1) | cornerFeature(2));
    return features;
}

void Mesh::sweepTriangle(int i, TriangleSweep& sweep, float approach, unsigned features) const {
    const Vector3& start = sweep.start;
    const Vector3& end = sweep.end;
    const Vector3& normal = bounds[static_cast<size_t>(i)].normal;
    if ((features & kFaceFeature) != 0) {
        const FaceRecord& face = faceRecords[static_cast<size_t>(i)];
        sweep.faces.add(
            faceSweep(start.transformPoint(face.toLocal), end.transformPoint(face.toLocal), face, sweep.radius), normal);
    }

    const size_t first = 3 * static_cast<size_t>(i);
    for (int k = 0; k < 3; ++k) {
        if ((features & edgeFeature(k)) == 0) continue;
        const EdgeRecord& edge = edgeRecords[first + static_cast<size_t>(k)];
        sweep.edges.add(edgeSweep(start.transformPoint(edge.toLocal), end.transformPoint(edge.toLocal), edge,
                                  sweep.radius, approach),
                        normal);
    }
    for (int k = 0; k < 3; ++k) {
        if ((features & cornerFeature(k)) == 0) continue;
        sweep.corners.add(vertexSweep(start, end, vertexRecords[first + static_cast<size_t>(k)], sweep.radius, approach),
                          normal);
    }
}
