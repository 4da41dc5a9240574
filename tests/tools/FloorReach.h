#pragma once
// FloorReach: every place on the table that the centre of a ball rolling on the floor
// can get to from the ball starts, found by filling a fine grid. A grid point is open
// when the ball centred there, 0.261 above the floor, keeps clear of every triangle
// that can stop it (everything but the ramp's surface and the one-way gates, which
// the ball passes through). The flippers stand at rest. Owns copies of the triangles.

#include <array>
#include <vector>

#include "collision/ClosestPoint.h"
#include "math/Vector3.h"
#include "tools/TableFile.h"

struct TableTriangle {
    std::array<Vector3, 3> corners;
    Vector3 normal;          ///< as the game takes it
    const TableFileMesh* mesh;   ///< the mesh it belongs to (not owned)
};

class FloorReach {
public:
    // The grid's spacing and the clearance a ball centre needs from any triangle: a
    // little under the game's contact reach (0.209), so that a lane made to fit the
    // ball is not read as closed.
    static constexpr float kSpacing = 0.05f;
    static constexpr float kClearance = 0.205f;
    static constexpr float kCentreHeight = 0.261f;

    FloorReach(const TableFile& level, const std::vector<std::array<float, 2>>& starts);

    // Can a floor ball's centre get to (x, z)? (The grid point nearest to it.)
    bool reaches(float x, float z) const;
    // Is a ball centred at (x, z) clear of everything that can stop it?
    bool isOpen(float x, float z) const;
    // The triangles of the table whose plan, grown by half a unit, covers (x, z).
    std::vector<const TableTriangle*> near(float x, float z) const;
    // Every grid point reached, as (x, z).
    std::vector<std::array<float, 2>> reachedPoints() const;

private:
    int column(float x) const;
    int row(float z) const;
    float xOf(int column) const;
    float zOf(int row) const;
    const std::vector<int>& bucketAt(float x, float z) const;
    void fillFrom(int column, int row);

    std::vector<TableTriangle> triangles;
    std::vector<std::vector<int>> buckets;  ///< triangle numbers per half-unit square
    int columns = 0;
    int rows = 0;
    std::vector<char> reached;
};

// The point of a triangle of the level's text nearest to p.
inline Vector3 nearestOn(const Vector3& p, const std::array<Vector3, 3>& corners) {
    return closestPointOnTriangle(p, corners[0], corners[1], corners[2]);
}
