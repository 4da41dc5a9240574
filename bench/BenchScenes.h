#pragma once
// What the collision benchmarks ask and of what: bumpy playfields of any size, random
// ball moves over them, and the height map's grid of vertical rays.

#include <memory>
#include <vector>

#include "math/Vector3.h"
#include "table/Level.h"

struct Move {
    Vector3 start;
    Vector3 end;
    float radius;
};

// A playfield (x 0..11, z 0..-20) of cellsX x cellsZ cells, two triangles each, with
// random heights (0 to 0.3) at the grid points, every triangle facing up; the rows of
// cells are dealt out in `meshCount` bands of one plain mesh each, and an orientation
// mesh comes last. Needs the GL context.
std::unique_ptr<Level> playfieldLevel(int cellsX, int cellsZ, int meshCount);

// 4,096 ball moves 1.5 units long, anywhere over the table, from touching the relief
// to well above it.
std::vector<Move> randomMoves();

// The height map's rays: 111 x 201 points 0.1 apart, straight down from y 4 to 0.
std::vector<Move> heightRays();
