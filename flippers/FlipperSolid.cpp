// The flipper's solid as the ball meets it: the outline of the bar in the table's
// plane, used to find a ball that a turn left inside the bar and to move it out.

#include <algorithm>
#include <cmath>

#include "collision/MeshCollision.h"
#include "flippers/FlipperMesh.h"

namespace {

// (b - a) x (c - a) in the table's plane: positive when c lies to the left of a->b
// with x to the right and z down the table.
float turnSign(const Vector3& a, const Vector3& b, const Vector3& c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

float planeDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Distance in the plane from p to the segment a-b.
float segmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
    const float ex = b.x - a.x, ez = b.z - a.z;
    const float lengthSquared = ex * ex + ez * ez;
    float t = lengthSquared > 0 ? ((p.x - a.x) * ex + (p.z - a.z) * ez) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * ex), p.z - (a.z + t * ez));
}

// Halvings of the push-out distance: 2^-30 of a few units is far below float precision.
constexpr int kPushOutHalvings = 30;

}  // namespace

void FlipperMesh::buildOutline() {
    // Monotone chain over the corners flattened onto the plane. The buffers keep their
    // room between turns: a turning flipper rebuilds its outline without allocating.
    std::vector<Vector3>& points = flatCorners;
    points.clear();
    solidBottom = triangles.empty() ? 0.0f : triangles.front()->corners[0].y;
    solidTop = solidBottom;
    for (const std::unique_ptr<Triangle>& triangle : triangles) {
        for (const Vector3& corner : triangle->corners) {
            points.push_back({corner.x, 0.0f, corner.z});
            solidBottom = std::min(solidBottom, corner.y);
            solidTop = std::max(solidTop, corner.y);
        }
    }
    std::sort(points.begin(), points.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    outline.assign(2 * points.size(), Vector3{});
    size_t count = 0;
    for (const Vector3& p : points) {  // the lower half
        while (count >= 2 && turnSign(outline[count - 2], outline[count - 1], p) <= 0) --count;
        outline[count++] = p;
    }
    const size_t lowerEnd = count + 1;
    for (size_t k = points.size(); k-- > 1;) {  // the upper half, back to the first point
        const Vector3& p = points[k - 1];
        while (count >= lowerEnd && turnSign(outline[count - 2], outline[count - 1], p) <= 0) --count;
        outline[count++] = p;
    }
    outline.resize(count > 1 ? count - 1 : count);  // the first point closes the loop
    outlineReach = 0.0f;
    for (const Vector3& corner : outline) outlineReach = std::max(outlineReach, planeDistance(corner, pivotPoint));
}

float FlipperMesh::outlineDistance(const Vector3& p) const {
    if (outline.empty()) return INFINITY;
    bool inside = outline.size() >= 3;
    float nearest = INFINITY;
    for (size_t k = 0; k < outline.size(); ++k) {
        const Vector3& a = outline[k];
        const Vector3& b = outline[(k + 1) % outline.size()];
        inside = inside && turnSign(a, b, p) > 0;
        nearest = std::min(nearest, segmentDistance(p, a, b));
    }
    return inside ? -nearest : nearest;
}

bool FlipperMesh::isNear(const Vector3& ballPosition, float ballRadius) const {
    return planeDistance(ballPosition, pivotPoint) < outlineReach + ballRadius;
}

bool FlipperMesh::overlaps(const Vector3& ballPosition, float ballRadius) const {
    if (ballPosition.y - ballRadius >= solidTop || ballPosition.y + ballRadius <= solidBottom) return false;
    return isNear(ballPosition, ballRadius) && outlineDistance(ballPosition) < ballRadius - kContactMargin;
}

Vector3 FlipperMesh::pushedOut(const Vector3& ballPosition, float ballRadius, const Vector3& direction) const {
    // Along a line the distance to a convex outline first falls and then rises, so the
    // ball is clear for every push beyond one distance: halve the way towards it.
    float inside = 0.0f;
    float clear = 2.0f * (outlineReach + ballRadius) + planeDistance(ballPosition, pivotPoint);
    for (int k = 0; k < kPushOutHalvings; ++k) {
        const float middle = (inside + clear) / 2.0f;
        if (outlineDistance(ballPosition + middle * direction) >= ballRadius) {
            clear = middle;
        } else {
            inside = middle;
        }
    }
    return ballPosition + clear * direction;
}

Vector3 FlipperMesh::leadingSide(const Vector3& axis) const {
    const Vector3 moving = cross(axis, tipPoint - pivotPoint);
    return normalized(Vector3{moving.x, 0.0f, moving.z});
}
