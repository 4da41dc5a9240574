#pragma once
// FlipperMesh: a mesh whose triangles turn in place about a fixed pivot. Its records
// follow every turn (each triangle's frames when a query first needs them); its box
// does not, so it is always searched in full. Its members live in FlipperMesh.cpp
// (the turn), FlipperStrike.cpp (the sweep test and the strike) and FlipperSolid.cpp
// (the bar's outline, seen from above).

#include <vector>

#include "flippers/FlipperHit.h"
#include "table/Mesh.h"

class FlipperMesh : public Mesh {
public:
    FlipperMesh(TriangleList triangles, Material* material, std::string name, int index,
                const Vector3& pivot, const Vector3& tip, const Vector3& strikeCentre);

    bool mayHit(const Vector3& start, const Vector3& end) const override;

    // Turns the triangles and the tip by angle degrees about the axis through
    // (pivot.x, 0, pivot.z), with the matrix glRotatef would make (math/Matrix4.h).
    void rotate(float angle, const Vector3& axis);
    // Puts the triangles and the tip back exactly where they were built (a checker
    // that plays many balls starts each one with the flipper bit for bit at rest).
    void returnToRest();
    // Every triangle's corners, in order, where they stand now: turned in place turn
    // after turn, their bits carry the flipper's whole history.
    void copyCorners(std::vector<Vector3>& out) const;
    // Puts the corners (as copyCorners gave them) and the tip where they stood; false,
    // changing nothing, when the count is not this flipper's.
    bool placeCorners(const std::vector<Vector3>& corners, const Vector3& tip);
    // Where point would be after the same turn; changes nothing.
    Vector3 rotatePoint(float angle, const Vector3& axis, const Vector3& point) const;

    // Does the arm, turning by angle degrees about axis, cross the ball?
    FlipperHit sweepTest(float angle, const Vector3& axis, const Vector3& ballPosition, float ballRadius) const;
    // The velocity of a struck ball, sent away from the strike centre.
    Vector3 strikeBall(const Vector3& velocity, const Vector3& position, const Vector3& offset, float radius,
                       float angularDisplacementRatio) const;
    // The hit the sweep test reports for a ball at ballPosition, with the arm where it is
    // now (unsigned angle): the offset and angle a strike there is given.
    FlipperHit hitAt(const Vector3& ballPosition, float ballRadius) const;

    // The flipper's solid, as the ball meets it: its outline in the table's plane (the
    // convex hull of its corners) between its lowest and highest corner.
    // Distance in the plane from p to the outline; negative inside it.
    float outlineDistance(const Vector3& p) const;
    // Does a ball there sink into the solid deeper than the contact margin?
    bool overlaps(const Vector3& ballPosition, float ballRadius) const;
    // Could a ball there touch the flipper at all (a cheap test before overlaps)?
    bool isNear(const Vector3& ballPosition, float ballRadius) const;
    // The ball moved out of the solid along the unit direction (in the table's plane)
    // until it just touches the outline.
    Vector3 pushedOut(const Vector3& ballPosition, float ballRadius, const Vector3& direction) const;
    // The unit direction in the table's plane in which the arm's points move while it
    // turns by a positive angle about axis.
    Vector3 leadingSide(const Vector3& axis) const;

    const Vector3& pivot() const { return pivotPoint; }
    const Vector3& tip() const { return tipPoint; }
    const Vector3& strikeCentre() const { return strikePoint; }

private:
    void buildOutline();
    // After the corners moved: normals, the collision records, the outline.
    void cornersTurned();

    Vector3 pivotPoint;
    Vector3 tipPoint;
    Vector3 strikePoint;
    std::vector<Vector3> restCorners;  // every triangle's corners as built, in order
    Vector3 restTip;
    std::vector<Vector3> flatCorners;  // every corner with y 0: the outline's working buffer
    std::vector<Vector3> outline;      // hull corners in the plane (y 0), counter-clockwise seen from above
    float outlineReach = 0.0f;     // farthest outline corner from the pivot, in the plane
    float solidBottom = 0.0f;      // lowest and highest corner heights
    float solidTop = 0.0f;
};
