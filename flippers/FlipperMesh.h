#pragma once
// FlipperMesh: a mesh whose triangles turn in place about a fixed pivot. Its records
// are rebuilt after every turn; its box is not, so it is always searched in full.

#include "flippers/FlipperHit.h"
#include "table/Mesh.h"

class FlipperMesh : public Mesh {
public:
    FlipperMesh(TriangleList triangles, Material* material, std::string name, int index,
                const Vector3& pivot, const Vector3& tip, const Vector3& strikeCentre);

    bool mayHit(const Vector3& start, const Vector3& end) const override;

    // Turns the triangles and the tip by angle degrees about the axis through
    // (pivot.x, 0, pivot.z). Needs a GL context; leaves the model-view matrix as found.
    void rotate(float angle, const Vector3& axis);
    // Where point would be after the same turn; changes nothing.
    Vector3 rotatePoint(float angle, const Vector3& axis, const Vector3& point) const;

    // Does the arm, turning by angle degrees about axis, cross the ball?
    FlipperHit sweepTest(float angle, const Vector3& axis, const Vector3& ballPosition, float ballRadius) const;
    // The velocity of a struck ball, sent away from the strike centre.
    Vector3 strikeBall(const Vector3& velocity, const Vector3& position, const Vector3& offset, float radius,
                       float angularDisplacementRatio) const;

    const Vector3& pivot() const { return pivotPoint; }
    const Vector3& tip() const { return tipPoint; }
    const Vector3& strikeCentre() const { return strikePoint; }

private:
    Vector3 pivotPoint;
    Vector3 tipPoint;
    Vector3 strikePoint;
};
