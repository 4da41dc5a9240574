/*
 * Builds repeatable input for the collision benchmarks: the random generators have fixed seeds, so
 * runs with the same standard library get the same data. The level is a grid of random heights cut
 * into bands, followed by one flat orientation triangle. The moves and rays are made without
 * looking at the level and merely cover the same area.
 */
#include "BenchScenes.h"

#include <random>

#include "physics/World.h"
#include "table/MeshKinds.h"

namespace {
constexpr float kBallRadius = 0.21f;
constexpr float kMoveLength = 1.5f;  // units: a long sub-step of a fast ball
constexpr float kBumpHeight = 0.3f;  // units: the playfield's random relief
constexpr int kMoves = 4096;
}  // namespace

std::unique_ptr<Level> playfieldLevel(int cellsX, int cellsZ, int meshCount) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> bump(0.0f, kBumpHeight);
    std::vector<float> heights(static_cast<size_t>((cellsX + 1) * (cellsZ + 1)));
    for (float& h : heights) h = bump(random);
    // Heights lie row by row, cellsX + 1 to a row, so neighbouring cells share corners and leave
    // no gaps. With 10 cells across, point(3, 2) reads index 25.
    auto point = [&](int i, int k) {
        return Vector3{11.0f * static_cast<float>(i) / static_cast<float>(cellsX),
                       heights[static_cast<size_t>(k * (cellsX + 1) + i)],
                       -20.0f * static_cast<float>(k) / static_cast<float>(cellsZ)};
    };
    auto level = std::make_unique<Level>();
    for (int band = 0; band < meshCount; ++band) {
        TriangleList triangles;
        // Multiplying before dividing makes each band start where the previous one ended, so no
        // row is lost: 10 rows in 3 bands give 0-2, 3-5 and 6-9.
        for (int k = band * cellsZ / meshCount; k < (band + 1) * cellsZ / meshCount; ++k) {
            for (int i = 0; i < cellsX; ++i) {
                // Both triangles share the cell's diagonal and wind the same way, so they face the
                // same side.
                triangles.push_back(std::make_unique<Triangle>(point(i, k), point(i, k + 1), point(i + 1, k)));
                triangles.push_back(std::make_unique<Triangle>(point(i + 1, k), point(i, k + 1), point(i + 1, k + 1)));
            }
        }
        level->meshes.push_back(std::make_unique<Mesh>(std::move(triangles), nullptr, "band", band));
    }
    TriangleList floor;
    floor.push_back(std::make_unique<Triangle>(Vector3{0, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 0, 0}));
    auto orientation = std::make_unique<OrientationMesh>(std::move(floor), nullptr, "orientation", meshCount);
    // The plain pointer is taken before the move empties its owner; the mesh then lives as long as
    // the level's list holds it.
    level->orientation = orientation.get();
    level->meshes.push_back(std::move(orientation));
    return level;
}

std::vector<Move> randomMoves() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0.0f, 11.0f);
    std::uniform_real_distribution<float> z(-20.0f, 0.0f);
    std::uniform_real_distribution<float> y(0.0f, 1.2f);
    std::normal_distribution<float> direction(0.0f, 1.0f);
    std::vector<Move> moves;
    for (int i = 0; i < kMoves; ++i) {
        const Vector3 start{x(random), y(random), z(random)};
        // Three normal draws scaled to length 1 favour no direction.
        const Vector3 heading = normalized({direction(random), direction(random), direction(random)});
        moves.push_back({start, start + kMoveLength * heading, kBallRadius});
    }
    return moves;
}

std::vector<Move> heightRays() {
    std::vector<Move> rays;
    for (int i = 0; i < World::kGridRows; ++i) {
        for (int k = 0; k < World::kGridColumns; ++k) {
            // Multiplying the index, not adding 0.1 repeatedly, keeps rounding errors from
            // building up.
            const float x = 0.1f * static_cast<float>(i);
            const float z = -0.1f * static_cast<float>(k);
            rays.push_back({{x, 4.0f, z}, {x, 0.0f, z}, 0.0f});
        }
    }
    return rays;
}
