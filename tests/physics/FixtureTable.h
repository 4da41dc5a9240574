#pragma once
// A small closed table built in code for the physics tests and the benchmarks: walls
// facing inward on all four sides and a cut top-right corner, three bumpers, both flippers at their fixed points,
// the launcher lane with its plate, a hole across the bottom and a floor triangle for
// the orientation. Header-only so that the benchmark can share it. Needs no GL context:
// the triangles' frames are composed in software.

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "table/Level.h"
#include "table/TableFrame.h"

namespace fixture {

// The flippers' fixed points, as the level loader gives them.
using table_frame::kLeftPivot;
using table_frame::kLeftStrikeCentre;
using table_frame::kLeftTip;
using table_frame::kRightPivot;
using table_frame::kRightStrikeCentre;
using table_frame::kRightTip;

constexpr float kTableWidth = 11.0f;    // x from 0
constexpr float kTableLength = 20.0f;   // z from 0 to -20
constexpr float kWallHeight = 0.8f;     // above the ball's top (0.471)
constexpr float kLaneWallX = 9.95f;     // the launcher lane lies between here and the right wall
constexpr float kLaneTopZ = -14.5f;
constexpr float kDeflectorZ = -17.0f;   // the top-right corner is cut from here to the top wall
constexpr float kDeflectorSpan = 3.0f;  // along x
constexpr float kLauncherZ = -1.7f;     // the plate a new ball rolls onto
constexpr float kHoleZ = -0.3f;
constexpr float kBarHeight = 0.5f;      // flippers and bumpers
constexpr float kBumperRadius = 0.45f;
constexpr int kBumperSides = 12;
constexpr Vector3 kBallStart = table_frame::kNewBallStart;
constexpr Vector3 kBumperCentres[3] = {{5.3f, 0.0f, -15.5f}, {7.3f, 0.0f, -15.5f}, {6.3f, 0.0f, -13.5f}};

// Adds triangle (a, b, c), its corners ordered so that its normal points along `facing`.
inline void addFacing(TriangleList& list, Vector3 a, Vector3 b, Vector3 c, const Vector3& facing) {
    if (dot(cross(c - a, b - a), facing) < 0) std::swap(b, c);
    list.push_back(std::make_unique<Triangle>(a, b, c));
}

// A quad with corners a, b, c, d in order around it.
inline void addQuad(TriangleList& list, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                    const Vector3& facing) {
    addFacing(list, a, b, c, facing);
    addFacing(list, a, c, d, facing);
}

// A vertical wall from `from` to `to` on the floor, kWallHeight high.
inline void addWall(TriangleList& list, const Vector3& from, const Vector3& to, const Vector3& facing) {
    const Vector3 up{0.0f, kWallHeight, 0.0f};
    addQuad(list, from, to, to + up, from + up, facing);
}

// A closed upright prism over a convex outline on the floor, every face outwards.
inline TriangleList prism(const std::vector<Vector3>& outline, float height) {
    Vector3 centre;
    for (const Vector3& p : outline) centre += p;
    centre = centre / static_cast<float>(outline.size());
    const Vector3 up{0.0f, height, 0.0f};
    TriangleList list;
    for (size_t k = 0; k < outline.size(); ++k) {
        const Vector3& p = outline[k];
        const Vector3& q = outline[(k + 1) % outline.size()];
        addQuad(list, p, q, q + up, p + up, (p + q) * 0.5f - centre);
    }
    for (size_t k = 1; k + 1 < outline.size(); ++k) {
        addFacing(list, outline[0] + up, outline[k] + up, outline[k + 1] + up, {0.0f, 1.0f, 0.0f});
        addFacing(list, outline[0], outline[k], outline[k + 1], {0.0f, -1.0f, 0.0f});
    }
    return list;
}

// A tapered bar from pivot (0.2 wide, rounded) to tip (0.1 wide).
inline TriangleList flipperBar(const Vector3& pivot, const Vector3& tip) {
    const Vector3 along = normalized(tip - pivot);
    const Vector3 side{-along.z, 0.0f, along.x};
    return prism({pivot + 0.1f * side, pivot - 0.1f * along, pivot - 0.1f * side, tip - 0.05f * side,
                  tip + 0.05f * along, tip + 0.05f * side},
                 kBarHeight);
}

inline TriangleList bumperPost(const Vector3& centre) {
    std::vector<Vector3> outline;
    for (int k = 0; k < kBumperSides; ++k) {
        const float a = 2.0f * 3.14159f * static_cast<float>(k) / kBumperSides;
        outline.push_back(centre + kBumperRadius * Vector3{std::cos(a), 0.0f, std::sin(a)});
    }
    return prism(outline, kBarHeight);
}

template <class Kind, class... Points>
Kind* addMesh(Level& level, TriangleList triangles, const char* name, const Points&... points) {
    auto mesh = std::make_unique<Kind>(std::move(triangles), nullptr, name, level.meshCount(), points...);
    Kind* link = mesh.get();
    level.meshes.push_back(std::move(mesh));
    return link;
}

inline FlipperMesh* addLeftFlipper(Level& level) {
    level.leftFlipper = addMesh<FlipperMesh>(level, flipperBar(kLeftPivot, kLeftTip), "LeftFlipperMesh", kLeftPivot,
                                             kLeftTip, kLeftStrikeCentre);
    return level.leftFlipper;
}

inline FlipperMesh* addRightFlipper(Level& level) {
    level.rightFlipper = addMesh<FlipperMesh>(level, flipperBar(kRightPivot, kRightTip), "RightFlipperMesh",
                                              kRightPivot, kRightTip, kRightStrikeCentre);
    return level.rightFlipper;
}

// One small floor triangle facing up: the table normal (0, 1, 0).
inline OrientationMesh* addOrientation(Level& level) {
    TriangleList floor;
    // Off the grid nodes, so that no height ray grazes its corners.
    addFacing(floor, {0.55f, 0.0f, -19.05f}, {1.05f, 0.0f, -19.05f}, {0.55f, 0.0f, -19.55f}, {0.0f, 1.0f, 0.0f});
    level.orientation = addMesh<OrientationMesh>(level, std::move(floor), "Orientation");
    return level.orientation;
}

// The whole closed table.
inline Level buildTable() {
    Level level;
    const Vector3 corner0{0.0f, 0.0f, 0.0f};
    const Vector3 corner1{kTableWidth, 0.0f, 0.0f};
    const Vector3 corner2{kTableWidth, 0.0f, -kTableLength};
    const Vector3 corner3{0.0f, 0.0f, -kTableLength};
    TriangleList walls;
    addWall(walls, corner0, corner3, {1.0f, 0.0f, 0.0f});
    addWall(walls, corner1, corner2, {-1.0f, 0.0f, 0.0f});
    addWall(walls, corner2, corner3, {0.0f, 0.0f, 1.0f});
    addWall(walls, corner0, corner1, {0.0f, 0.0f, -1.0f});
    const Vector3 laneBottom{kLaneWallX, 0.0f, 0.0f};
    const Vector3 laneTop{kLaneWallX, 0.0f, kLaneTopZ};
    addWall(walls, laneBottom, laneTop, {1.0f, 0.0f, 0.0f});
    addWall(walls, laneBottom, laneTop, {-1.0f, 0.0f, 0.0f});
    // Turns a launched ball left into the playfield instead of back down the lane.
    addWall(walls, {kTableWidth, 0.0f, kDeflectorZ}, {kTableWidth - kDeflectorSpan, 0.0f, -kTableLength},
            {-1.0f, 0.0f, 1.0f});
    addMesh<Mesh>(level, std::move(walls), "Walls");

    for (const Vector3& centre : kBumperCentres) addMesh<BumperMesh>(level, bumperPost(centre), "Bumper");
    addLeftFlipper(level);
    addRightFlipper(level);

    TriangleList plate;
    addWall(plate, {kLaneWallX, 0.0f, kLauncherZ}, {kTableWidth, 0.0f, kLauncherZ}, {0.0f, 0.0f, -1.0f});
    level.launcher = addMesh<LauncherMesh>(level, std::move(plate), "Launcher");

    TriangleList drain;
    addWall(drain, {0.0f, 0.0f, kHoleZ}, {kLaneWallX, 0.0f, kHoleZ}, {0.0f, 0.0f, -1.0f});
    addMesh<HoleMesh>(level, std::move(drain), "Drain");

    addOrientation(level);
    return level;
}

}  // namespace fixture
