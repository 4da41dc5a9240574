#pragma once
// TableFrame: the points of the table that the game itself fixes, each written once.
// The game puts its balls, turns its flippers, switches its height layers, scores its
// standup target and fires its launcher by them; the table builder designs the shipped
// table around them; the checker and the tests read them here. None of them may move
// without changing the game. Points lie in the table's plane (y 0).

#include "math/BoundingBox.h"
#include "math/Vector3.h"

namespace table_frame {

// The playfield: x from 0 to 11, z from 0 (the player's end) to -20, floor at y 0.
inline constexpr float kLeftX = 0.0f;
inline constexpr float kRightX = 11.0f;
inline constexpr float kBottomZ = 0.0f;
inline constexpr float kTopZ = -20.0f;

// The ball, radius 0.21. The height map puts its centre the radius, then a clearance
// and then a ride height above the surface under it: 0.261 above the floor.
inline constexpr float kBallRadius = 0.21f;
inline constexpr float kSurfaceClearance = 0.001f;
inline constexpr float kRideHeight = 0.05f;
inline constexpr float kBallCentreHeight = kBallRadius + kSurfaceClearance + kRideHeight;

// Where the game puts the first ball (it waits in the launcher lane) and every later
// one (on the plate); the height map gives their y.
inline constexpr Vector3 kFirstBallStart{10.3f, 0.0f, -2.5f};
inline constexpr Vector3 kNewBallStart{10.5f, 0.0f, -2.0f};

// Flippers: the arm from pivot to tip at rest, and the strike centre a struck ball is
// sent away from (never turned). Each swings 60 degrees up the table (towards -z)
// about the vertical through its pivot.
inline constexpr Vector3 kLeftPivot{3.13f, 0.0f, -2.43f};
inline constexpr Vector3 kLeftTip{4.58f, 0.0f, -1.75f};
inline constexpr Vector3 kLeftStrikeCentre{3.47f, 0.0f, -1.75f};
inline constexpr Vector3 kRightPivot{6.88f, 0.0f, -2.43f};
// The right tip lies at z -1.76, not -1.75: the arm is drawn that way.
inline constexpr Vector3 kRightTip{5.43f, 0.0f, -1.76f};
inline constexpr Vector3 kRightStrikeCentre{6.4f, 0.0f, -1.75f};
inline constexpr float kFlipperSwingDegrees = 60.0f;

// Layer-switch boxes: crossing the first lifts the ball onto the ramp's height layer,
// crossing either of the others puts it back on the floor.
inline constexpr BoundingBox kRampLayerBox{{2.96f, 0.0f, -10.23f}, {4.1f, 1.0f, -9.05f}};
inline constexpr BoundingBox kFloorLayerBoxBelowRamp{{2.96f, 0.0f, -9.05f}, {5.14f, 1.0f, -7.96f}};
inline constexpr BoundingBox kFloorLayerBoxRampExit{{1.29f, 0.0f, -4.63f}, {2.05f, 1.0f, -3.8f}};

// The bumper lane, the right flipper's shot: a lane between the ramp's up-leg and a
// guide, from which the ball runs on into the pop bumpers. A ball has made the shot
// when a piece of its path crosses this box going up the table (its end higher up
// the table, lower z, than its start); the box test grows it by 0.211 on every side.
// A ball falling back down the lane crosses it going down, which is no shot.
inline constexpr BoundingBox kBumperLaneBox{{4.5f, 0.0f, -12.35f}, {5.45f, 1.0f, -12.15f}};

// The launch leaves along -z at up to this speed (units per second): one second of
// the launcher key.
inline constexpr float kFullLaunchSpeed = 50.0f;

// The mesh the 500-point standup target names by its number in the level file.
inline constexpr int kTargetMeshIndex = 2;

}  // namespace table_frame
