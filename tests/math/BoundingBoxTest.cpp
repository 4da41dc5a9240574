/*
 * Checks a box's segment overlap test against a table of hand-picked segments, then the box that
 * default construction gives. Each row carries its own box, segment and expected answer, and one
 * loop runs them all, printing the row's description when it fails.
 */
#include <gtest/gtest.h>

#include "math/BoundingBox.h"

namespace {
struct SegmentCase {
    const char* what;
    BoundingBox box;
    Vector3 start;
    Vector3 end;
    bool meets;
};

const BoundingBox kUnit({-1, -1, -1}, {1, 1, 1});
const BoundingBox kPoint({0, 0, 0}, {0, 0, 0});

// The rows bracket the margin: a reach of 0.211 past a face still meets, 0.3 does not. The passing
// diagonal overlaps the box's range on x and on y separately, so comparing extents alone would
// wrongly report a hit.
const SegmentCase kCases[] = {
    {"a point inside the margin", kPoint, {0.2f, 0, 0}, {0.2f, 0, 0}, true},
    {"a segment beyond the margin", kPoint, {0.3f, 0, 0}, {0.5f, 0, 0}, false},
    {"a segment straight through", kUnit, {-5, 0, 0}, {5, 0, 0}, true},
    {"the same segment shifted above", kUnit, {-5, 1.3f, 0}, {5, 1.3f, 0}, false},
    {"a reversed segment straight through", kUnit, {5, 0.5f, 0}, {-5, 0.5f, 0}, true},
    {"a segment wholly inside", kUnit, {-0.5f, 0, 0}, {0.5f, 0, 0}, true},
    {"a segment ending at the grown face", kUnit, {-5, 0, 0}, {-1.211f, 0, 0}, true},
    {"a diagonal that passes the corner", kUnit, {-3, 0, 0}, {0, 3, 0}, false},
    {"a diagonal that cuts the corner", kUnit, {-2, 0, 0}, {0, 2, 0}, true},
    {"a reversed diagonal that passes the corner", kUnit, {0, 3, 0}, {-3, 0, 0}, false},
    {"a segment that stops short", kUnit, {-5, 0, 0}, {-1.3f, 0, 0}, false},
};
}  // namespace

TEST(BoundingBox, OverlapsSegmentAgainstTheGrownBox) {
    for (const SegmentCase& c : kCases) {
        EXPECT_EQ(c.box.overlapsSegment(c.start, c.end), c.meets) << c.what;
    }
}

TEST(BoundingBox, DefaultBoxIsAPointAtTheOrigin) {
    const BoundingBox box;
    EXPECT_EQ(box.min, Vector3());
    EXPECT_EQ(box.max, Vector3());
}
