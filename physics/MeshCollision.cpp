// Mesh::collide: the swept-sphere query of one mesh. Box pre-test, then the face,
// three edges and three corners of every triangle the mesh's tree finds near the move,
// each kind with its own earliest time and normal sum, then the choice between the kinds.

#include "physics/MeshCollision.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "physics/FloatLanes.h"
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

// How far a triangle's frames may place its features from the true ones, per unit of
// its longest side. A frame turns a side onto an axis by an angle from acos, which
// near 0 and 180 degrees is only good to about 3.5e-4 radians (the cosine's last
// float digit); a face is turned twice, so its plane may tilt by 7e-4 radians about
// a corner. This is that bound with room to spare.
constexpr float kFrameErrorPerUnit = 4e-3f;

// What a matrix transform and the sweep after it may round away, per unit of the
// largest coordinate involved: a few float digits (6e-8 each), with room to spare.
constexpr float kRoundingPerUnit = 1e-5f;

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
    float longestSide = 0.0f;
    float largestCoordinate = 0.0f;
    for (int k = 0; k < 3; ++k) {
        longestSide = std::max(longestSide, length(triangle.corners[(k + 1) % 3] - triangle.corners[k]));
        for (int axis = 0; axis < 3; ++axis) {
            largestCoordinate = std::max(largestCoordinate, std::fabs(triangle.corners[k][axis]));
        }
    }
    bounds.frameError = kFrameErrorPerUnit * longestSide + kRoundingPerUnit * largestCoordinate;
    bounds.degenerate = triangle.isDegenerate();
    return bounds;
}

MoveBounds::MoveBounds(const Vector3& from, const Vector3& to, float contactReach, float slack)
    : start(from), end(to), distance(contactReach + slack), touchReach(contactReach),
      vertical(from.x == to.x && from.z == to.z) {
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(from[axis], to[axis]) - distance;
        high[axis] = std::max(from[axis], to[axis]) + distance;
        touchReach += kRoundingPerUnit * std::max(std::fabs(from[axis]), std::fabs(to[axis]));
        const float step = to[axis] - from[axis];
        inverseStep[axis] = step == 0.0f ? 0.0f : 1.0f / step;
        if (step != 0.0f) ++crossedAxes;
    }
}


namespace {

// The three corners, sides or turns of a triangle in lanes 0 to 2.
using Lanes = FloatLanes;

// Points seen from above, x and z less the move's, one per lane.
struct PlanPoints {
    Lanes x, z;
};

Lanes planDot(const PlanPoints& a, const PlanPoints& b) { return a.x * b.x + a.z * b.z; }
Lanes planCross(const PlanPoints& a, const PlanPoints& b) { return a.x * b.z - a.z * b.x; }
PlanPoints minus(const PlanPoints& a, const PlanPoints& b) { return {a.x - b.x, a.z - b.z}; }

// Does the segment a-b (offsets from the move's point) come within reach (its square
// given) of the point? Lane by lane; kept when unsure (NaN).
LaneMask segmentsNearOrigin(const PlanPoints& a, const PlanPoints& b, float reach2) {
    const PlanPoints along = minus(b, a);
    const LaneMask aNearest = !(planDot(a, along) < 0.0f);
    const LaneMask bNearest = !(planDot(b, along) > 0.0f);
    const Lanes across = planCross(a, along);  // |along| x the distance
    const LaneMask lineNear = !(across * across > reach2 * planDot(along, along));
    return aNearest ? !(planDot(a, a) > reach2) : (bNearest ? !(planDot(b, b) > reach2) : lineNear);
}

// The lanes 0 to 2 whose mask is set, as bits 0 to 2 (lane 3 holds no corner).
unsigned threeLaneBits(const LaneMask& mask) { return laneBits(mask) & 7u; }

}  // namespace

unsigned featuresNearVerticalMove(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                  const TriangleBounds& triangle, const MoveBounds& move) {
    const float distance = verticalTouchDistance(triangle.frameError, move);
    const float reach2 = distance * distance;
    const float x0 = v0.x - move.start.x, x1 = v1.x - move.start.x, x2 = v2.x - move.start.x;
    const float z0 = v0.z - move.start.z, z1 = v1.z - move.start.z, z2 = v2.z - move.start.z;
    // Corner k in lane k; edge 0 runs V0-V1, edge 1 V2-V1, edge 2 V2-V0; the next
    // corner round the outline beside each.
    const PlanPoints corners{{x0, x1, x2, 0.0f}, {z0, z1, z2, 0.0f}};
    const PlanPoints edgeStarts{{x0, x2, x2, 0.0f}, {z0, z2, z2, 0.0f}};
    const PlanPoints edgeEnds{{x1, x1, x0, 0.0f}, {z1, z1, z0, 0.0f}};
    const PlanPoints nextCorners{{x1, x2, x0, 0.0f}, {z1, z2, z0, 0.0f}};
    unsigned near = 0;
    const unsigned nearCorners = threeLaneBits(!(planDot(corners, corners) > reach2));
    const unsigned nearEdges = threeLaneBits(segmentsNearOrigin(edgeStarts, edgeEnds, reach2));
    for (int k = 0; k < 3; ++k) {
        if ((nearCorners & (1u << k)) != 0) near |= cornerFeature(k);
        if ((nearEdges & (1u << k)) != 0) near |= edgeFeature(k);
    }
    if (near != 0) return near | kFaceFeature;  // the face's outline comes near
    // Far from every side: the face only where the point lies within its outline. A
    // point on the line of a flat outline counts as within: kept when unsure.
    const Lanes turns = planCross(minus(nextCorners, corners), corners);
    const unsigned ahead = threeLaneBits(turns >= 0.0f);
    const unsigned behind = threeLaneBits(turns <= 0.0f);
    return ahead == 7u || behind == 7u ? kFaceFeature : 0u;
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
