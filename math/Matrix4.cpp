#include "math/Matrix4.h"

#include <cmath>
#include <numbers>

namespace {

// GL refuses to normalise a rotation axis shorter than this and leaves the matrix alone.
constexpr float kShortestAxis = 1.0e-4f;

// Element (row, column) of a column-major matrix.
float& at(Matrix4& matrix, int row, int column) { return matrix.m[column * 4 + row]; }
float at(const Matrix4& matrix, int row, int column) { return matrix.m[column * 4 + row]; }

// GL turns the angle into radians in double and takes the sine and cosine of that,
// rounded to float, in float.
float radiansAsGlTakesThem(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * std::numbers::pi / 180.0);
}

// A turn about a coordinate axis: GL writes the sine and cosine in place, with the
// sine's sign chosen by the axis's direction, and does not normalise the axis.
bool setAxisAlignedTurn(Matrix4& out, float s, float c, const Vector3& axis) {
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z != 0.0f) {
        at(out, 0, 0) = c;
        at(out, 1, 1) = c;
        at(out, 0, 1) = axis.z < 0.0f ? s : -s;
        at(out, 1, 0) = axis.z < 0.0f ? -s : s;
        return true;
    }
    if (axis.x == 0.0f && axis.y != 0.0f && axis.z == 0.0f) {
        at(out, 0, 0) = c;
        at(out, 2, 2) = c;
        at(out, 0, 2) = axis.y < 0.0f ? -s : s;
        at(out, 2, 0) = axis.y < 0.0f ? s : -s;
        return true;
    }
    if (axis.x != 0.0f && axis.y == 0.0f && axis.z == 0.0f) {
        at(out, 1, 1) = c;
        at(out, 2, 2) = c;
        at(out, 1, 2) = axis.x < 0.0f ? s : -s;
        at(out, 2, 1) = axis.x < 0.0f ? -s : s;
        return true;
    }
    return false;
}

// Any other axis: normalised by division, then the rotation formula in GL's grouping.
bool setGeneralTurn(Matrix4& out, float s, float c, const Vector3& axis) {
    const float magnitude = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (magnitude <= kShortestAxis) return false;
    const float x = axis.x / magnitude, y = axis.y / magnitude, z = axis.z / magnitude;
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, yz = y * z, zx = z * x;
    const float xs = x * s, ys = y * s, zs = z * s;
    const float oneMinusCos = 1.0f - c;
    at(out, 0, 0) = (oneMinusCos * xx) + c;
    at(out, 0, 1) = (oneMinusCos * xy) - zs;
    at(out, 0, 2) = (oneMinusCos * zx) + ys;
    at(out, 1, 0) = (oneMinusCos * xy) + zs;
    at(out, 1, 1) = (oneMinusCos * yy) + c;
    at(out, 1, 2) = (oneMinusCos * yz) - xs;
    at(out, 2, 0) = (oneMinusCos * zx) - ys;
    at(out, 2, 1) = (oneMinusCos * yz) + xs;
    at(out, 2, 2) = (oneMinusCos * zz) + c;
    return true;
}

// a * b for affine a and b, as GL multiplies them: each row of a against b's columns,
// summed left to right, the translation added last; the last row stays 0, 0, 0, 1.
Matrix4 affineProduct(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (int row = 0; row < 3; ++row) {
        const float a0 = at(a, row, 0), a1 = at(a, row, 1), a2 = at(a, row, 2), a3 = at(a, row, 3);
        for (int column = 0; column < 3; ++column) {
            at(product, row, column) = a0 * at(b, 0, column) + a1 * at(b, 1, column) + a2 * at(b, 2, column);
        }
        at(product, row, 3) = a0 * at(b, 0, 3) + a1 * at(b, 1, 3) + a2 * at(b, 2, 3) + a3;
    }
    return product;
}

}  // namespace

std::optional<Matrix4> Matrix4::rotation(float degrees, const Vector3& axis) {
    if (degrees == 0.0f) return std::nullopt;
    const float radians = radiansAsGlTakesThem(degrees);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    Matrix4 factor;
    if (setAxisAlignedTurn(factor, s, c, axis) || setGeneralTurn(factor, s, c, axis)) return factor;
    return std::nullopt;
}

Matrix4 Matrix4::rotated(const std::optional<Matrix4>& factor) const {
    return factor ? affineProduct(*this, *factor) : *this;
}

Matrix4 Matrix4::translated(const Vector3& offset) const {
    Matrix4 result = *this;
    for (int row = 0; row < 4; ++row) {
        result.m[12 + row] = m[row] * offset.x + m[4 + row] * offset.y + m[8 + row] * offset.z + m[12 + row];
    }
    return result;
}
