#include "collision/FrameTurn.h"

#include <algorithm>
#include <cmath>

namespace {

// Radians to degrees as the game has always converted them (single precision; not
// exactly 180/pi).
constexpr float kDegreesPerRadian = 57.295826f;

const Vector3 kPlusX{1.0f, 0.0f, 0.0f};
const Vector3 kYAxis{0.0f, 1.0f, 0.0f};

}  // namespace

FrameTurn alignWithPlusX(const Vector3& s) {
    const Vector3 p = s / length(s);
    // A direction with no y or z is already on the x axis. Deciding this on y and z
    // rather than on p.x == +-1 matters: s.x * (1 / |s|) can round to 0.99999994, and
    // the general turn then has no axis and would leave a -x edge pointing backwards.
    if (p.y == 0.0f && p.z == 0.0f) return {p.x > 0.0f ? 0.0f : 180.0f, kYAxis};
    // Rounding can push the cosine a hair past 1; acos would then give NaN.
    const float cosine = std::clamp(dot(p, kPlusX), -1.0f, 1.0f);
    return {std::acos(cosine) * kDegreesPerRadian, normalized(cross(p, kPlusX))};
}

FrameTurn turnIntoUpperHalfPlane(const Vector3& c1) {
    const Vector3 q{0.0f, c1.y, c1.z};
    const float angle = std::acos(q.z / length(q)) * kDegreesPerRadian;
    return {angle, c1.y < 0.0f ? Vector3{-1.0f, 0.0f, 0.0f} : kPlusX};
}

Vector3 rotateDirection(const float m[16], const Vector3& v) {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}
