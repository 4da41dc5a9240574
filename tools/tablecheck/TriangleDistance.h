#pragma once
// Distance from a point to a triangle in space, and from a point to a whole mesh:
// how deep a ball sinks into a surface, measured without the collision code.

#include <algorithm>
#include <cmath>

#include "math/Vector3.h"
#include "table/Mesh.h"

// Closest point of triangle abc to p (the regions of the triangle's plane).
inline Vector3 closestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + (d1 / (d1 - d3)) * ab;
    const Vector3 cp = p - c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + (d2 / (d2 - d6)) * ac;
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
    const float denominator = va + vb + vc;
    if (!(denominator > 0)) return a;  // a triangle with no area: its corner will do
    return a + (vb / denominator) * ab + (vc / denominator) * ac;
}

// Distance from p to the nearest triangle of the mesh.
inline float distanceToMesh(const Vector3& p, const Mesh& mesh) {
    float nearest = INFINITY;
    for (int i = 0; i < mesh.triangleCount(); ++i) {
        const Triangle& t = mesh.triangle(i);
        nearest = std::min(nearest, length(p - closestOnTriangle(p, t.corners[0], t.corners[1], t.corners[2])));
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
        nearest = std::min(nearest, length(p - closestOnTriangle(p, t.corners[0], t.corners[1], t.corners[2])));
    }
    return nearest;
}
