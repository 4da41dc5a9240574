/*
 * Builds triangle meshes from lines and outlines in the x-z plane, raised to heights along y. The
 * shapes break down into quads, and quads and caps into triangle(), which orders the corners to
 * match a wished facing and numbers them through corner(). Callers therefore need not care about
 * winding, only about a facing on the correct side. The plane helpers at the end supply
 * directions, sideways offsets and arcs. finish() hands the mesh over and ends the builder's use.
 */
#include "tools/tablebuilder/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {
// Below this cross-product length (square units) a triangle has no usable normal.
constexpr float kSmallestTwiceArea = 1e-6f;

Vector3 inPlane(const PlanePoint& direction) { return {direction.x, 0.0f, direction.z}; }

// The mean of the corners, not the centre of the area; the outline must not be empty.
PlanePoint centroidOf(const std::vector<PlanePoint>& outline) {
    PlanePoint sum;
    for (const PlanePoint& p : outline) {
        sum.x += p.x;
        sum.z += p.z;
    }
    const float count = static_cast<float>(outline.size());
    return {sum.x / count, sum.z / count};
}

// Any value other than `right` faces left.
Vector3 sideFacing(WallSides sides, const PlanePoint& direction) {
    const Vector3 left = inPlane(leftOf(direction));
    return sides == WallSides::right ? -left : left;
}
}  // namespace

MeshBuilder::MeshBuilder(std::string kind, std::string name, int material) {
    mesh.kind = std::move(kind);
    mesh.name = std::move(name);
    mesh.material = material;
}

// Returns the zero-based number of a point, adding it only when it is new. Points are shared only
// if their coordinates are exactly equal; a rounding difference makes a second corner.
int MeshBuilder::corner(const Vector3& point) {
    const auto key = std::make_tuple(point.x, point.y, point.z);
    const auto found = cornerNumbers.find(key);
    if (found != cornerNumbers.end()) return found->second;
    const int number = static_cast<int>(mesh.corners.size());
    mesh.corners.push_back(point);
    cornerNumbers.emplace(key, number);
    return number;
}

void MeshBuilder::triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& facing) {
    // The game's normal of the corner order (a, b, c); swapping b and c turns it over.
    const Vector3 normal = cross(c - a, b - a);
    // Checked before any corner is added, so a rejected triangle leaves the mesh unchanged. The
    // cross product's length is twice the area: two legs of 0.0005 at a right angle give 2.5e-7
    // and are refused.
    if (length(normal) < kSmallestTwiceArea) {
        throw std::invalid_argument("degenerate triangle in mesh " + mesh.name);
    }
    // Only the sign counts, so `facing` needs neither unit length nor the exact normal, just less
    // than a quarter turn between them.
    const bool facesAway = dot(normal, facing) < 0.0f;
    const int first = corner(a);
    const int second = corner(facesAway ? c : b);
    const int third = corner(facesAway ? b : c);
    mesh.triangles.push_back({first, second, third});
}

void MeshBuilder::quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector3& facing) {
    // The corners must go round the edge in order, because the quad is split along the diagonal
    // from a to c.
    triangle(a, b, c, facing);
    triangle(a, c, d, facing);
}

void MeshBuilder::wall(const std::vector<PlanePoint>& line, float bottom, float top, WallSides sides) {
    strip(line, std::vector<float>(line.size(), bottom), std::vector<float>(line.size(), top), sides);
}

// Adds one quad per segment, so a line of fewer than two points adds nothing. Both height lists
// need an entry for every point, and neighbouring points must differ. Where top and bottom meet, a
// triangle loses its area and triangle() throws.
void MeshBuilder::strip(const std::vector<PlanePoint>& line, const std::vector<float>& bottoms,
                        const std::vector<float>& tops, WallSides sides) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const PlanePoint& p = line[i];
        const PlanePoint& q = line[i + 1];
        const Vector3 facing = sideFacing(sides, directionBetween(p, q));
        const Vector3 a = atHeight(p, bottoms[i]);
        const Vector3 b = atHeight(q, bottoms[i + 1]);
        const Vector3 c = atHeight(q, tops[i + 1]);
        const Vector3 d = atHeight(p, tops[i]);
        quad(a, b, c, d, facing);
    }
}

namespace {
// The polyline moved sideways by `distance` to its left, with mitred corners.
std::vector<PlanePoint> offsetLine(const std::vector<PlanePoint>& line, float distance) {
    // The line needs at least two points, or the unsigned counts here wrap round.
    const std::size_t segments = line.size() - 1;
    const auto sideOfSegment = [&](std::size_t k) { return leftOf(directionBetween(line[k], line[k + 1])); };
    std::vector<PlanePoint> moved;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An end point has only one segment and uses it for both sides, so it moves straight
        // sideways by the plain distance.
        const PlanePoint before = sideOfSegment(i == 0 ? 0 : i - 1);
        const PlanePoint after = sideOfSegment(std::min(i, segments - 1));
        const float sx = before.x + after.x;
        const float sz = before.z + after.z;
        // The sum of both side directions points along the mitre. A line that doubles straight
        // back makes the sum 0 and leaves no direction to divide by.
        const float span = std::sqrt(sx * sx + sz * sz);
        const PlanePoint mitre{sx / span, sz / span};
        // Along the mitre a corner moves further, so that both sides stay `distance` away.
        moved.push_back(offsetBy(line[i], mitre, distance / (mitre.x * before.x + mitre.z * before.z)));
    }
    return moved;
}
}  // namespace

void MeshBuilder::slab(const std::vector<PlanePoint>& line, float thickness, const std::vector<float>& bottoms,
                       const std::vector<float>& tops, SlabCovers covers) {
    // Each end is cut on the slant: the left side stops one thickness short of it, so
    // the end faces outwards and to the left at 45 degrees. A ball landing on an end
    // square to the wall, or on a symmetric point, would be pushed straight back and
    // could come to rest there; on the slant it is always turned to the left.
    const std::size_t last = line.size() - 1;
    std::vector<PlanePoint> leftLine = line;
    // With thickness 1 and a line from (0, 0) to (10, 0), the left side runs from (1, -0.5) to (9,
    // -0.5) and the right side from (0, 0.5) to (10, 0.5). A single segment must therefore be
    // longer than twice the thickness, or the left side's ends would cross over.
    leftLine[0] = offsetBy(line[0], directionBetween(line[0], line[1]), thickness);
    leftLine[last] = offsetBy(line[last], directionBetween(line[last], line[last - 1]), thickness);
    const std::vector<PlanePoint> left = offsetLine(leftLine, thickness / 2.0f);
    const std::vector<PlanePoint> right = offsetLine(line, -thickness / 2.0f);
    strip(left, bottoms, tops, WallSides::left);
    strip(right, bottoms, tops, WallSides::right);
    // These lie 45 degrees off the slanted ends' true normals, which is close enough for
    // triangle() to pick the outer side.
    const Vector3 backwards = -inPlane(directionBetween(line[0], line[1]));
    const Vector3 forwards = inPlane(directionBetween(line[last - 1], line[last]));
    quad(atHeight(left[0], bottoms[0]), atHeight(right[0], bottoms[0]), atHeight(right[0], tops[0]),
         atHeight(left[0], tops[0]), backwards);
    quad(atHeight(left[last], bottoms[last]), atHeight(right[last], bottoms[last]), atHeight(right[last], tops[last]),
         atHeight(left[last], tops[last]), forwards);
    // Left and right keep one point per point of the line, so the same index pairs them up and
    // also finds their heights.
    for (std::size_t i = 0; i < last; ++i) {
        if (covers.top) {
            quad(atHeight(left[i], tops[i]), atHeight(right[i], tops[i]), atHeight(right[i + 1], tops[i + 1]),
                 atHeight(left[i + 1], tops[i + 1]), {0.0f, 1.0f, 0.0f});
        }
        if (covers.bottom) {
            quad(atHeight(left[i], bottoms[i]), atHeight(right[i], bottoms[i]), atHeight(right[i + 1], bottoms[i + 1]),
                 atHeight(left[i + 1], bottoms[i + 1]), {0.0f, -1.0f, 0.0f});
        }
    }
}

void MeshBuilder::slab(const std::vector<PlanePoint>& line, float thickness, float bottom, float top) {
    slab(line, thickness, std::vector<float>(line.size(), bottom), std::vector<float>(line.size(), top), SlabCovers{});
}

// The outline closes itself, so its first point must not be repeated at the end: that edge would
// have no length and triangle() would throw.
void MeshBuilder::prism(const std::vector<PlanePoint>& outline, float bottom, float top, bool withBottom) {
    const PlanePoint centre = centroidOf(outline);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const PlanePoint& p = outline[i];
        const PlanePoint& q = outline[(i + 1) % outline.size()];
        // Runs from the centre to the middle of the edge. It points outwards as long as the centre
        // lies on the inner side of each edge, which holds for convex outlines.
        const Vector3 outwards{(p.x + q.x) * 0.5f - centre.x, 0.0f, (p.z + q.z) * 0.5f - centre.z};
        quad(atHeight(p, bottom), atHeight(q, bottom), atHeight(q, top), atHeight(p, top), outwards);
    }
    cap(outline, top, {0.0f, 1.0f, 0.0f});
    if (withBottom) cap(outline, bottom, {0.0f, -1.0f, 0.0f});
}

// Fills the outline with a fan of triangles from its first point, so each other corner must be in
// plain view of that point. Fewer than three points add nothing.
void MeshBuilder::cap(const std::vector<PlanePoint>& outline, float height, const Vector3& facing) {
    // Twice the signed area of the fan's triangle i; the sign tells which way round it goes.
    const auto turn = [&outline](std::size_t i) {
        const PlanePoint& o = outline[0];
        return (outline[i].x - o.x) * (outline[i + 1].z - o.z) - (outline[i].z - o.z) * (outline[i + 1].x - o.x);
    };
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        // A triangle turning against the first one would cover ground outside the outline or cover
        // some twice. Either direction is accepted, provided it stays the same.
        if ((turn(i) > 0.0f) != (turn(1) > 0.0f)) {
            throw std::invalid_argument("outline of a cap in mesh " + mesh.name + " folds over itself");
        }
        triangle(atHeight(outline[0], height), atHeight(outline[i], height), atHeight(outline[i + 1], height),
                 facing);
    }
}

// Callable only on a temporary or through std::move, since it empties the builder: the corner
// numbers would no longer match the mesh.
BuiltMesh MeshBuilder::finish() && { return std::move(mesh); }

// The result has length 1, so a step of (3, 4) gives (0.6, 0.8). The points must differ, as the
// span is the divisor.
PlanePoint directionBetween(const PlanePoint& a, const PlanePoint& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float span = std::sqrt(dx * dx + dz * dz);
    return {dx / span, dz / span};
}

// On screen x runs right and -z runs up, so turning a walking direction a quarter
// turn anticlockwise there maps (x, z) to (z, -x).
PlanePoint leftOf(const PlanePoint& direction) { return {direction.z, -direction.x}; }

// `distance` is a true length only if the direction has length 1; a negative one goes the opposite
// way.
PlanePoint offsetBy(const PlanePoint& p, const PlanePoint& direction, float distance) {
    return {p.x + direction.x * distance, p.z + direction.z * distance};
}

// Returns count + 1 points with both ends included; count must be at least 1. Angles are in
// radians, and subtracting the sine makes them grow anticlockwise on screen. From 0 to pi/2 with
// count 2 and radius 1 round the origin, the points are about (1, 0), (0.707, -0.707) and (0, -1).
// A full turn yields its starting point twice, up to rounding.
std::vector<PlanePoint> arcPoints(const PlanePoint& centre, float radius, float from, float to, int count) {
    std::vector<PlanePoint> points;
    for (int i = 0; i <= count; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({centre.x + radius * std::cos(angle), centre.z - radius * std::sin(angle)});
    }
    return points;
}
