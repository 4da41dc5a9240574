#pragma once
// The collision tolerances: every allowance the swept-sphere queries (MeshCollision.h,
// TriangleTree.h), the physics step and the height map's rays make, each in one place.

// The contact fraction that means no contact: the move ends untouched.
inline constexpr float kNoContact = 1.0f;

// Contact fractions closer than this (of the move) are one contact: a query sums the
// normals of the features that tie, the physics step treats the meshes that tie as met
// at once, and a height ray keeps the first surface unless a later one is nearer by more.
inline constexpr float kTieWindow = 0.001f;

// A sphere touches a feature when its centre comes within (radius - this) of it, in
// world units: the ball is allowed to sink a millimetre-sized hair into the table.
inline constexpr float kContactMargin = 0.001f;

// Slack of a query's quick reject (world units) on top of the contact distance.
// Rounding moves a local frame's distances by ~1e-5 at table scale and a near-tangent
// quadratic by ~1e-4; 0.02 keeps every triangle that the full sweeps could touch.
inline constexpr float kRejectSlack = 0.02f;

// How far a triangle's frames may place its features from the true ones, per unit of
// its longest side. A frame turns a side onto an axis by an angle from acos, which
// near 0 and 180 degrees is only good to about 3.5e-4 radians (the cosine's last
// float digit); a face is turned twice, so its plane may tilt by 7e-4 radians about
// a corner. This is that bound with room to spare.
inline constexpr float kFrameErrorPerUnit = 4e-3f;

// What a matrix transform and the sweep after it may round away, per unit of the
// largest coordinate involved: a few float digits (6e-8 each), with room to spare.
inline constexpr float kRoundingPerUnit = 1e-5f;
