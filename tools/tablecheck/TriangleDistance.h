#pragma once
// Distance from a point to a triangle in space, and from a point to a whole mesh:
// how deep a ball sinks into a surface, measured without the collision code.

#include <algorithm>
#include <cmath>

#include "collision/ClosestPoint.h"
#include "math/Vector3.h"
#include "table/Mesh.h"

// Distance from p to the nearest triangle of the mesh.
inline float distanceToMesh(const Vector3& p, const Mesh& mesh) {
    float nearest = INFINITY;
    for (int i = 0; i < mesh.triangleCount(); ++i) {
        const Triangle& t = mesh.triangle(i);
        nearest = std::min(nearest, length(p - closestPointOnTriangle(p, t.corners[0], t.corners[1], t.corners[2])));
    }
    return nearest;
}

// Distance from p to the nearest triangle of the mesh that p stands in front of: a
// one-way gate lets the ball through from behind, so only its front can hold one.
inline float distanceToFrontOf(const Vector3& p, const Mesh& mesh) {
    float nearest = INFINITY;
    for (int i = 0; i < mesh.triangleCount(); ++i) {
        const Triangle& t = mesh.triangle(i);
        if (dot(p - t.corners[0], t.normal) < 0.0f) continue;
        nearest = std::min(nearest, length(p - closestPointOnTriangle(p, t.corners[0], t.corners[1], t.corners[2])));
    }
    return nearest;
}
