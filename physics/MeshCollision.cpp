// Mesh::collide: the swept-sphere query of one mesh. Box pre-test, then every
// triangle's face, three edges and three corners, each kind with its own earliest
// time and normal sum, then the choice between the kinds.

#include "physics/MeshCollision.h"

#include <cmath>
#include <iostream>

#include "platform/DebugChannel.h"
#include "platform/Process.h"
#include "table/Mesh.h"

namespace {

constexpr float kNoContact = 1.0f;

// Contacts of one kind closer in time than this (fraction of the segment) are one
// contact: their normals are summed.
constexpr float kTieWindow = 0.001f;

// Where a tie's normals cancel exactly there is no direction to take: the contact
// pushes towards the player (+z), as the game always did for edges.
const Vector3 kCancelledNormal{0.0f, 0.0f, 1.0f};

// Slack of the plane reject (world units) on top of the contact distance. Rounding
// moves a local frame's distances by ~1e-5 at table scale and a near-tangent
// quadratic by ~1e-4; 0.02 keeps every triangle that the full sweeps could touch.
constexpr float kPlaneRejectSlack = 0.02f;

// The earliest contact of one kind (faces, edges or corners) and its normal sum.
struct EarliestContact {
    float best = kNoContact;
    Vector3 sum;

    void add(float tau, const Vector3& normal) {
        if ((best == kNoContact && tau < kNoContact) || tau < best - kTieWindow) {
            best = tau;
            sum = normal;
        } else if (best - kTieWindow < tau && tau < best + kTieWindow && tau != kNoContact) {
            sum += normal;
        }
        // A NaN fails every comparison above and is ignored.
    }

    void finish() {
        if (best == kNoContact) return;
        if (length(sum) == 0.0f) sum = kCancelledNormal;
        sum.normalize();
    }
};

void failNonStandardEdge(const EdgeRecord& edge, bool startBroken) {
    std::cerr << "FATAL: Non-standard edge passed to detection algorithm.\n"
              << "Vertices: ";
    for (const Vector3& end : edge.ends) std::cerr << "(" << end.x << ", " << end.y << ", " << end.z << ")";
    std::cerr.flush();
    if (startBroken) debugWrite("Nonstandard edge!\n");
    exitFatal();
}

bool isStandard(const Vector3& start) { return start.x == 0.0f && start.y == 0.0f && start.z == 0.0f; }

}  // namespace

float faceSweep(Vector3 s, Vector3 e, const FaceRecord& face, float radius) {
    const float reach = radius - kContactMargin;
    // The normal points along local -y: flip so that the front side is +y.
    s.y = -s.y;
    e.y = -e.y;
    const float hs = s.y;
    const float he = e.y;
    if (hs < reach) return kNoContact;  // starts too close, or behind the face
    if (hs == he) return kNoContact;    // moves parallel to the face
    const float tau = (reach - hs) / (he - hs);
    if (tau < 0.0f || tau > 1.0f) return kNoContact;

    Vector3 p = s + tau * (e - s);
    p.y = 0.0f;
    // Strictly inside: beyond side V0-V2 (z = 0), right of side V0-V1, left of V1-V2.
    const Vector3& a = face.corners[1];
    const Vector3& b = face.corners[2];
    const bool inside = p.z > 0.0f && p.x > (a.x / a.z) * p.z && p.x < b.x + (a.x - b.x) * (p.z - b.z) / (a.z - b.z);
    return inside ? tau : kNoContact;
}

float edgeSweep(const Vector3& s, const Vector3& e, const EdgeRecord& edge, float radius, float approach) {
    const bool startStandard = isStandard(edge.ends[0]);
    if (!startStandard || edge.ends[1].y != 0.0f || edge.ends[1].z != 0.0f) failNonStandardEdge(edge, !startStandard);
    if (s.y == e.y && s.z == e.z) return kNoContact;  // along the edge, or no motion

    // |centre - axis|^2 = reach^2 along the motion: a tau^2 + b tau + c = 0.
    const float reach = radius - kContactMargin;
    const float dy = e.y - s.y;
    const float dz = e.z - s.z;
    const float a = dy * dy + dz * dz;
    const float b = 2.0f * (dy * s.y + dz * s.z);
    const float c = s.y * s.y + s.z * s.z - reach * reach;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return kNoContact;
    const float tau = (-b - std::sqrt(disc)) / (2.0f * a);  // a > 0: the smaller root
    if (tau < 0.0f || tau > 1.0f) return kNoContact;

    const float u = s.x + (e.x - s.x) * tau;
    if (u < 0.0f || u > edge.ends[1].x) return kNoContact;  // beyond an end: a corner's case
    return approach < 0.0f ? tau : kNoContact;
}

float vertexSweep(const Vector3& start, const Vector3& end, const VertexRecord& vertex, float radius,
                  float approach) {
    const float reach = radius - kContactMargin;
    const Vector3 d = end - start;
    const Vector3 w = start - vertex.position;
    const float a = dot(d, d);
    const float b = 2.0f * dot(w, d);
    const float c = dot(w, w) - reach * reach;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return kNoContact;
    if (a == 0.0f) return kNoContact;
    const float tau = (-b - std::sqrt(disc)) / (2.0f * a);  // a > 0: the smaller root
    if (tau < 0.0f || tau > 1.0f) return kNoContact;
    return approach <= 0.0f ? tau : kNoContact;
}

CollisionInfo Mesh::collide(const Vector3& start, const Vector3& end, float radius) const {
    return sweepTriangles(start, end, radius, PlaneReject::on);
}

CollisionInfo Mesh::collideExhaustive(const Vector3& start, const Vector3& end, float radius) const {
    return sweepTriangles(start, end, radius, PlaneReject::off);
}

CollisionInfo Mesh::sweepTriangles(const Vector3& start, const Vector3& end, float radius,
                                   PlaneReject reject) const {
    CollisionInfo info;
    if (!mayHit(start, end)) return info;

    const Vector3 motion = end - start;
    // A contact needs the centre within |reach| of the triangle's plane (reach is
    // negative for the radius-0 ray, whose capsules and spheres still have |reach|).
    const float rejectDistance = std::fabs(radius - kContactMargin) + kPlaneRejectSlack;
    EarliestContact faces;
    EarliestContact edges;
    EarliestContact corners;
    // Each kind visits its records in array order (faces i, edges and corners 3i..3i+2),
    // so the interleaving below gives each kind the same sequence as separate loops.
    const int count = triangleCount();
    for (int i = 0; i < count; ++i) {
        const TrianglePlane& plane = planes[i];
        if (plane.degenerate) continue;
        if (reject == PlaneReject::on) {
            const float startHeight = dot(plane.normal, start) - plane.offset;
            const float endHeight = dot(plane.normal, end) - plane.offset;
            if ((startHeight > rejectDistance && endHeight > rejectDistance) ||
                (startHeight < -rejectDistance && endHeight < -rejectDistance)) {
                continue;  // every sweep of this triangle would answer 1.0, a no-op
            }
        }
        const FaceRecord& face = faceRecords[i];
        faces.add(faceSweep(start.transformPoint(face.toLocal), end.transformPoint(face.toLocal), face, radius),
                  plane.normal);

        const float approach = dot(plane.normal, motion);
        for (int k = 3 * i; k < 3 * i + 3; ++k) {
            const EdgeRecord& edge = edgeRecords[k];
            edges.add(edgeSweep(start.transformPoint(edge.toLocal), end.transformPoint(edge.toLocal), edge, radius,
                                approach),
                      plane.normal);
        }
        for (int k = 3 * i; k < 3 * i + 3; ++k) {
            corners.add(vertexSweep(start, end, vertexRecords[k], radius, approach), plane.normal);
        }
    }
    faces.finish();
    edges.finish();
    corners.finish();

    // Faces win ties with edges and corners; corners win ties with edges.
    info.t = faces.best;
    info.normal = faces.sum;
    if (edges.best < corners.best) {
        if (edges.best < faces.best) {
            info.t = edges.best;
            info.normal = edges.sum;
        }
    } else if (corners.best < faces.best) {
        info.t = corners.best;
        info.normal = corners.sum;
    }
    return info;
}
