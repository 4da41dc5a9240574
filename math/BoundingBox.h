#pragma once
// BoundingBox: an axis-aligned box with the segment test that mesh pre-tests and the
// game's layer-switch boxes share. The corners are taken as given (min <= max).

#include "math/Vector3.h"

struct BoundingBox {
    // Every box is grown by this margin for the segment test: a little more than the
    // ball's radius, so a ball whose centre passes near a box still counts.
    static constexpr float kMargin = 0.211f;

    Vector3 min;
    Vector3 max;

    constexpr BoundingBox() = default;
    constexpr BoundingBox(const Vector3& minCorner, const Vector3& maxCorner) : min(minCorner), max(maxCorner) {}

    // True when the segment from start to end meets the box grown by kMargin on every
    // side; touching counts, and so does lying wholly inside.
    bool overlapsSegment(const Vector3& start, const Vector3& end) const;
};
