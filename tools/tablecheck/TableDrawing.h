#pragma once
// TableDrawing: what the checker's picture shows of the table itself, taken from the
// level when the check is made, so that the picture is drawn from the report alone:
// the table's box, and the sides of its triangles seen from above (upright faces, and
// ramps whole), each with the kind of mesh it belongs to, in the level's order.
// drawingOf is in TablePicture.cpp, beside the colours the kinds are drawn in.

#include <vector>

#include "math/BoundingBox.h"
#include "math/Vector3.h"

class Level;

enum class MeshLook { wall, ramp, bumper, flipper, launcher, hole };

struct DrawnSide {
    Vector3 from;
    Vector3 to;
    MeshLook look = MeshLook::wall;
};

struct TableDrawing {
    BoundingBox area{{0, 0, 0}, {0, 0, 0}};  ///< the box of all meshes
    std::vector<DrawnSide> sides;
};

// The table as it stands (the flippers where they are) inside `area`.
TableDrawing drawingOf(const Level& level, const BoundingBox& area);
