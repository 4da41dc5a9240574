#pragma once
// Matrix4: 16 floats in GL's column-major order, composed the way this system's GL
// (Mesa's fixed-function matrix stack) composes the game's model-view matrix: the same
// float operations in the same order, sine and cosine in the same precision, the same
// shortcuts for a turn about a coordinate axis, and nothing done for a zero angle. The
// collision frames and the flipper turns, which the game always took from the GL stack,
// are composed with it: bit for bit the same matrices, without a GL call or a read-back
// (tests/math/Matrix4Test.cpp holds the two side by side).
//
// Every matrix here is affine (its last row 0, 0, 0, 1), and GL then multiplies by the
// 3 x 4 product; so does this one. It is built with -ffp-contract=off: a fused
// multiply-add would round differently from GL's separate multiply and add.

#include <optional>

#include "math/Vector3.h"

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // the identity, as glLoadIdentity leaves it

    // The factor glRotatef(degrees, axis) multiplies the matrix by, or none where GL
    // leaves the matrix as it is: a zero angle, or an axis shorter than 1e-4.
    static std::optional<Matrix4> rotation(float degrees, const Vector3& axis);

    // The identity times the factor, as glLoadIdentity and then glRotatef leave it.
    static Matrix4 turn(const std::optional<Matrix4>& factor) { return Matrix4{}.rotated(factor); }

    // This matrix times the factor (itself when there is none), as glRotatef leaves it.
    Matrix4 rotated(const std::optional<Matrix4>& factor) const;
    Matrix4 rotated(float degrees, const Vector3& axis) const { return rotated(rotation(degrees, axis)); }
    // This matrix times the translation by offset, as glTranslatef leaves it.
    Matrix4 translated(const Vector3& offset) const;
};
