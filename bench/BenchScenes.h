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

// The playfield's heights at its grid points: random (0 to 0.3 at every point, so the
// finer the grid the sharper the bumps), or rolling hills of the same height about
// three units across, which a finer grid only draws more smoothly.
enum class Relief { bumpy, rolling };

// A playfield (x 0..11, z 0..-20) of cellsX x cellsZ cells, two triangles each, every
// triangle facing up; the rows of cells are dealt out in `meshCount` bands of one plain
// mesh each, and an orientation mesh comes last.
std::unique_ptr<Level> playfieldLevel(int cellsX, int cellsZ, int meshCount, Relief relief = Relief::bumpy);

// 4,096 ball moves 1.5 units long, anywhere over the table, from touching the relief
// to well above it.
std::vector<Move> randomMoves();

// The height map's rays: 111 x 201 points 0.1 apart, straight down from y 4 to 0.
std::vector<Move> heightRays();
