#pragma once
// How often the ball was seen in each cell of the table's plane.

#include <cstdint>
#include <vector>

#include "math/BoundingBox.h"

struct DensityGrid {
    static constexpr float kCell = 0.1f;  // units on a side

    DensityGrid() = default;
    explicit DensityGrid(const BoundingBox& table)
        : low(table.min),
          columns(static_cast<int>((table.max.x - table.min.x) / kCell) + 1),
          rows(static_cast<int>((table.max.z - table.min.z) / kCell) + 1),
          counts(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0) {}

    void add(const Vector3& p) {
        const int column = static_cast<int>((p.x - low.x) / kCell);
        const int row = static_cast<int>((p.z - low.z) / kCell);
        if (column < 0 || row < 0 || column >= columns || row >= rows) return;
        ++counts[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    }

    Vector3 low;
    int columns = 0;
    int rows = 0;
    std::vector<std::int64_t> counts;  ///< row by row from low z
};
