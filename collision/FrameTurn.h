#pragma once
// FrameTurn: one turn of a triangle's collision frames (collision/CollisionFrames.h), an
// angle in degrees about an axis as glRotatef and Matrix4::rotation take them, and the
// two ways a frame builder finds its turns.

#include "math/Vector3.h"

struct FrameTurn {
    float angle = 0.0f;                   // degrees
    Vector3 axis{0.0f, 1.0f, 0.0f};
};

// The turn that brings the non-zero direction s onto +x.
FrameTurn alignWithPlusX(const Vector3& s);
// The turn about x that brings corner 1, after the first turn of a face frame, into
// the half-plane y = 0, z >= 0.
FrameTurn turnIntoUpperHalfPlane(const Vector3& c1);
// A direction through the upper-left 3 x 3 block of a column-major matrix.
Vector3 rotateDirection(const float m[16], const Vector3& v);
