#pragma once
// DrainMarks: the pixels of the picture where drained balls left play, one mark a
// pixel however many balls drained there, so that they take no more room for ten
// million balls than for ten. A mark's dot covers its pixel and the ones right of and
// below it, so marks run from one pixel before the picture's first.

#include <cmath>
#include <vector>

#include "tools/tablecheck/PictureFrame.h"

class DrainMarks {
public:
    DrainMarks() = default;
    explicit DrainMarks(const PictureFrame& picture)
        : frame(picture),
          marks(static_cast<std::size_t>(picture.width + 1) * static_cast<std::size_t>(picture.height + 1), false) {}

    void add(const Vector3& point) {
        if (!std::isfinite(point.x) || !std::isfinite(point.z)) return;
        const int column = frame.column(point.x);
        const int row = frame.row(point.z);
        if (column < -1 || row < -1 || column >= frame.width || row >= frame.height) return;  // no pixel of its dot shows
        marks[index(column, row)] = true;
    }

    // Adds the other's marks (of the same picture).
    void merge(const DrainMarks& other) {
        for (std::size_t k = 0; k < marks.size() && k < other.marks.size(); ++k) marks[k] = marks[k] || other.marks[k];
    }

    bool marked(int column, int row) const { return !marks.empty() && marks[index(column, row)]; }
    const PictureFrame& picture() const { return frame; }

private:
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(frame.width + 1) +
               static_cast<std::size_t>(column + 1);
    }

    PictureFrame frame;
    std::vector<bool> marks;   ///< (width + 1) x (height + 1), row by row from row -1
};
