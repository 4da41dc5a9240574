// Mesh::collide: the swept-sphere query of one mesh. Box pre-test, then the face,
// three edges and three corners of every triangle the mesh's tree finds near the move,
// each kind with its own earliest time and normal sum, then the choice between the kinds.

#include "physics/MeshCollision.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/DebugChannel.h"
#include "platform/Process.h"
#include "platform/StandardError.h"
#include "table/Mesh.h"
#include "table/Triangle.h"

namespace {

constexpr float kNoContact = 1.0f;

// Contacts of one kind closer in time than this (fraction of the segment) are one
// contact: their normals are summed.
constexpr float kTieWindow = 0.001f;

// Where a tie's normals cancel exactly there is no direction to take: the contact
// pushes towards the player (+z), as the game always did for edges.
const Vector3 kCancelledNormal{0.0f, 0.0f, 1.0f};

// Slack of the quick reject (world units) on top of the contact distance. Rounding
// moves a local frame's distances by ~1e-5 at table scale and a near-tangent
// quadratic by ~1e-4; 0.02 keeps every triangle that the full sweeps could touch.
constexpr float kRejectSlack = 0.02f;

void failNonStandardEdge(const EdgeRecord& edge, bool startBroken) {
    // Formatted as the standard streams format floats, written like every other
    // line of standard error: never held up by a full pipe.
    std::ostringstream message;
    message << "FATAL: Non-standard edge passed to detection algorithm.\n"
            << "Vertices: ";
    for (const Vector3& end : edge.ends) message << "(" << end.x << ", " << end.y << ", " << end.z << ")";
    writeStandardError(message.str());
    if (startBroken) debugWrite("Nonstandard edge!\n");
    exitFatal();
}

// The smaller root tau of |w + tau d|^2 = reach^2 (d not zero): when a centre at w from
// a feature, moving by d, first comes within reach of it. NaN when it never does. Worked
// in double: for a ray straight through an edge or a corner, b^2 and 4ac agree in all
// but their last float digits (the ray's radius-0 reach is only 0.001), so in float
// their difference is noise and often negative, and the ray would pass straight
// through the table. The products of floats are exact in double, and what remains
// of the difference is good to some 1e-13.
float firstReach(const Vector3& w, const Vector3& d, float radius) {
    const double reach = static_cast<double>(radius) - static_cast<double>(kContactMargin);
    auto dotd = [](const Vector3& u, const Vector3& v) {
        return static_cast<double>(u.x) * v.x + static_cast<double>(u.y) * v.y + static_cast<double>(u.z) * v.z;
    };
    const double a = dotd(d, d);
    const double b = 2.0 * dotd(w, d);
    const double c = dotd(w, w) - reach * reach;
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return std::nanf("");
    return static_cast<float>((-b - std::sqrt(disc)) / (2.0 * a));  // a > 0: the smaller root
}

bool isStandard(const Vector3& start) { return start.x == 0.0f && start.y == 0.0f && start.z == 0.0f; }

}  // namespace

void EarliestContact::add(float tau, const Vector3& normal) {
    if ((best == kNoContact && tau < kNoContact) || tau < best - kTieWindow) {
        best = tau;
        sum = normal;
    } else if (best - kTieWindow < tau && tau < best + kTieWindow && tau != kNoContact) {
        sum += normal;
    }
}

void EarliestContact::finish() {
    if (best == kNoContact) return;
    if (length(sum) == 0.0f) sum = kCancelledNormal;
    sum.normalize();
}

CollisionInfo chooseContact(const EarliestContact& faces, const EarliestContact& edges,
                            const EarliestContact& corners) {
    CollisionInfo info;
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

TriangleBounds boundsOf(const Triangle& triangle) {
    TriangleBounds bounds;
    bounds.low = bounds.high = triangle.corners[0];
    for (const Vector3& corner : triangle.corners) {
        for (int axis = 0; axis < 3; ++axis) {
            bounds.low[axis] = std::min(bounds.low[axis], corner[axis]);
            bounds.high[axis] = std::max(bounds.high[axis], corner[axis]);
        }
    }
    bounds.normal = triangle.normal;
    bounds.offset = dot(triangle.normal, triangle.corners[0]);
    bounds.degenerate = triangle.isDegenerate();
    return bounds;
}

MoveBounds::MoveBounds(const Vector3& from, const Vector3& to, float reach)
    : start(from), end(to), distance(reach) {
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(from[axis], to[axis]) - reach;
        high[axis] = std::max(from[axis], to[axis]) + reach;
        const float step = to[axis] - from[axis];
        inverseStep[axis] = step == 0.0f ? 0.0f : 1.0f / step;
    }
}

bool mayTouch(const TriangleBounds& triangle, const MoveBounds& move) {
    // Every face, edge and corner lies in the box, and in the plane.
    if (move.low.x > triangle.high.x || move.high.x < triangle.low.x || move.low.y > triangle.high.y ||
        move.high.y < triangle.low.y || move.low.z > triangle.high.z || move.high.z < triangle.low.z) {
        return false;
    }
    const float startHeight = dot(triangle.normal, move.start) - triangle.offset;
    const float endHeight = dot(triangle.normal, move.end) - triangle.offset;
    return !((startHeight > move.distance && endHeight > move.distance) ||
             (startHeight < -move.distance && endHeight < -move.distance));
}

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

    // The centre's distance from the axis (in y and z) reaches `reach` along the motion.
    const float tau = firstReach(Vector3{0.0f, s.y, s.z}, Vector3{0.0f, e.y - s.y, e.z - s.z}, radius);
    if (!(tau >= 0.0f && tau <= 1.0f)) return kNoContact;  // NaN: never that close

    const float u = s.x + (e.x - s.x) * tau;
    if (u < 0.0f || u > edge.ends[1].x) return kNoContact;  // beyond an end: a corner's case
    return approach < 0.0f ? tau : kNoContact;
}

float vertexSweep(const Vector3& start, const Vector3& end, const VertexRecord& vertex, float radius,
                  float approach) {
    const Vector3 d = end - start;
    if (d == Vector3{}) return kNoContact;
    const float tau = firstReach(start - vertex.position, d, radius);
    if (!(tau >= 0.0f && tau <= 1.0f)) return kNoContact;  // NaN: never that close
    return approach <= 0.0f ? tau : kNoContact;
}

CollisionInfo Mesh::collide(const Vector3& start, const Vector3& end, float radius) const {
    return sweepTriangles(start, end, radius, QuickReject::on);
}

CollisionInfo Mesh::collideExhaustive(const Vector3& start, const Vector3& end, float radius) const {
    return sweepTriangles(start, end, radius, QuickReject::off);
}

CollisionInfo Mesh::sweepTriangles(const Vector3& start, const Vector3& end, float radius,
                                   QuickReject reject) const {
    if (!mayHit(start, end)) return CollisionInfo{};

    // A contact needs the centre within |reach| of the triangle (reach is negative for
    // the radius-0 ray, whose capsules and spheres still have |reach|).
    const MoveBounds move(start, end, std::fabs(radius - kContactMargin) + kRejectSlack);
    TriangleSweep sweep{start, end, end - start, radius, {}, {}, {}};
    // Each kind visits its records in array order (faces i, edges and corners 3i..3i+2),
    // so sweeping triangle by triangle gives each kind the same sequence as separate
    // loops; a triangle the quick reject skips would have answered 1.0 from all seven
    // sweeps, which changes nothing. The tree hands its triangles over in ascending
    // order, so the order-dependent sums are formed as in the full scan.
    if (reject == QuickReject::on) {
        triangleTree.collect(bounds, move, candidates);
        for (const int i : candidates) {
            if (readyToSweep(i)) sweepTriangle(i, sweep);
        }
    } else {
        for (int i = 0; i < triangleCount(); ++i) {
            if (readyToSweep(i)) sweepTriangle(i, sweep);
        }
    }
    sweep.faces.finish();
    sweep.edges.finish();
    sweep.corners.finish();
    return chooseContact(sweep.faces, sweep.edges, sweep.corners);
}

void Mesh::sweepTriangle(int i, TriangleSweep& sweep) const {
    const Vector3& start = sweep.start;
    const Vector3& end = sweep.end;
    const Vector3& normal = bounds[static_cast<size_t>(i)].normal;
    const FaceRecord& face = faceRecords[static_cast<size_t>(i)];
    sweep.faces.add(faceSweep(start.transformPoint(face.toLocal), end.transformPoint(face.toLocal), face, sweep.radius),
                    normal);

    const float approach = dot(normal, sweep.motion);
    for (size_t k = 3 * static_cast<size_t>(i); k < 3 * static_cast<size_t>(i) + 3; ++k) {
        const EdgeRecord& edge = edgeRecords[k];
        sweep.edges.add(edgeSweep(start.transformPoint(edge.toLocal), end.transformPoint(edge.toLocal), edge,
                                  sweep.radius, approach),
                        normal);
    }
    for (size_t k = 3 * static_cast<size_t>(i); k < 3 * static_cast<size_t>(i) + 3; ++k) {
        sweep.corners.add(vertexSweep(start, end, vertexRecords[k], sweep.radius, approach), normal);
    }
}
