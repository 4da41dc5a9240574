#pragma once
// Vector3: three single-precision floats with value semantics. Every position,
// velocity, normal and box corner of the game is one. All arithmetic is float.

#include <cmath>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    // Component i: 0 -> x, 1 -> y, 2 -> z. i must be 0..2.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vector3& operator+=(const Vector3& b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vector3& operator-=(const Vector3& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

    // In place: scales to unit length through the reciprocal of the length. A zero
    // vector stays zero (it has no direction), so nothing downstream sees a NaN.
    void normalize();

    // This vector as a point (w = 1) through m, 16 floats in column-major order;
    // the fourth row of m is ignored.
    Vector3 transformPoint(const float m[16]) const {
        return {m[0] * x + m[4] * y + m[8] * z + m[12],
                m[1] * x + m[5] * y + m[9] * z + m[13],
                m[2] * x + m[6] * y + m[10] * z + m[14]};
    }
};

inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, const Vector3& a) { return a * s; }
inline Vector3 operator-(const Vector3& a) { return a * -1.0f; }

// Division multiplies by the reciprocal, rounded to float once.
inline Vector3 operator/(const Vector3& a, float s) {
    const float r = 1.0f / s;
    return a * r;
}

inline float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float length(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

inline void Vector3::normalize() {
    const float len = length(*this);
    if (len == 0.0f) return;
    const float r = 1.0f / len;
    *this *= r;
}

// A unit copy of v, or the zero vector when v has no direction.
inline Vector3 normalized(Vector3 v) {
    v.normalize();
    return v;
}
