// The feature sweeps behind Mesh::collide (table/MeshCollide.cpp): a sphere against one
// face, edge or corner, each kind's earliest contact, the choice between the kinds, and
// what the quick reject knows of a triangle and a move.

#include "collision/MeshCollision.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "collision/CollisionTolerances.h"
#include "collision/FloatLanes.h"
#include "platform/DebugChannel.h"
#include "platform/Process.h"
#include "platform/StandardError.h"

namespace {

// Where a tie's normals cancel exactly there is no direction to take: the contact
// pushes towards the player (+z), as the game always did for edges.
const Vector3 kCancelledNormal{0.0f, 0.0f, 1.0f};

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

TriangleBounds boundsOf(const Vector3 (&corners)[3], const Vector3& normal, bool degenerate) {
    TriangleBounds bounds;
    bounds.low = bounds.high = corners[0];
    for (const Vector3& corner : corners) {
        for (int axis = 0; axis < 3; ++axis) {
            bounds.low[axis] = std::min(bounds.low[axis], corner[axis]);
            bounds.high[axis] = std::max(bounds.high[axis], corner[axis]);
        }
    }
    bounds.normal = normal;
    bounds.offset = dot(normal, corners[0]);
    float longestSide = 0.0f;
    float largestCoordinate = 0.0f;
    for (int k = 0; k < 3; ++k) {
        longestSide = std::max(longestSide, length(corners[(k + 1) % 3] - corners[k]));
        for (int axis = 0; axis < 3; ++axis) largestCoordinate = std::max(largestCoordinate, std::fabs(corners[k][axis]));
    }
    bounds.frameError = kFrameErrorPerUnit * longestSide + kRoundingPerUnit * largestCoordinate;
    bounds.degenerate = degenerate;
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
