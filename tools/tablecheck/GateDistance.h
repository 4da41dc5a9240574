#pragma once
// How near a ball stands to the front of a one-way gate, measured without the sweeps.

#include <algorithm>
#include <cmath>

#include "collision/ClosestPoint.h"
#include "math/Vector3.h"
#include "table/Mesh.h"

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
