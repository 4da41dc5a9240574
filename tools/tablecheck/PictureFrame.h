#pragma once
// Where a point of the table's plane lands in the checker's picture: 40 pixels a unit
// from the low corner of the table's box.

#include <cmath>

#include "math/BoundingBox.h"

struct PictureFrame {
    static constexpr float kPixelsPerUnit = 40.0f;

    PictureFrame() = default;
    explicit PictureFrame(const BoundingBox& area)
        : low(area.min),
          width(static_cast<int>((area.max.x - area.min.x) * kPixelsPerUnit) + 1),
          height(static_cast<int>((area.max.z - area.min.z) * kPixelsPerUnit) + 1) {}

    int column(float x) const { return static_cast<int>(std::lround((x - low.x) * kPixelsPerUnit)); }
    int row(float z) const { return static_cast<int>(std::lround((z - low.z) * kPixelsPerUnit)); }

    Vector3 low;
    int width = 0;    ///< pixels
    int height = 0;
};
