#include "math/BoundingBox.h"

#include <algorithm>

namespace {
// Clips the parameter range [tEnter, tExit] of the segment to the slab [lo, hi] of one
// axis; false when the segment misses the slab.
bool clipToSlab(float s, float e, float lo, float hi, float& tEnter, float& tExit) {
    float enter = 0.0f;
    float leave = 1.0f;
    if (s < e) {
        if (s > hi || e < lo) return false;
        if (s < lo) enter = (lo - s) / (e - s);
        if (e > hi) leave = (hi - s) / (e - s);
    } else {
        if (e > hi || s < lo) return false;
        if (s > hi) enter = (hi - s) / (e - s);
        if (e < lo) leave = (lo - s) / (e - s);
    }
    tEnter = std::max(tEnter, enter);
    tExit = std::min(tExit, leave);
    return !(tExit < tEnter);
}
}  // namespace

bool BoundingBox::overlapsSegment(const Vector3& start, const Vector3& end) const {
    float tEnter = 0.0f;
    float tExit = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (!clipToSlab(start[axis], end[axis], min[axis] - kMargin, max[axis] + kMargin, tEnter, tExit)) {
            return false;
        }
    }
    return true;
}
