#pragma once
// MeshBuilder: collects the corners and triangles of one table mesh and shapes the
// pieces the table is made of (walls, prisms, cylinders, flat strips). Every triangle
// is given a side it must face, and its corners are ordered so that the game's normal,
// normalise((V2 - V0) x (V1 - V0)), points to that side: seen from there, V0, V1, V2
// run clockwise. The builder owns its corners and triangles by value.

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "math/Vector3.h"

// A point of the table's plane: x to the right, z up the table (negative). A point
// of the game's table frame (table/TableFrame.h, y 0) is one.
struct PlanePoint {
    constexpr PlanePoint() = default;
    constexpr PlanePoint(float xValue, float zValue) : x(xValue), z(zValue) {}
    // Implicit: a frame point goes wherever a plane point is asked for.
    constexpr PlanePoint(const Vector3& framePoint) : x(framePoint.x), z(framePoint.z) {}

    float x = 0.0f;
    float z = 0.0f;
};

inline Vector3 atHeight(const PlanePoint& p, float y) { return {p.x, y, p.z}; }

// Which side of a wall, walking along its polyline as the player sees the table from
// above (x to the right, -z up the screen), the wall faces.
enum class WallSides { left, right };

// One finished mesh, ready to be written to the level file.
struct BuiltMesh {
    std::string kind;   ///< three-letter kind code: pln, bmp, rmp, lau, hol, orn, flp
    std::string name;   ///< the name after the code
    int material = -1;  ///< material number, -1 for none
    std::vector<Vector3> corners;
    std::vector<std::array<int, 3>> triangles;  ///< corner numbers V0, V1, V2
};

class MeshBuilder {
public:
    MeshBuilder(std::string kind, std::string name, int material);

    // One triangle facing the given side (any vector pointing there will do).
    void triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& facing);
    // A flat four-corner face, corners in order around its rim.
    void quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& facing);

    // A vertical wall along a polyline from bottom to top height.
    void wall(const std::vector<PlanePoint>& line, float bottom, float top, WallSides sides);
    // A vertical strip along a polyline whose bottom and top heights change from
    // point to point (one bottom and one top per point).
    void strip(const std::vector<PlanePoint>& line, const std::vector<float>& bottoms,
               const std::vector<float>& tops, WallSides sides);
    // A free-standing wall of some thickness along a polyline, closed at both ends so
    // that a ball running exactly along it still meets its end; each end is cut on the
    // slant and faces outwards and to the left of the walking direction. Bottom and top heights
    // are given per point; the top and the bottom are closed too when asked.
    struct SlabCovers {
        bool top = true;
        bool bottom = false;
    };
    void slab(const std::vector<PlanePoint>& line, float thickness, const std::vector<float>& bottoms,
              const std::vector<float>& tops, SlabCovers covers);
    // The same with one bottom and one top height.
    void slab(const std::vector<PlanePoint>& line, float thickness, float bottom, float top);
    // A closed upright prism over a convex outline: sides facing out, a top facing up
    // and, when asked, a bottom facing down.
    void prism(const std::vector<PlanePoint>& outline, float bottom, float top, bool withBottom);
    // A horizontal fan over an outline that is convex, or star-shaped from its first
    // point (checked: every triangle of the fan must turn the same way).
    void cap(const std::vector<PlanePoint>& outline, float height, const Vector3& facing);

    BuiltMesh finish() &&;

private:
    int corner(const Vector3& point);

    BuiltMesh mesh;
    std::map<std::tuple<float, float, float>, int> cornerNumbers;
};

// The unit direction from a to b in the table's plane.
PlanePoint directionBetween(const PlanePoint& a, const PlanePoint& b);
// The side to the left of a walking direction, as the player sees the table.
PlanePoint leftOf(const PlanePoint& direction);
PlanePoint offsetBy(const PlanePoint& p, const PlanePoint& direction, float distance);
// count + 1 points on a circle about centre, from angle `from` to `to` (radians,
// counted from +x towards -z, i.e. anticlockwise as the player sees the table).
std::vector<PlanePoint> arcPoints(const PlanePoint& centre, float radius, float from, float to, int count);
