#pragma once
// The feature sweeps behind Mesh::collide: a sphere of `radius` moving from S to E
// against one face, edge or corner. Each returns the fraction of the motion at which
// the centre first comes within radius - kContactMargin of the feature, or 1.0 for
// no contact. They only read their records.

#include <algorithm>

#include "collision/CollisionInfo.h"
#include "collision/CollisionRecords.h"
#include "collision/CollisionTolerances.h"

// S and E in the face frame (copies: the sweep works on them).
float faceSweep(Vector3 s, Vector3 e, const FaceRecord& face, float radius);

// S and E in the edge frame. approach = owner normal . (end - start) in world
// coordinates: an edge only stops a sphere moving against its triangle's normal.
// Ends the process on a record that is not a standard edge.
float edgeSweep(const Vector3& s, const Vector3& e, const EdgeRecord& edge, float radius, float approach);

// In world coordinates; approach as for edgeSweep (a corner also takes a motion along
// its triangle's plane).
float vertexSweep(const Vector3& start, const Vector3& end, const VertexRecord& vertex, float radius,
                  float approach);

// The earliest contact of one kind (faces, edges or corners) over a sweep of its
// records, with the sum of the normals of the contacts that tie with it.
struct EarliestContact {
    float best = 1.0f;  ///< 1.0 = no contact of this kind
    Vector3 sum;        ///< normals of the contacts within the tie window of best

    // One record's result: an earlier time (by more than the tie window) replaces the
    // sum, a time within the window joins it, anything else is ignored (NaN included).
    void add(float tau, const Vector3& normal);
    // Makes the sum a unit normal; one that cancelled to zero becomes (0, 0, 1).
    void finish();
};

// The answer of a query from its three finished kinds: the earliest time wins; a face
// wins every tie, and a corner wins a tie with an edge.
CollisionInfo chooseContact(const EarliestContact& faces, const EarliestContact& edges,
                            const EarliestContact& corners);

// What the quick reject of Mesh::collide knows of one triangle: its box and plane.
// A sphere centre can only touch a feature of the triangle where it comes within
// |radius - kContactMargin| of it, so a move that keeps farther than that from the
// triangle's box, or from its plane on one side, can skip all seven sweeps.
struct TriangleBounds {
    Vector3 low;              ///< lower corner of the triangle's axis-aligned box
    Vector3 high;             ///< upper corner
    Vector3 normal;           ///< the triangle's unit normal
    float offset = 0.0f;      ///< normal . V0: the plane is normal . p = offset
    float frameError = 0.0f;  ///< how far its frames and their rounding may put a feature
    bool degenerate = false;  ///< zero area: never swept at all
};

// The bounds of a triangle with these corners (world coordinates) and unit normal.
TriangleBounds boundsOf(const Vector3 (&corners)[3], const Vector3& normal, bool degenerate);

// The box of one move grown by a distance, for the test against many triangles.
struct MoveBounds {
    // reach: how near a feature the centre must come (|radius - kContactMargin|);
    // the box is grown by reach + slack.
    MoveBounds(const Vector3& start, const Vector3& end, float reach, float slack);

    Vector3 start, end;
    Vector3 low, high;
    float distance;       ///< reach + slack
    float touchReach;     ///< reach, and what rounding may add to it at the move's coordinates
    Vector3 inverseStep;  ///< 1 / (end - start) per axis; 0 where the move has no extent
    bool vertical;        ///< start and end share x and z: a height ray (or no motion)
    int crossedAxes = 0;  ///< how many of x, y, z the move changes
};

// The seven features of a triangle, one bit each: its face, edges 0-2, corners 0-2.
inline constexpr unsigned kFaceFeature = 1u;
constexpr unsigned edgeFeature(int k) { return 2u << k; }
constexpr unsigned cornerFeature(int k) { return 16u << k; }
inline constexpr unsigned kEveryFeature = 127u;

// Of the features of a triangle with corners v0, v1, v2 (world coordinates), those a
// vertical move can touch. Seen from above the move's x and z are a point, and a
// feature whose view from above keeps farther from it keeps at least as far from
// every point of the move; a sweep answers a contact only where the centre comes
// within the move's reach of the feature as its frames place it, and they place it
// at most the triangle's frameError (and the rounding of a transform, far below
// kRoundingPerUnit per unit of the coordinates) from where it is. So the features
// that keep farther than the sum can be left out; never farther than the quick
// reject's distance (see TriangleTree).
unsigned featuresNearVerticalMove(const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                  const TriangleBounds& triangle, const MoveBounds& move);
// How near a vertical move must come, seen from above, to a feature of a triangle
// with this frameError to touch it (see featuresNearVerticalMove); never more than
// the quick reject's distance.
inline float verticalTouchDistance(float frameError, const MoveBounds& move) {
    return std::min(move.distance, move.touchReach + frameError);
}
